/*
 * Drives the treatment form and a stage's treatment list through their controllers and, for
 * clicks, layout and section toggles, through the real pages. Controllers are handed to
 * ControllerRegistry as unique pointers, so the tests hold plain pointers they must not delete. A
 * form starts from a map of arguments, takes text by PppFormKey and answers through canSave and
 * buildTreatment. The list tests open a map editor first, because the list shows what that
 * editor's map holds; a saved form reaches the list through the event loop, hence the waits
 * between a tap and its check.
 */
#include "tech_maps_fixture.h"
#include "async_test.h"
#include "test_main.h"

#include "common/widgets/buttons/kit_button.h"
#include "common/widgets/text_fields/input_field.h"
#include "common/widgets/text_fields/picker_field.h"
#include "platform/async/launch.h"
#include "tech_maps/application/ppp/ppp_detailed_page_controller.h"
#include "tech_maps/application/ppp/ppp_settings_page_controller.h"
#include "tech_maps/presentation/ppp/ppp_detailed_page.h"
#include "tech_maps/presentation/ppp/ppp_settings_page.h"

#include <QApplication>
#include <QJsonArray>
#include <QLineEdit>
#include <QTest>

namespace ppp_treatments_test {

using namespace techmap_json;

namespace {

// Fills the id, the pest, the product type and 7 waiting days; the other members stay as
// PppTreatment's default construction leaves them. Several tests rely on the fungicides and the 7
// coming back.
PppTreatment listed(const QString &id, const QString &pest)
{
    PppTreatment treatment;
    treatment.id = id;
    treatment.harmfulObject = pest;
    treatment.productType = PppProductTypeId::fungicides;
    treatment.waitingDays = 7;
    return treatment;
}

} // namespace

// The treatment templates of a stage: the form, its save, and the stage's list in the open
// map editor.
class PppTreatmentsTest : public TechMapsTestCase {
    Q_OBJECT

    PppDetailedPageController *openForm(std::optional<PppTreatment> treatment)
    {
        // "st1" is the id that stages("st", 2) gives its first stage in the list tests below.
        QVariantMap arguments{{QStringLiteral("stageId"), QStringLiteral("st1")}};
        if (treatment)
            arguments.insert(QStringLiteral("ppp"), QVariant::fromValue(*treatment));
        // The registry takes the ownership and files the controller under its type;
        // savedTreatments needs a tag to put a second form beside this one.
        return ControllerRegistry::instance().put(std::make_unique<PppDetailedPageController>(arguments));
    }

private slots:
    // The rule in the rows: a new form can be saved once one field holds more than blanks; an
    // edited one once a value differs from the loaded one after trimming, but not when every field
    // has been emptied.
    void canSave_data()
    {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<QString>("field"); // the form key changed, by its number
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("canSave");
        QTest::newRow("new, nothing") << false << "" << "" << false;
        QTest::newRow("new, registration number only") << false << "4" << "123456" << true;
        QTest::newRow("new, spaces only") << false << "0" << "   " << false;
        QTest::newRow("edited, unchanged") << true << "" << "" << false;
        // Trimmed, this is the loaded "Spider mite" again, so it counts as no change.
        QTest::newRow("edited, blanks around the pest") << true << "0" << "  Spider mite " << false;
        QTest::newRow("edited, new pest") << true << "0" << "Whitefly" << true;
        QTest::newRow("edited, form-only field") << true << "12" << "Burn" << true;
        // "clear" is no key number: canSave() takes it as the order to empty the whole form.
        QTest::newRow("edited, every field emptied") << true << "clear" << "" << false;
    }

    // Each row makes one change to a fresh form and compares canSave straight after it, without
    // waiting, so the controller has to update the value within setText.
    void canSave()
    {
        QFETCH(bool, edited);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, canSave);
        PppTreatment treatment = listed(QStringLiteral("p1"), QStringLiteral("Spider mite"));
        // With these two unset, the pest is the one value of listed() besides the id that is still
        // filled, so the edited rows depend on text fields and not on a picker's value.
        treatment.waitingDays.reset();
        treatment.productType.reset();
        PppDetailedPageController *form = openForm(edited ? std::optional<PppTreatment>(treatment) : std::nullopt);
        // Holds for both kinds of form: an empty one has nothing to save, a loaded one has no
        // change yet.
        QVERIFY(!form->canSave.value());
        if (field == u"clear") {
            // Counts on the form keys being numbered from 0 to pppFormKeyCount - 1 without a gap.
            for (int key = 0; key < pppFormKeyCount; ++key)
                form->setText(PppFormKey(key), QString());
        } else if (!field.isEmpty()) {
            // The row's number becomes the key, so "4" is PppFormKey(4); a change in the order of
            // the enum shifts what these rows test.
            form->setText(PppFormKey(field.toInt()), text);
        }
        QCOMPARE(form->canSave.value(), canSave);
    }

    // A treatment whose only filled field is form-only gets a new id and keeps nothing else;
    // a second new one gets another id; an edited one keeps its own.
    void savedTreatments()
    {
        _fx->pushPage(QStringLiteral("/list"));
        _fx->pushPage(QStringLiteral("/form"));
        PppDetailedPageController *form = openForm(std::nullopt);
        form->setText(PppFormKey::regNumber, QStringLiteral("123456"));
        const PppTreatment first = form->buildTreatment();
        // The same unsaved form is asked twice: the id is made by each call and is not kept in the
        // form, which is why the two differ.
        const PppTreatment second = form->buildTreatment();
        QVERIFY(!first.id.isEmpty());
        QVERIFY(first.id != second.id);
        bool numeric = false;
        // toLongLong sets numeric before the right side of && reads it, and returns 0 for text
        // that is no number, so both halves fail on such an id.
        QVERIFY(first.id.toLongLong(&numeric) > 0 && numeric);
        QVERIFY(first.harmfulObject.isEmpty() && !first.productType && !first.waitingDays && !first.entryInterval);

        // The tag keeps this form apart from the untagged one above, which is still registered. It
        // gets a treatment but no stage id, which buildTreatment does without here.
        PppDetailedPageController *edit = ControllerRegistry::instance().put(std::make_unique<PppDetailedPageController>(
                                                                                 QVariantMap{{QStringLiteral("ppp"), QVariant::fromValue(listed(QStringLiteral("p7"), QStringLiteral("Aphid")))}}),
                                                                             {.tag = QStringLiteral("second")});
        // One pick has to reach two places: the number in the built treatment and the text shown
        // in the field, both compared below.
        edit->chooseEntryInterval(3);
        const PppTreatment changed = edit->buildTreatment();
        QCOMPARE(changed.id, QStringLiteral("p7"));
        QCOMPARE(changed.entryInterval, std::optional<int>(3));
        // Nothing touched the product type, so it must come through from the loaded treatment.
        QCOMPARE(changed.productType, std::optional<PppProductTypeId>(PppProductTypeId::fungicides));
        QCOMPARE(edit->text(PppFormKey::entryInterval), QStringLiteral("3"));
    }

    // Day pickers begin at day 1 in row 0, so a value stands in row value - 1: 7 gives row 6, and
    // 15 of 15 gives the last row, 14. No value, or 20 in a list of 15, falls back to row 0.
    void pickerStartRows_data()
    {
        QTest::addColumn<int>("value"); // 0: none
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("row");
        QTest::newRow("none") << 0 << 90 << 0;
        QTest::newRow("seven") << 7 << 90 << 6;
        QTest::newRow("last") << 15 << 15 << 14;
        QTest::newRow("out of range") << 20 << 15 << 0;
    }

    void pickerStartRows()
    {
        QFETCH(int, value);
        QFETCH(int, count);
        QFETCH(int, row);
        // The column is a plain int, so 0 stands for "no value" and is turned into an empty
        // optional here.
        QCOMPARE(PppDetailedPageController::dayStartRow(value ? std::optional<int>(value) : std::nullopt, count), row);
    }

    void productTypes()
    {
        QCOMPARE(PppProductType::all().size(), 19);
        QCOMPARE(PppProductType::titleKey(PppProductTypeId::growthRegulators), QStringLiteral("ppp_type_growth_regulators"));
        QCOMPARE(PppProductType::idText(PppProductTypeId::microbiologicalPesticides),
                 QStringLiteral("PppProductTypeId.microbiologicalPesticides"));
        PppDetailedPageController *form = openForm(std::nullopt);
        // With nothing chosen the picker opens on its first row.
        QCOMPARE(form->productTypeStartRow(), 0);
        form->chooseProductType(PppProductTypeId::herbicides);
        // Rows count from 0, so herbicides is the eleventh type in the picker's order.
        QCOMPARE(form->productTypeStartRow(), 10);
        QCOMPARE(form->text(PppFormKey::productType), PppProductType::title(PppProductTypeId::herbicides));
        // The choice alone makes the new form savable, though no text was typed.
        QVERIFY(form->canSave.value());
    }

    // The editor's result replaces the treatment of the same id in place, or is added; a
    // form left without saving changes nothing.
    void editingFromTheListUpserts()
    {
        ChooseStepController *editor = _fx->openEditorOn(map(QStringLiteral("m1"), false, stages(QStringLiteral("st"), 2)));
        // Both ids are new to the stage, so these calls add; the replacing half of the upsert is
        // reached through the form's save below.
        editor->upsertPpp(QStringLiteral("st1"), listed(QStringLiteral("p1"), QStringLiteral("Aphid")));
        editor->upsertPpp(QStringLiteral("st1"), listed(QStringLiteral("p2"), QStringLiteral("Thrips")));
        // A copy, taken after both treatments went in; taken earlier it would lack them.
        const StageModel stage = editor->techmap.value()->stages->at(0);
        // Opened with the stage's id alone, the page lists that stage's treatments too.
        auto *byId = ControllerRegistry::instance().put(
            std::make_unique<PppSettingsPageController>(QVariantMap{{QStringLiteral("stageId"), stage.id}}), {.tag = QStringLiteral("by id")});
        QCOMPARE(byId->ppps().size(), 2);
        auto *list = ControllerRegistry::instance().put(std::make_unique<PppSettingsPageController>(
            QVariantMap{{QStringLiteral("stage"), QVariant::fromValue(stage)}}));
        QVERIFY(list->isUsable());
        QCOMPARE(list->pageTitle(), QStringLiteral("Stage ") + stage.name + QStringLiteral(". PPP processing data"));

        // Opening the form goes through the navigator, so its controller is there only after some
        // turns of the event loop; find() before that would have nothing to return.
        list->openEdit(list->ppps().at(0));
        QVERIFY(_fx->waitFor([this] { return ControllerRegistry::instance().isRegistered<PppDetailedPageController>(); }));
        auto *form = ControllerRegistry::instance().find<PppDetailedPageController>();
        form->setText(PppFormKey::harmfulObject, QStringLiteral("Whitefly"));
        form->onSaveTap();
        // The list was given the stage as a value and still shows the new pest, so it has to
        // follow the save and not the copy in its arguments.
        QVERIFY(_fx->waitFor([list] { return list->ppps().at(0).harmfulObject == u"Whitefly"; }));
        // The same count, and the same id in the same place: the treatment was replaced where it
        // stood, not removed and added at the end.
        QCOMPARE(list->ppps().size(), 2);
        QCOMPARE(list->ppps().at(0).id, QStringLiteral("p1"));

        list->openEdit(list->ppps().at(1));
        // Waits for the route this time, so that the form page is the current one when back() is
        // called.
        QVERIFY(_fx->waitFor([this] { return _fx->navigator->currentRoute() == u"/pppDetailedPage"; }));
        ControllerRegistry::instance().find<PppDetailedPageController>()->back();
        // Nothing is expected to happen, so there is nothing to wait for; the pause gives a wrong
        // update the time to arrive before the check.
        QTest::qWait(50);
        QCOMPARE(list->ppps().at(1).harmfulObject, QStringLiteral("Thrips"));

        list->deletePpp(list->ppps().at(0));
        QCOMPARE(list->ppps().size(), 1);
        // A pest of blanks only counts as missing and is shown as a dash.
        QCOMPARE(PppSettingsPageController::buildPppTitle(listed(QStringLiteral("p3"), QStringLiteral("  "))),
                 QStringLiteral("Pest: -"));
    }

    // The list page's add button opens the form on a new treatment; its save adds a row.
    void addingFromTheListAppends()
    {
        ChooseStepController *editor = _fx->openEditorOn(map(QStringLiteral("m1"), false, stages(QStringLiteral("st"), 2)));
        const StageModel stage = editor->techmap.value()->stages->at(0);
        auto *list = ControllerRegistry::instance().put(std::make_unique<PppSettingsPageController>(
            QVariantMap{{QStringLiteral("stage"), QVariant::fromValue(stage)}}));
        // Built on the registered controller by hand, without the navigator, so the click below
        // lands on a known page.
        PppSettingsPage page(*list);
        QVERIFY(widget_helpers::showOffscreen(page));
        QCOMPARE(page.rowCount(), 0);
        QVERIFY(page.addButton());
        QTest::mouseClick(page.addButton(), Qt::LeftButton, {}, page.addButton()->rect().center());
        QVERIFY(_fx->waitFor([this] { return ControllerRegistry::instance().isRegistered<PppDetailedPageController>(); }));
        auto *form = ControllerRegistry::instance().find<PppDetailedPageController>();
        // The form opened by the button has no treatment to load, so it starts empty and not
        // savable.
        QVERIFY(!form->canSave.value());
        form->setText(PppFormKey::harmfulObject, QStringLiteral("Aphid"));
        form->onSaveTap();
        QVERIFY(_fx->waitFor([list] { return list->ppps().size() == 1; }));
        QCOMPARE(list->ppps().at(0).harmfulObject, QStringLiteral("Aphid"));
        QVERIFY(!list->ppps().at(0).id.isEmpty());
        // The controller's list has grown by now, but the page may build its row on a later turn
        // of the event loop, so this check retries.
        QTRY_COMPARE(page.rowCount(), 1);
    }

    // Without a map editor or a stage the list page is empty and offers nothing.
    void listWithoutEditorIsEmpty()
    {
        auto *list = ControllerRegistry::instance().put(std::make_unique<PppSettingsPageController>(QVariantMap{}));
        QVERIFY(!list->isUsable());
        QVERIFY(list->ppps().isEmpty());
        PppSettingsPage page(*list);
        QCOMPARE(page.rowCount(), 0);
        // The button is missing altogether and not just disabled; addingFromTheListAppends checks
        // for it before its click.
        QVERIFY(!page.addButton());
    }

    // Closing either section hides its fields and keeps what was typed in them; typing and a
    // picker elsewhere afterwards touch only live fields (the form once rebuilt itself on a
    // toggle and kept pointers to the closed section's deleted pickers).
    void closingASectionKeepsItsFields_data()
    {
        QTest::addColumn<int>("closed");     // 0: pest and product, 1: safety
        QTest::addColumn<int>("typedBefore"); // a field of the closed section
        QTest::addColumn<int>("typedAfter");  // a field of the section left open
        QTest::addColumn<int>("picker");      // a picker of the section left open
        QTest::newRow("harmful object and product") << 0 << int(PppFormKey::product) << int(PppFormKey::pollinatorRisk)
                                                    << int(PppFormKey::waitingDays);
        QTest::newRow("safety and regulations") << 1 << int(PppFormKey::disposalMethod) << int(PppFormKey::harmfulObject)
                                                << int(PppFormKey::productType);
    }

    // Types into one section, closes it, then types and opens a picker in the other, and opens the
    // first again. The box found at the end has to be the very widget from the beginning, with its
    // text.
    void closingASectionKeepsItsFields()
    {
        QFETCH(int, closed);
        QFETCH(int, typedBefore);
        QFETCH(int, typedAfter);
        QFETCH(int, picker);
        _fx->navigator->toNamed(QStringLiteral("/pppDetailedPage"), {{QStringLiteral("stageId"), QStringLiteral("st1")}});
        QVERIFY(_fx->waitFor([this] { return _fx->host.findChild<PppDetailedPage *>() != nullptr; }));
        auto *page = _fx->host.findChild<PppDetailedPage *>();
        auto *form = ControllerRegistry::instance().find<PppDetailedPageController>();
        widget_helpers::settle();
        // Sends real key events to the line edit inside the field's box, so the text takes the
        // same way as a user's typing; setText on the controller would pass the widgets by.
        const auto typeInto = [page](int key, const QString &text) {
            auto *edit = page->fieldBox(PppFormKey(key))->findChild<QLineEdit *>();
            QVERIFY(edit);
            edit->setFocus();
            QTest::keyClicks(edit, text);
        };
        typeInto(typedBefore, QStringLiteral("Kept"));
        // Kept from before the toggle, so that the comparison of pointers below can tell a hidden
        // box from one built anew.
        QWidget *closedBox = page->fieldBox(PppFormKey(typedBefore));
        closed == 0 ? form->toggleObjectAndProduct() : form->toggleSafety();
        widget_helpers::settle();
        // isVisibleTo asks about the box within the page, so the answer does not depend on whether
        // the window itself is shown.
        QVERIFY(!closedBox->isVisibleTo(page));
        typeInto(typedAfter, QStringLiteral("Typed"));
        PickerField *field = page->pickerField(PppFormKey(picker));
        QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
        widget_helpers::settle();
        QVERIFY(field->isOpen());
        // The open picker may have moved the focus to its own list, so Escape goes to whatever has
        // the focus, and to the field if nothing has.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : field, Qt::Key_Escape);
        widget_helpers::settle();
        closed == 0 ? form->toggleObjectAndProduct() : form->toggleSafety();
        widget_helpers::settle();
        QCOMPARE(page->fieldBox(PppFormKey(typedBefore)), closedBox);
        QVERIFY(closedBox->isVisibleTo(page));
        QCOMPARE(closedBox->findChild<QLineEdit *>()->text(), QStringLiteral("Kept"));
        // The widget and the controller each hold the text; both must have kept it.
        QCOMPARE(form->text(PppFormKey(typedBefore)), QStringLiteral("Kept"));
        QCOMPARE(form->text(PppFormKey(typedAfter)), QStringLiteral("Typed"));
    }

    // The form at both widths: three fields in the registration row only where the form
    // column has 500 px; in the row of the product type picker and the product input the two
    // titles stand at one height and the two fields end at one height.
    void formScreens_data()
    {
        // The limit is on the form's column, not on the window: a 500 px window leaves the column
        // less than 500 px, so the third row expects no row of three.
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("threeInRow");
        QTest::newRow("1280") << QSize(1280, 800) << true;
        QTest::newRow("900") << QSize(900, 800) << true;
        QTest::newRow("500") << QSize(500, 800) << false;
    }

    void formScreens()
    {
        QFETCH(QSize, size);
        QFETCH(bool, threeInRow);
        // Reset first: assigning straight away would build the new fixture while the old one still
        // lives, with singletons such as ControllerRegistry shared between the two.
        _fx.reset();
        _fx = std::make_unique<TechMapsFixture>(size);
        _fx->backend.signIn(secret("access"), secret("refresh"));
        _fx->navigator->toNamed(QStringLiteral("/pppDetailedPage"),
                                {{QStringLiteral("stageId"), QStringLiteral("st1")},
                                 {QStringLiteral("ppp"), QVariant::fromValue(listed(QStringLiteral("p1"), QStringLiteral("Spider mite")))}});
        QVERIFY(_fx->waitFor([this] { return _fx->host.findChild<PppDetailedPage *>() != nullptr; }));
        auto *page = _fx->host.findChild<PppDetailedPage *>();
        widget_helpers::settle();
        QTest::qWait(400);
        QCOMPARE(page->usesThreeFieldRow(), threeInRow);
        // The loaded treatment has not been changed, so there is nothing to save yet.
        QVERIFY(!page->saveButton()->isActive());
        QCOMPARE(page->pickerField(PppFormKey::waitingDays)->value(), QStringLiteral("7"));
        // A title's text is centred in its label, so the label's top and bottom both count.
        const auto titleSpan = [page](PppFormKey key) {
            // Top and bottom of the title in page coordinates, so that titles in different boxes
            // can be compared; a missing title gives -1 for both.
            QWidget *title = page->fieldBox(key)->findChild<QWidget *>(QStringLiteral("pppFieldTitle"));
            return title ? std::pair(title->mapTo(page, QPoint()).y(), title->mapTo(page, QPoint(0, title->height())).y())
                         : std::pair(-1, -1);
        };
        const auto bottomOf = [page](QWidget *field) { return field->mapTo(page, QPoint(0, field->height())).y(); };
        // Without this check two missing titles would compare equal, -1 with -1, and the next line
        // would pass.
        QVERIFY(titleSpan(PppFormKey::product).first >= 0);
        // Comparing the tops alone is not enough: labels that both start at 100 but are 20 and 24
        // high have their centred text at 110 and 112.
        QCOMPARE(titleSpan(PppFormKey::productType), titleSpan(PppFormKey::product));
        QCOMPARE(bottomOf(page->pickerField(PppFormKey::productType)),
                 bottomOf(page->fieldBox(PppFormKey::product)->findChild<InputField *>()));
        // The width is part of the name, as in ppp_editor_1280, so the rows do not write over each
        // other's picture.
        widget_helpers::grabPng(_fx->host, QStringLiteral("ppp_editor_") + QString::number(size.width()));
    }
};

ZELVANE_TEST_MAIN(PppTreatmentsTest)

} // namespace ppp_treatments_test

#include "ppp_treatments_test.moc"
