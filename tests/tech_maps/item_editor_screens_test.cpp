/*
 * Opens the tech map item editors in a test window and works them as a user would: limits, yield,
 * map name, diseases, day and night times. Tests build their data from JSON, open an editor
 * through ItemEditorSheets or a navigator route, then press keys or click in its fields. Results
 * are read back from the widgets, from the controllers found in ControllerRegistry and, where
 * saving matters, from the PUT requests the fake backend recorded. The fixture _fx is the shared
 * state: start() has to come first in a test and cleanup() drops it afterwards. Timed work such as
 * an autosave is brought on with advance() and then awaited with waitFor().
 */
#include "tech_maps_fixture.h"
#include "test_main.h"

#include "app/tech_map_wiring.h"
#include "common/models/indicator.h"
#include "common/session/preferences.h"
#include "common/utils/routes/route_names.h"
#include "common/widgets/side_sheets/side_sheets.h"
#include "platform/overlay/overlay_layer.h"
#include "platform/translations/translations.h"
#include "tech_maps/application/day_night/day_night_page_controller.h"
#include "tech_maps/application/kind_signs/change_kind_signs_page_controller.h"
#include "tech_maps/application/stage_editor/change_step_controller.h"
#include "tech_maps/application/stage_editor/stage_limit_form.h"
#include "tech_maps/application/techmap_tabs.h"
#include "tech_maps/presentation/choose_step_large_layout.h"
#include "tech_maps/presentation/choose_step_mobile_layout.h"
#include "tech_maps/presentation/stage_card.h"
#include "tech_maps/presentation/day_night/day_night_page.h"
#include "tech_maps/presentation/diseases_and_pests/diseases_and_pests_detailed_page.h"
#include "tech_maps/presentation/techmap_name/change_techmap_name_page.h"
#include "tech_maps/presentation/kind_signs/change_kind_signs_page.h"
#include "tech_maps/presentation/stage_editor/change_step_page.h"
#include "tech_maps/presentation/stage_editor/item_editor_sheets.h"
#include "common/widgets/buttons/kit_button.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/dropdowns/wheel_picker.h"
#include "tech_maps/application/day_night/day_night_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QRadioButton>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace item_editor_screens_test {

using namespace std::chrono_literals;
using namespace techmap_json;

namespace {

// Three stages, st1 to st3, of which st2 alone gets the extra limits and the watering text. Tests
// that need filled fields open st2 (index 1); the one that needs a stage without a daylight length
// opens st3 (index 2).
QJsonObject mapWithLimits()
{
    QJsonArray list = stages(QStringLiteral("st"), 3);
    // QJson's toObject() and toArray() hand out copies, so a change counts once it is put back,
    // from the inside out: limits into the stage, the stage into the list, the list into the map.
    QJsonObject second = list.at(1).toObject();
    QJsonObject limits = second.value(QStringLiteral("limits")).toObject();
    // Limits are written as strings. The 0.8 and 1.2 are the starting texts several tests type
    // after or paste over, so changing them changes the expected values there.
    limits.insert(QStringLiteral("vpd"), QJsonObject{{QStringLiteral("min"), QStringLiteral("0.8")}, {QStringLiteral("max"), QStringLiteral("1.2")}});
    limits.insert(QStringLiteral("light_hours"), QJsonObject{{QStringLiteral("min"), QStringLiteral("14")}, {QStringLiteral("max"), QStringLiteral("16")}});
    second.insert(QStringLiteral("limits"), limits);
    second.insert(QStringLiteral("watering_description"), QStringLiteral("Drip, twice a day"));
    list.replace(1, second);
    QJsonObject json = techmap_json::map(QStringLiteral("m1"), false, list);
    // The forecast is written as numbers, unlike the limits: the integer 4 is what the yield form
    // has to show as "4.0".
    json.insert(QStringLiteral("yield_forecast"), QJsonObject{{QStringLiteral("min"), 4}, {QStringLiteral("max"), 6.5}});
    return json;
}

// A growing area whose day starts an hour before sunrise and ends at a fixed 21:00. One end is
// tied to the sun and the other is not, so the day and night page has to show both kinds of input
// at once.
GrowingAreaModel rooftop()
{
    GrowingAreaModel area;
    area.id = QStringLiteral("a1");
    area.name = QStringLiteral("Rooftop City Farm");
    area.daytimeInterval = DaytimeInterval{DaytimeIntervalType::flexible, QStringLiteral("sunrise-01:00"), QStringLiteral("21:00")};
    return area;
}

} // namespace

// The item editors as a user sees them, at both widths, with pictures of each.
class ItemEditorScreensTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TechMapsFixture> _fx;

    // Builds a new fixture, and with it a new host, at the given size. The width picks the layout
    // under test: the tests take more than 550 as wide, so 1280 and 900 are wide and 500 is
    // narrow.
    void start(QSize size)
    {
        _fx = std::make_unique<TechMapsFixture>(size);
        _fx->backend.signIn(secret("access"), secret("refresh"));
        _fx->setSession(QStringLiteral("c9"));
    }

    // The wheel pop-up a narrow chooser opened, or none.
    WheelPicker *openedWheel(QComboBox *chooser)
    {
        // Opens the chooser by call, not by click, so it works wherever the chooser lies on the
        // form. When no wheel comes, the chooser's own list may be open, and the caller has to
        // hide it.
        chooser->showPopup();
        widget_helpers::settle();
        return _fx->host.findChild<WheelPicker *>();
    }

    // Confirms a wheel's choice by clicking its dialog's button, as a user does;
    // setSelectedIndex() on the wheel just turns it.
    void pressWheelSelect(WheelPicker *wheel)
    {
        QWidget *dialog = wheel->parentWidget();
        // The wheel doesn't hold the button itself, so this climbs to the nearest ancestor that
        // has a KitButton anywhere below it. With no such ancestor the loop ends on null and the
        // next check fails.
        while (dialog && !dialog->findChild<KitButton *>())
            dialog = dialog->parentWidget();
        QVERIFY(dialog);
        // The click goes to the first KitButton found in the dialog, so callers count on that one
        // being Select.
        KitButton *select = dialog->findChild<KitButton *>();
        QTest::mouseClick(select, Qt::LeftButton, {}, select->rect().center());
        widget_helpers::settle();
    }

    // Takes a picture of the whole host once movement is over. The check asks for a non-empty
    // image and compares it with nothing, so a changed look does not fail a test here.
    void picture(const QString &name)
    {
        widget_helpers::settle();
        QTest::qWait(400); // the sheet's and the page's slide-in
        QVERIFY(!widget_helpers::grabPng(_fx->host, name).isEmpty());
    }

private slots:
    // Qt Test calls this after each data row too, not just after each test function, so no row
    // sees the widgets or the recorded requests of the one before.
    void cleanup() { _fx.reset(); }

    // Wide: the stage editor opens as its sheet with every limit row; narrow: as its page,
    // where a limit field refuses what is no number.
    void stageEditor_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("name");
        QTest::newRow("sheet") << QSize(1280, 800) << "stage-sheet-1280x800";
        QTest::newRow("page") << QSize(500, 800) << "stage-page-500x800";
    }

    void stageEditor()
    {
        QFETCH(QSize, size);
        QFETCH(QString, name);
        start(size);
        const TechmapModel map = TechmapModel::fromJson(mapWithLimits());
        ItemEditorSheets::openStageEditor(map.stages->at(1), map, false);
        widget_helpers::settle();
        // The same call gives a sheet or a page by width, and the two checks below are opposites:
        // wide needs the sheet open and the route elsewhere, narrow needs the route and no sheet.
        const bool wide = size.width() > 550;
        QCOMPARE(openSideSheet(ChangeStepController::sheetId) != nullptr, wide);
        QCOMPARE(_fx->navigator->currentRoute() == RouteName::changeStepTechMapPage, !wide);
        auto *form = _fx->host.findChild<ChangeStepForm *>();
        QVERIFY(form);
        // The narrow page ends in the purple save button.
        if (!wide) {
            auto *page = _fx->host.findChild<ChangeTechmapStepPage *>();
            QVERIFY(page && qobject_cast<PurpleButton *>(page->saveButton()));
        }
        // The second argument of limitField() picks the end of the pair: false is the lower field,
        // true the upper one.
        QLineEdit *vpd = form->limitField(QStringLiteral("vpd"), false);
        QCOMPARE(vpd->text(), QStringLiteral("0.8"));
        // The caret stands after "0.8", so "5" makes "0.85", while "k" and "g" are refused one by
        // one. The controller has to hold the same "0.85" as text straight away, before a save.
        QTest::keyClicks(vpd, QStringLiteral("5kg"));
        QCOMPARE(vpd->text(), QStringLiteral("0.85"));
        QCOMPARE(ControllerRegistry::instance().find<ChangeStepController>()->form().limits.value(QStringLiteral("vpd")).min,
                 QStringLiteral("0.85"));
        // A press beside the fields (on a caption) takes the focus from the field.
        _fx->host.activateWindow();
        // A widget reports hasFocus() as true only in the active window, so without this wait the
        // focus checks below would depend on the window system's timing.
        QVERIFY(QTest::qWaitForWindowActive(&_fx->host));
        vpd->setFocus();
        QVERIFY(vpd->hasFocus());
        auto *caption = form->findChild<QLabel *>();
        QVERIFY(caption);
        QTest::mouseClick(caption, Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(!vpd->hasFocus());
        picture(name);
        // Narrow: the duration opens a wheel on the current row; only Select counts.
        QComboBox *duration = form->durationChooser();
        ChangeStepController *editor = ControllerRegistry::instance().find<ChangeStepController>();
        // Noted before the wheel opens, so the later checks can tell "unchanged" (days) from
        // "chosen" (days + 5).
        const int days = editor->form().durationDays;
        WheelPicker *wheel = openedWheel(duration);
        QCOMPARE(wheel != nullptr, !wide);
        if (!wide) {
            // The chooser keeps the number of days as its item data, and its row numbers serve as
            // the wheel's indexes, so findData() translates days for both.
            QCOMPARE(wheel->selectedIndex(), duration->findData(days));
            wheel->setSelectedIndex(duration->findData(days + 5));
            picture(QStringLiteral("stage-page-duration-wheel-500x800"));
            // Turning the wheel must leave the editor's value alone; the new value arrives with
            // the press of Select.
            QCOMPARE(editor->form().durationDays, days);
            pressWheelSelect(wheel);
            QCOMPARE(editor->form().durationDays, days + 5);
            QCOMPARE(duration->currentData().toInt(), days + 5);
            // The wheel may go away a little after the press, so this polls for it instead of
            // looking once.
            QTRY_VERIFY(!_fx->host.findChild<WheelPicker *>());
        } else {
            // On the wide sheet openedWheel() opened the ordinary list; it is closed again so it
            // does not lie over the sheet in the steps that follow.
            duration->hidePopup();
        }
        if (wide) {
            // A new opening replaces the sheet and its editor.
            QPointer<ChangeStepController> first = ControllerRegistry::instance().find<ChangeStepController>();
            // Opened while the st2 sheet is still up. The old controller is watched through a
            // QPointer, which turns null when the object is deleted; asking the registry by type
            // could not tell the old editor from the new one.
            ItemEditorSheets::openStageEditor(map.stages->at(2), map, false);
            QTRY_VERIFY(!first);
            QCOMPARE(ControllerRegistry::instance().find<ChangeStepController>()->stage().id, QStringLiteral("st3"));
            closeSideSheet(ChangeStepController::sheetId);
            // Closing the sheet also has to take its controller out of the registry, otherwise the
            // editor would outlive the sheet it belongs to.
            QTRY_VERIFY(!ControllerRegistry::instance().isRegistered<ChangeStepController>());
        }
    }

    // The indicator list: the daylight length first ("Select" while the stage has none), the
    // climate rows, then the watering block with its heading and its own rows.
    void stageIndicatorListOrder_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("sheet") << QSize(1280, 800);
        QTest::newRow("page") << QSize(500, 800);
    }

    void stageIndicatorListOrder()
    {
        QFETCH(QSize, size);
        start(size);
        const TechmapModel map = TechmapModel::fromJson(mapWithLimits());
        // Index 2 is st3, which mapWithLimits() gives no light_hours. The daylight chooser
        // therefore has no current row (-1) and shows its placeholder.
        ItemEditorSheets::openStageEditor(map.stages->at(2), map, false);
        widget_helpers::settle();
        auto *form = _fx->host.findChild<ChangeStepForm *>();
        QVERIFY(form);
        QComboBox *light = form->lightHoursChooser();
        QCOMPARE(light->currentIndex(), -1);
        QCOMPARE(light->placeholderText(), translate(QStringLiteral("select_amount_of_greenhouses")));
        // The widgets may sit in different parents, where y() values can't be compared, so
        // positions are mapped into the form first.
        const auto top = [form](const QWidget *widget) { return widget->mapTo(form, QPoint(0, 0)).y(); };
        auto *watering = form->findChild<QWidget *>(QStringLiteral("wateringBlock"));
        QVERIFY(watering);
        int climateRows = 0;
        int wateringRows = 0;
        // Walks the editable limit keys and lets the indicator's group decide on which side of the
        // watering block its field must lie. A key without registered meta counts as a climate
        // row.
        for (const QString &key : StageLimitForm::editableKeys()) {
            const std::optional<IndicatorMeta> meta = IndicatorRegistry::meta(key);
            const bool isWatering = meta && meta->group == TechmapIndicatorGroup::watering;
            QWidget *field = form->limitField(key, false);
            QVERIFY2(top(field) > top(light), qPrintable(key));
            QVERIFY2(isWatering ? top(field) > top(watering) : top(field) < top(watering), qPrintable(key));
            (isWatering ? wateringRows : climateRows) += 1;
            // The unit follows the upper field on the sheet; the page names only watering units.
            auto *unit = form->findChild<QLabel *>(key + QStringLiteral(".unit"));
            // Unit labels are found by object name, the key plus ".unit". On the narrow page there
            // must be none with that name.
            const bool sheet = size.width() > 550;
            if (!sheet)
                QVERIFY(!unit);
        }
        // Together these make the 42 editable keys. Adding, removing or regrouping a key means
        // changing the numbers here, which keeps a row from vanishing unnoticed.
        QCOMPARE(climateRows, 35);
        QCOMPARE(wateringRows, 7);
    }

    // Wide: the yield editor opens as its sheet; narrow: as its page.
    void kindSignsEditor_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("name");
        QTest::newRow("sheet") << QSize(1280, 800) << "kind-signs-sheet-1280x800";
        QTest::newRow("page") << QSize(500, 800) << "kind-signs-page-500x800";
    }

    // Checks how the stored yield is written into the form and that the row of fields fits at both
    // widths.
    void kindSignsEditor()
    {
        QFETCH(QSize, size);
        QFETCH(QString, name);
        start(size);
        ItemEditorSheets::openKindSignsEditor(TechmapModel::fromJson(mapWithLimits()), false);
        widget_helpers::settle();
        QTRY_VERIFY(_fx->host.findChild<ChangeKindSignsForm *>() != nullptr);
        auto *form = _fx->host.findChild<ChangeKindSignsForm *>();
        // The form shows one decimal place: the stored 4 becomes "4.0", and 6.5 stays "6.5".
        QCOMPARE(form->minField()->text(), QStringLiteral("4.0"));
        QCOMPARE(form->maxField()->text(), QStringLiteral("6.5"));
        // Every field of the row lies inside the form, the sheet's narrow one too.
        for (QWidget *part : form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (part->isVisibleTo(form))
                QVERIFY2(form->rect().contains(part->geometry()), part->metaObject()->className());
        }
        picture(name);
    }

    // The map's rename page and a stage's diseases page: one growing field each, under its
    // caption, holding the stored text trimmed.
    void textPages_data()
    {
        // The "rename" column chooses the page: true opens the map's name page, false the diseases
        // page of stage st2.
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("rename");
        QTest::addColumn<QString>("name");
        QTest::newRow("rename wide") << QSize(1280, 800) << true << "rename-page-1280x800";
        QTest::newRow("rename narrow") << QSize(500, 800) << true << "rename-page-500x800";
        QTest::newRow("diseases wide") << QSize(1280, 800) << false << "diseases-page-1280x800";
        QTest::newRow("diseases narrow") << QSize(500, 800) << false << "diseases-page-500x800";
    }

    void textPages()
    {
        QFETCH(QSize, size);
        QFETCH(bool, rename);
        QFETCH(QString, name);
        start(size);
        QJsonObject json = mapWithLimits();
        QJsonArray list = json.value(QStringLiteral("stages")).toArray();
        QJsonObject stage = list.at(1).toObject();
        // Two spaces in front and a line break behind, so the page shows the stored text as
        // "Whitefly, spider mite" only if it trims it.
        stage.insert(QStringLiteral("ppps"), QStringLiteral("  Whitefly, spider mite\n"));
        list.replace(1, stage);
        json.insert(QStringLiteral("stages"), list);
        const TechmapModel map = TechmapModel::fromJson(json);
        QPlainTextEdit *field = nullptr;
        if (rename) {
            // Both pages are reached by route, with the model handed over as a QVariant argument,
            // so they are made by the navigator and polled for.
            _fx->navigator->toNamed(RouteName::changeTechmapNamePage, {{QStringLiteral("techmap"), QVariant::fromValue(map)}});
            QTRY_VERIFY(_fx->host.findChild<ChangeTechmapNamePage *>() != nullptr);
            field = _fx->host.findChild<ChangeTechmapNamePage *>()->nameField();
            QCOMPARE(field->toPlainText(), map.name);
            QVERIFY(qobject_cast<PurpleButton *>(_fx->host.findChild<ChangeTechmapNamePage *>()->nextButton()));
        } else {
            _fx->navigator->toNamed(RouteName::diseasesAndPestsDetailedPage,
                                    {{QStringLiteral("techmap"), QVariant::fromValue(map)},
                                     {QStringLiteral("stage"), QVariant::fromValue(map.stages->at(1))}});
            QTRY_VERIFY(_fx->host.findChild<DiseasesAndPestsDetailedPage *>() != nullptr);
            field = _fx->host.findChild<DiseasesAndPestsDetailedPage *>()->textField();
            QCOMPARE(field->toPlainText(), QStringLiteral("Whitefly, spider mite"));
            QVERIFY(qobject_cast<PurpleButton *>(_fx->host.findChild<DiseasesAndPestsDetailedPage *>()->saveButton()));
        }
        const QString caption = translate(rename ? QStringLiteral("techmap_name") : QStringLiteral("kinds_and_crops_signs"));
        const QList<QLabel *> labels = _fx->host.findChildren<QLabel *>();
        // The whole host is searched, so visibility is checked as well: a hidden label with the
        // same text must not count as the caption.
        QVERIFY(std::any_of(labels.cbegin(), labels.cend(), [&caption](const QLabel *label) {
            return label->isVisible() && label->text() == caption;
        }));
        picture(name);
    }

    // The middle width, 900, is still wide by the 550 limit but gives the texts less room than
    // 1280, so more of them may wrap.
    void dayNightPage_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("name");
        QTest::newRow("1280") << QSize(1280, 800) << "day-night-page-1280x800";
        QTest::newRow("900") << QSize(900, 800) << "day-night-page-900x800";
        QTest::newRow("500") << QSize(500, 800) << "day-night-page-500x800";
    }

    // Follows one growing area through the page: what the stored interval ticks and fills in, when
    // saving is allowed, how the form is laid out, and on a narrow screen the offset wheel.
    void dayNightPage()
    {
        QFETCH(QSize, size);
        QFETCH(QString, name);
        start(size);
        _fx->navigator->toNamed(RouteName::dayNightPage,
                                {{QStringLiteral("growingArea"), QVariant::fromValue(rooftop())},
                                 {QStringLiteral("navigationType"), QVariant::fromValue(WarmhouseNavigation::fromInnerPage)}});
        widget_helpers::settle();
        auto *body = _fx->host.findChild<DayNightBody *>();
        QVERIFY(body);
        QVERIFY(body->flexibleChoice()->isChecked());
        QVERIFY(body->sunriseBox()->isChecked());
        QVERIFY(body->offsetChooser(false)->isVisibleTo(body));
        // "sunrise-01:00" is read as sunrise with an offset of -60 minutes. For offsetChooser()
        // and fixedField() false means the start of the day and true its end.
        QCOMPARE(body->offsetChooser(false)->currentData().toInt(), -60);
        QCOMPARE(body->fixedField(true)->text(), QStringLiteral("21:00"));
        QVERIFY(body->saveButton()->isActive());
        // Backspace leaves "21:0", which is no full time, so saving is switched off; the "5" makes
        // "21:05" and switches it on again.
        QTest::keyClick(body->fixedField(true), Qt::Key_Backspace);
        QVERIFY(!body->saveButton()->isActive());
        QTest::keyClicks(body->fixedField(true), QStringLiteral("5"));
        QVERIFY(body->saveButton()->isActive());
        // The form scrolls rather than squeeze: every text keeps its lines, the "from" row
        // stands above the "to" row, and the last description can be scrolled to.
        auto *page = _fx->host.findChild<DayNightPage *>();
        QVERIFY(page);
        widget_helpers::settle();
        // For a wrapped label, heightForWidth() tells how tall its text needs to be at the width
        // it got. A smaller height would mean cut lines.
        for (const QLabel *label : body->findChildren<QLabel *>()) {
            if (label->isVisibleTo(body) && label->wordWrap())
                QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(label->text()));
        }
        // The two rows are compared in the body's coordinates, since a widget's own position
        // counts from its parent. The strict "less than" also rules out an overlap.
        const QRect from(body->offsetChooser(false)->mapTo(body, QPoint()), body->offsetChooser(false)->size());
        const QRect to(body->fixedField(true)->mapTo(body, QPoint()), body->fixedField(true)->size());
        QVERIFY(from.bottom() < to.top());
        if (size.width() > 550)
            QVERIFY(page->scrollArea()->verticalScrollBar()->maximum() > 0);
        // The button must lie outside the scrolled content, so that it stays in view however far
        // the form is scrolled.
        QVERIFY(!page->scrollArea()->widget()->isAncestorOf(body->saveButton()));
        picture(name);
        // Narrow: the sunrise offset follows its wheel as it turns.
        if (size.width() <= 550) {
            auto *controller = ControllerRegistry::instance().find<DayNightPageController>();
            QComboBox *offset = body->offsetChooser(false);
            WheelPicker *wheel = openedWheel(offset);
            QVERIFY(wheel);
            // 120 minutes after sunrise. Unlike the stage's duration wheel, this one changes the
            // draft while turning; the press of Select afterwards just has to keep the value.
            wheel->setSelectedIndex(offset->findData(120));
            QCOMPARE(DayNightForm::offsetMin(controller->draft(), DayNightForm::Slot::start), 120);
            pressWheelSelect(wheel);
            QCOMPARE(DayNightForm::offsetMin(controller->draft(), DayNightForm::Slot::start), 120);
            QCOMPARE(body->offsetChooser(false)->currentData().toInt(), 120);
        }
    }

    // A field being typed into keeps its focus, its text and its caret through the autosave
    // and the save's reply: a stage limit, the yield, the map's title.
    void typedFieldKeepsFocusTextAndCaretThroughTheSave_data()
    {
        // The value names the branch taken in the test: which editor is opened, which keys are
        // typed and which path the save goes to.
        QTest::addColumn<QString>("field");
        QTest::newRow("stage limit") << QStringLiteral("limit");
        QTest::newRow("yield") << QStringLiteral("yield");
        QTest::newRow("map title") << QStringLiteral("title");
    }

    void typedFieldKeepsFocusTextAndCaretThroughTheSave()
    {
        QFETCH(QString, field);
        start(QSize(1280, 800));
        const QJsonObject mapJson = mapWithLimits();
        const TechmapModel map = TechmapModel::fromJson(mapJson);
        FakeBackend &backend = _fx->backend.backend;
        // The map as saved: the name and the forecast that were sent.
        backend.on("PUT", mapPath(QStringLiteral("m1")), FakeBackend::Handler([mapJson](const RecordedRequest &request) {
                       // The reply starts from the whole stored map, so the fields that were not
                       // edited come back as they were.
                       QJsonObject saved = mapJson;
                       const QJsonObject sent = request.json().toObject();
                       saved.insert(QStringLiteral("name"), sent.value(QStringLiteral("name")));
                       saved.insert(QStringLiteral("yield_forecast"), sent.value(QStringLiteral("yield_forecast")));
                       return FakeReply::json(200, saved).delayed(100ms);
                   }));
        // This reply carries the old stage, upper limit 1.2, while the field by then reads "1.25".
        // The field has to keep its own text and not be refilled from the answer.
        backend.on("PUT", QStringLiteral("/farm/api/v1/stages/st2"), reply(200, mapJson.value(QStringLiteral("stages")).toArray().at(1).toObject()).delayed(100ms));
        QLineEdit *typed = nullptr;
        QString keys;
        QString path;
        if (field == u"limit") {
            ItemEditorSheets::openStageEditor(map.stages->at(1), map, false);
            widget_helpers::settle();
            typed = _fx->host.findChild<ChangeStepForm *>()->limitField(QStringLiteral("vpd"), true);
            keys = QStringLiteral("5");
            path = QStringLiteral("/farm/api/v1/stages/st2");
        } else if (field == u"yield") {
            ItemEditorSheets::openKindSignsEditor(map, false);
            widget_helpers::settle();
            typed = _fx->host.findChild<ChangeKindSignsForm *>()->maxField();
            keys = QStringLiteral("7"); // over the whole text: "7", which the reply's 7 would show as "7.0"
            path = mapPath(QStringLiteral("m1"));
        } else {
            backend.on("GET", mapPath(QStringLiteral("m1")), reply(200, mapJson));
            // Marked as seen because the first-visit guide, when shown, takes the focus, and the
            // title field must keep it here.
            Preferences::setBool(ChooseStepController::guidesPreferenceKey, true); // seen before
            _fx->navigator->toNamed(RouteName::chooseStepTechMapPage, _fx->arguments(QStringLiteral("m1")).toMap());
            auto *editor = ControllerRegistry::instance().find<ChooseStepController>();
            QVERIFY(_fx->waitFor([editor] { return editor->techmap.value().has_value(); }));
            _fx->advance(300ms);
            widget_helpers::settle();
            editor->startInlineTechmapTitleEdit();
            widget_helpers::settle();
            // The title's line edit is looked up after the inline edit has been started and the
            // layout has settled; it is found by its object name.
            typed = _fx->host.findChild<QLineEdit *>(QStringLiteral("techmap_title_edit_field"));
            keys = QStringLiteral(" 2");
            path = mapPath(QStringLiteral("m1"));
        }
        QVERIFY(typed);
        _fx->host.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&_fx->host));
        typed->setFocus();
        // Puts the caret at the end with nothing selected, so the keys are added: "1.2" and "5"
        // give "1.25". For the yield the whole text is selected next, so that "7" replaces "6.5".
        typed->end(false);
        if (field == u"yield")
            typed->selectAll();
        QTest::keyClicks(typed, keys);
        // Noted after typing and before the save, since the test asks for no change from this
        // point on, whatever the text is.
        const QString text = typed->text();
        const int caret = typed->cursorPosition();
        _fx->advance(1000ms);
        // Exactly one request: the keys typed together must be gathered into a single save, not
        // sent one by one.
        QVERIFY(_fx->waitFor([&] { return backend.requestsTo("PUT", path).size() == 1; }));
        // Real waiting time, longer than the 100 ms by which the replies are delayed, so the
        // checks below run after the answer has been handled.
        QTest::qWait(200); // the reply
        _fx->advance(100ms);
        widget_helpers::settle();
        // Removed ahead of the checks, because a failed check returns at once and would leave the
        // preference set for later tests.
        Preferences::remove(ChooseStepController::guidesPreferenceKey);
        QVERIFY(typed->hasFocus());
        QCOMPARE(typed->text(), text);
        QCOMPARE(typed->cursorPosition(), caret);
    }

    // A limit field reached with Tab (or Shift+Tab) takes the next digit after its number, not
    // in place of it, and the autosave sends the number as typed.
    void tabbedInLimitKeepsItsNumber_data()
    {
        // The expected texts are the old number plus the digit: "300" and 5 give "3005", "18" and
        // 5 give "185". If the digit took the number's place, the field would read "5".
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("into");
        QTest::addColumn<QString>("typed");
        QTest::newRow("Tab into the upper field") << QStringLiteral("min") << int(Qt::Key_Tab) << QStringLiteral("max") << "3005";
        QTest::newRow("Shift+Tab into the lower field") << QStringLiteral("max") << int(Qt::Key_Backtab) << QStringLiteral("min") << "185";
    }

    void tabbedInLimitKeepsItsNumber()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, into);
        QFETCH(QString, typed);
        start(QSize(1280, 800));
        QJsonObject mapJson = mapWithLimits();
        QJsonArray list = mapJson.value(QStringLiteral("stages")).toArray();
        QJsonObject second = list.at(1).toObject();
        // The limits are read from the stage's JSON, extended and put back level by level;
        // "second" then also serves as the body of the save's reply.
        QJsonObject limits = second.value(QStringLiteral("limits")).toObject();
        // 18 to 300: either field can take a digit and the pair stays sendable.
        limits.insert(QStringLiteral("air_temperature_day"),
                      QJsonObject{{QStringLiteral("min"), QStringLiteral("18")}, {QStringLiteral("max"), QStringLiteral("300")}});
        second.insert(QStringLiteral("limits"), limits);
        list.replace(1, second);
        mapJson.insert(QStringLiteral("stages"), list);
        const TechmapModel map = TechmapModel::fromJson(mapJson);
        FakeBackend &backend = _fx->backend.backend;
        backend.on("PUT", QStringLiteral("/farm/api/v1/stages/st2"), reply(200, second));
        ItemEditorSheets::openStageEditor(map.stages->at(1), map, false);
        widget_helpers::settle();
        auto *form = _fx->host.findChild<ChangeStepForm *>();
        const QString temperature = QStringLiteral("air_temperature_day");
        // From here on the local "start" hides the method start(), so the call that builds the
        // fixture has to stay above this line.
        QLineEdit *start = form->limitField(temperature, from == u"max");
        QLineEdit *target = form->limitField(temperature, into == u"max");
        _fx->host.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&_fx->host));
        start->setFocus();
        // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, not as Key_Tab, so the
        // modifier goes with that key.
        QTest::keyClick(start, Qt::Key(key), key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QVERIFY(target->hasFocus());
        widget_helpers::settle();
        QTest::keyClick(target, Qt::Key_5);
        // A QLineEdit reached with Tab normally has its text selected, and the next key would
        // replace it. The limit field must instead leave the caret after the number.
        QCOMPARE(target->text(), typed);
        _fx->advance(1000ms);
        QVERIFY(_fx->waitFor([&] { return backend.requestsTo("PUT", QStringLiteral("/farm/api/v1/stages/st2")).size() == 1; }));
        const QJsonObject sent = backend.requestsTo("PUT", QStringLiteral("/farm/api/v1/stages/st2"))
                                     .first().json().toObject().value(QStringLiteral("limits")).toObject().value(temperature).toObject();
        QCOMPARE(sent.value(into).toDouble(), typed.toDouble());
        QTest::qWait(50); // the reply
    }

    // The first-visit guide points at the editor's first card: it waits while a sheet lies over
    // the editor and a field there is being typed in (shown over it, it took the field's focus),
    // and comes once the sheet is closed.
    void firstVisitGuideWaitsForAnOpenSheet()
    {
        start(QSize(1280, 800));
        const QJsonObject mapJson = mapWithLimits();
        _fx->backend.backend.on("GET", mapPath(QStringLiteral("m1")), reply(200, mapJson));
        // The typed limit's autosave is stored: a failure's overlay would take the focus too.
        _fx->backend.backend.on("PUT", QStringLiteral("/farm/api/v1/stages/st2"),
                                reply(200, mapJson.value(QStringLiteral("stages")).toArray().at(1).toObject()));
        // Without the preference the guide is due, as on a first visit; a value left by an earlier
        // test would keep it away and make the first half of this test pass for nothing.
        Preferences::remove(ChooseStepController::guidesPreferenceKey);
        _fx->navigator->toNamed(RouteName::chooseStepTechMapPage, _fx->arguments(QStringLiteral("m1")).toMap());
        auto *editor = ControllerRegistry::instance().find<ChooseStepController>();
        QVERIFY(_fx->waitFor([editor] { return editor->techmap.value().has_value(); }));
        widget_helpers::settle();
        const TechmapModel map = TechmapModel::fromJson(mapJson);
        ItemEditorSheets::openStageEditor(map.stages->at(1), map, false);
        widget_helpers::settle();
        QLineEdit *typed = _fx->host.findChild<ChangeStepForm *>()->limitField(QStringLiteral("vpd"), true);
        QVERIFY(typed);
        _fx->host.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&_fx->host));
        typed->setFocus();
        QTest::keyClicks(typed, QStringLiteral("5"));
        // Looks the bubble up afresh at each call, because it may not exist yet. Missing and
        // hidden both count as not shown.
        const auto guideShown = [this] {
            const QWidget *bubble = _fx->host.findChild<QWidget *>(QStringLiteral("guideHintBubble"));
            return bubble && bubble->isVisible();
        };
        // 1.2 s in steps of 100 ms, settling after each, so that work started by one step can go
        // on in the next. That is longer than the 1 s other tests here allow for an autosave, so
        // the guide has to hold back through the save as well.
        for (int i = 0; i < 12; ++i) {
            _fx->advance(100ms);
            widget_helpers::settle();
        }
        QVERIFY(!guideShown());
        QCOMPARE(_fx->host.focusWidget(), typed); // the window's own focus: it may be inactive meanwhile

        // Closes whatever lies on top, which has to be the stage sheet at this point; a result of
        // false would mean that nothing was closed.
        QVERIFY(_fx->navigator->overlay().closeTopmost());
        widget_helpers::settle();
        // Up to half a second for the guide to come, ending as soon as it is there.
        for (int i = 0; i < 5 && !guideShown(); ++i) {
            _fx->advance(100ms);
            widget_helpers::settle();
        }
        Preferences::remove(ChooseStepController::guidesPreferenceKey);
        QVERIFY(guideShown());
    }

    // Odd numbers pasted over a stage limit (0.8) and over the yield's lower value (4.0): what
    // would be cut to another number is refused, the field and the editor keeping the old value;
    // a decimal comma is the point.
    void pastedNumberIsRefusedOrRead_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown"); // empty: the field keeps what it had
        // Two fields times five texts make ten rows, named like "limit: 1e309". Both editors are
        // held to the same reading of numbers.
        for (const QString &field : {QStringLiteral("limit"), QStringLiteral("yield")}) {
            const QByteArray tag = field.toUtf8() + ": ";
            // 1e309 is above the largest double, about 1.8e308, so it can't be held as a finite
            // number.
            QTest::newRow(tag + "1e309") << field << "1e309" << "";
            QTest::newRow(tag + "NaN") << field << "NaN" << "";
            QTest::newRow(tag + "-0") << field << "-0" << "";
            // Typed key by key, letters are dropped and the digits stay; pasted as one piece, the
            // whole text is refused, so that "12 kg" does not quietly become 12.
            QTest::newRow(tag + "12 kg") << field << "12 kg" << "";
            QTest::newRow(tag + "1,5") << field << "1,5" << "1.5";
        }
    }

    void pastedNumberIsRefusedOrRead()
    {
        QFETCH(QString, field);
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        start(QSize(1280, 800));
        const TechmapModel map = TechmapModel::fromJson(mapWithLimits());
        QLineEdit *typed = nullptr;
        // Reads the value from the open editor's controller at the moment it is called, so the
        // same closing check serves both editors and sees the state after the paste.
        std::function<QString()> held;
        if (field == u"limit") {
            ItemEditorSheets::openStageEditor(map.stages->at(1), map, false);
            widget_helpers::settle();
            typed = _fx->host.findChild<ChangeStepForm *>()->limitField(QStringLiteral("vpd"), false);
            held = [] { return ControllerRegistry::instance().find<ChangeStepController>()->form().limits.value(QStringLiteral("vpd")).min; };
        } else {
            ItemEditorSheets::openKindSignsEditor(map, false);
            widget_helpers::settle();
            typed = _fx->host.findChild<ChangeKindSignsForm *>()->minField();
            held = [] { return ControllerRegistry::instance().find<ChangeKindSignsPageController>()->minText.value(); };
        }
        QVERIFY(typed);
        const QString before = typed->text();
        // Were the field empty to begin with, a refused paste could not be told from one that
        // emptied the field.
        QVERIFY(!before.isEmpty());
        _fx->host.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&_fx->host));
        typed->setFocus();
        QApplication::clipboard()->setText(pasted);
        // Selecting all first makes the paste an overwrite. Otherwise "1,5" would be put into the
        // old number and the row would test another text.
        QTest::keyClick(typed, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(typed, Qt::Key_V, Qt::ControlModifier);
        // For a refused paste the old text is expected: the limit stays "0.8" and the yield "4.0".
        // For "1,5" both the field and the controller must hold "1.5".
        const QString expected = shown.isEmpty() ? before : shown;
        QCOMPARE(typed->text(), expected);
        QCOMPARE(held(), expected);
    }

    // The lighting tab of the map editor shows the bound section's form. It is made once with
    // the layout: a time typed in it keeps its field, focus, caret and text through the
    // autosave and its reply (which changes the section the layouts watch), the same
    // controller shows "saved" for its 2 s, and what was typed during the save follows it.
    void lightingTab_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("wide") << QSize(1280, 800);
        QTest::newRow("narrow") << QSize(500, 800);
    }

    void lightingTab()
    {
        QFETCH(QSize, size);
        start(size);
        // start() set the session before the hooks were installed, so it is set once more with the
        // hooks in place.
        installTechMapHooks(ControllerRegistry::instance());
        _fx->setSession(QStringLiteral("c9"));
        const QJsonObject map = mapWithLimits();
        const QJsonObject sectionJson = techmap_json::section(QStringLiteral("s1"), QStringLiteral("m1"), QStringLiteral("st2"),
                                                              map.value(QStringLiteral("stages")).toArray());
        SectionModel section = SectionModel::fromJson(sectionJson);
        // The section's day runs from 22:00 to 06:00, over midnight, which is why the form is
        // expected to open with its swap box ticked.
        section = section.copyWith({.daytimeInterval = DaytimeInterval{DaytimeIntervalType::flexible, QStringLiteral("22:00"),
                                                                       QStringLiteral("06:00")},
                                    .hasGeneratedTasks = std::nullopt, .stage = std::nullopt, .techmap = std::nullopt});
        _fx->backend.backend.on("GET", mapPath(QStringLiteral("m1")), reply(200, map));
        // Answers with the interval that was sent, as a real save would, and takes 300 ms over it.
        // That delay is the time in which the test types on while the save is running.
        _fx->backend.backend.on("PUT", sectionPath(QStringLiteral("s1")), FakeBackend::Handler([sectionJson](const RecordedRequest &request) {
                                    QJsonObject stored = sectionJson;
                                    stored.insert(QStringLiteral("daytime_interval"), request.json()[QStringLiteral("daytime_interval")]);
                                    return FakeReply::json(200, stored).delayed(std::chrono::milliseconds(300));
                                }));
        _fx->navigator->toNamed(RouteName::chooseStepTechMapPage, _fx->arguments(QStringLiteral("m1"), section).toMap());
        auto *editor = ControllerRegistry::instance().find<ChooseStepController>();
        QVERIFY(_fx->waitFor([editor] { return editor->techmap.value().has_value(); }));
        _fx->advance(300ms);
        widget_helpers::settle();
        // The tab's index is worked out from the list of visible tabs by type, so the test does
        // not break when tabs are added or moved.
        const QList<TechmapTabConfig> tabs = visibleTechmapTabs(true);
        const auto lighting = std::find_if(tabs.cbegin(), tabs.cend(), [](const TechmapTabConfig &tab) {
            return tab.type == TechmapTabType::daytime;
        });
        QVERIFY(lighting != tabs.cend());
        const bool wide = size.width() > 550;
        if (wide) {
            auto *large = _fx->host.findChild<ChooseStepLargeLayout *>();
            QVERIFY(large);
            large->setActiveTab(int(lighting - tabs.cbegin()));
        } else {
            auto *mobile = _fx->host.findChild<ChooseStepMobileLayout *>();
            QVERIFY(mobile);
            mobile->setActiveTab(int(lighting - tabs.cbegin()));
        }
        widget_helpers::settle();
        QTRY_VERIFY(_fx->host.findChild<DayNightBody *>() != nullptr);
        // The body, its field and its controller are held in QPointers: if the form were made
        // again they would turn null, where plain pointers would dangle.
        QPointer<DayNightBody> body = _fx->host.findChild<DayNightBody *>();
        QVERIFY(body->swapBox()->isChecked());
        QCOMPARE(body->fixedField(false)->text(), QStringLiteral("22:00"));
        // In the tab the form has no save button, unlike on its own page; changes go out by
        // autosave.
        QVERIFY(!body->saveButton());
        // The wide and the narrow layout register their controller under different tags, so the
        // lookups below need the tag that fits the width.
        const QString tag = wide ? DayNightPageController::editorWideTag : DayNightPageController::editorNarrowTag;
        QVERIFY(ControllerRegistry::instance().isRegistered<DayNightPageController>(tag));
        QPointer<DayNightPageController> form = ControllerRegistry::instance().find<DayNightPageController>(tag);
        // The form is as tall as its wrapped texts need at its width: the list scrolls, the
        // fields and descriptions are not squeezed into the visible height.
        QVERIFY(body->height() >= body->heightForWidth(body->width()));
        picture(QStringLiteral("lighting-tab-%1x%2").arg(size.width()).arg(size.height()));

        QPointer<QLineEdit> field = body->fixedField(false);
        _fx->host.activateWindow();
        (void)QTest::qWaitForWindowActive(&_fx->host);
        field->setFocus();
        // Selects "22:00" so that the typed time replaces it.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QStringLiteral("21:30"));
        _fx->advance(700ms);
        QVERIFY(_fx->waitFor([&] { return _fx->backend.backend.requestsTo("PUT", sectionPath(QStringLiteral("s1"))).size() == 1; }));
        // Typed while the save runs.
        QTest::keyClick(field, Qt::Key_Backspace);
        // "21:30" loses its last digit and becomes "21:35" while the first request, sent with
        // 21:30, is still waiting for its answer. The answer must not put the old time back.
        QTest::keyClicks(field, QStringLiteral("5"));
        QVERIFY(_fx->waitFor([&] { return form && form->isSavedVisible.value(); }));
        widget_helpers::settle();
        // Both pointers still being set proves the same widgets lived through the reply; the two
        // comparisons below add that no second body or controller took their place.
        QVERIFY2(field && body, "the lighting form was made again");
        QCOMPARE(_fx->host.findChild<DayNightBody *>(), body.data());
        QCOMPARE(ControllerRegistry::instance().find<DayNightPageController>(tag), form.data());
        QVERIFY(field->hasFocus());
        QCOMPARE(field->text(), QStringLiteral("21:35"));
        // Five is the place after the last character of "21:35", where typing left the caret.
        QCOMPARE(field->cursorPosition(), 5);
        _fx->advance(700ms);
        // The second save must come by itself, with no further key pressed, and carry what was
        // typed during the first.
        QVERIFY(_fx->waitFor([&] { return _fx->backend.backend.requestsTo("PUT", sectionPath(QStringLiteral("s1"))).size() == 2; }));
        const QJsonObject sent = _fx->backend.backend.requestsTo("PUT", sectionPath(QStringLiteral("s1"))).at(1).json().toObject();
        QVERIFY(sent.value(QStringLiteral("daytime_interval")).toObject().value(QStringLiteral("raw_start")).toString() == u"21:35"
                || sent.value(QStringLiteral("daytime_interval")).toObject().value(QStringLiteral("raw_end")).toString() == u"21:35");
        // The notice from the first save may still be showing, so it proves nothing alone; the
        // running save has to be over too.
        QVERIFY(_fx->waitFor([&] { return form && form->isSavedVisible.value() && !form->isSaving.value(); }));
        // Brackets the 2 s of the notice: still there after 1.8 s, gone at 2.2 s.
        _fx->advance(1800ms);
        QVERIFY(form->isSavedVisible.value());
        _fx->advance(400ms);
        QVERIFY(!form->isSavedVisible.value());
        QCOMPARE(field->text(), QStringLiteral("21:35"));
        QVERIFY(field->hasFocus());
    }
};

// The test class with its Q_OBJECT stands in a source file, not a header, so moc's output is
// included at the very end, where the class is already declared.
ZELVANE_TEST_MAIN(ItemEditorScreensTest)

} // namespace item_editor_screens_test

#include "item_editor_screens_test.moc"
