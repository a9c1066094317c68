// The air-circulation card on a fake backend under a manual clock: what one edit sends and
// when, the around-the-clock switch with and without its question, the zone-less card, the
// inert controls while saving, and where the selectors open.

#include "backend_fixture.h"
#include "climate_fixture.h"
#include "result_overlays.h"
#include "test_main.h"
#include "../ui_kit/kit_fixture.h"

#include "common/pop_ups/two_button_dialog.h"
#include "common/widgets/buttons/kit_button.h"
#include "common/widgets/checkbox/custom_switch.h"
#include "common/widgets/dropdowns/dropdown_row.h"
#include "common/widgets/dropdowns/wheel_picker.h"
#include "inner_page/climate/application/climate_page_controller.h"
#include "inner_page/climate/presentation/climate_page.h"
#include "inner_page/climate/presentation/widgets/air_selector_field.h"
#include "inner_page/climate/presentation/widgets/climate_air_circulation_card.h"
#include "inner_page/climate/presentation/widgets/climate_controls.h"
#include "inner_page/inner_page_controller.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "localisation/language.h"
#include "platform/controllers/controller_registry.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace air_circulation_card_test {

using namespace climate_fixture;
using namespace std::chrono_literals;

namespace {

// The z1 in this path has to stay equal to the zone id served by start() and passed by
// zoneInputs(). The PUT reply is registered for this path alone and puts() counts it alone, so a
// save under another id would look as if nothing had been sent.
const QString airPath = QStringLiteral("/scada/api/v1/automation-zones/z1/air-circulation");

// With a single attempt a failed request is not repeated, so the number of PUTs a test reads
// stands for saves and not for retries.
RetryOptions oneAttempt()
{
    RetryOptions options;
    options.maxAttempts = 1;
    return options;
}

// The pulse and pause durations differ on purpose of comparison: 10 and 20 minutes would show up
// if a save swapped them. They are filled in for "constant" too, where a save has to carry them
// back unchanged.
QJsonObject airJson(const QString &algorithm, const QJsonArray &slotList)
{
    return {{"algorithm", algorithm}, {"pulse_duration", "00:10:00"}, {"pause_duration", "00:20:00"},
            {"slots", slotList},         {"enabled", true}};
}

QJsonObject slotJson(const char *start, const char *end)
{
    return {{"start_time", start}, {"end_time", end}};
}

// Answers a save with its own body, so the model the server returns is the one just sent. A fixed
// reply would put older values back after an edit.
FakeReply echo(const RecordedRequest &request)
{
    return FakeReply::json(200, request.json().toObject());
}

} // namespace

// A test calls start() for the window, the backend replies and the controllers, then card() with
// zoneInputs() for the widget. Edits come back through onChanged, which counts them and passes
// them to the controller's debounced save; puts() then shows what reached the backend. Time for
// the debounce moves only through _kit->advance(), while the requests themselves are waited for in
// real time with qWaitFor.
class AirCirculationCardTest : public BackendTestCase {
    Q_OBJECT

public:
    AirCirculationCardTest()
        : BackendTestCase(true)
    {
    }

private:
    // Made anew by start() and dropped by cleanup(). It is null until start() has run, which
    // cleanup() has to allow for.
    std::unique_ptr<KitFixture> _kit;
    // Borrowed: the registry owns the controller, so the pointer is good from start() until
    // cleanup() clears the registry.
    ClimatePageController *_climate = nullptr;
    // Counts the onChanged calls made through zoneInputs(), not the saves. Several calls can end
    // in one PUT, and the around-the-clock save reaches the backend with this still at 0.
    int _emitted = 0;

    static ControllerRegistry &registry() { return ControllerRegistry::instance(); }

    // Sets the stage in the order the loading needs: the replies first, then the growing area,
    // then the climate controller. Passing a null air value gives a zone without air-circulation
    // settings.
    void start(QSize window, const QJsonValue &air)
    {
        _kit = std::make_unique<KitFixture>(window);
        _fixture->backend.on("GET", zonesPath,
                             FakeReply::json(200, QJsonArray{zoneJson("z1", "Zone 1", QJsonArray(), air)}));
        _fixture->backend.on("PUT", airPath, echo);
        registry().put(std::make_unique<InnerPageController>());
        auto *inner = registry().put(std::make_unique<InnerGrowingAreaPageController>(oneAttempt()));
        // The area is set before the climate controller exists, because nothing below asks that
        // controller to load: the wait that follows relies on it starting by itself.
        inner->currentGrowingAreaNullable = area();
        _climate = registry().put(std::make_unique<ClimatePageController>(oneAttempt()));
        // zoneInputs() takes entry 0 of the controller's list, so the zones have to be loaded
        // before a test goes on.
        QVERIFY(QTest::qWaitFor([&] { return !_climate->isLoading.value(); }, zelvane_tests::patientWaitMs));
    }

    // Takes a snapshot of the controller's present model and saving state. A card does not follow
    // later changes through it; a test plays the owner by calling this again and passing the
    // result to setInputs(). It needs a loaded zone, since it reads the first entry without a
    // check.
    ClimateAirCirculationCardInputs zoneInputs()
    {
        ClimatePageController *controller = _climate;
        return {.zoneId = QStringLiteral("z1"),
                .model = _climate->airCirculationEntries().at(0).airCirculation,
                .isSaving = _climate->isAirCirculationSaving(QStringLiteral("z1")),
                .onChanged = [this, controller](const AutomationZoneAirCirculationModel &model) {
                    ++_emitted;
                    controller->scheduleAirCirculationAutosave(model, QStringLiteral("z1"));
                }};
    }

    // Places the card at the given point and stretches it to the right edge of the page, with the
    // height it asks for itself. The settle() at the end lets the layout finish, so that taps and
    // position checks meet the final geometry.
    ClimateAirCirculationCard *card(ClimateAirCirculationCardInputs inputs, QPoint at = QPoint(0, 0))
    {
        auto *widget = new ClimateAirCirculationCard(*_climate, std::move(inputs), _kit->page);
        widget->move(at);
        widget->resize(_kit->page->width() - at.x(), widget->sizeHint().height());
        widget->show();
        widget_helpers::settle();
        return widget;
    }

    // Rebuilt content goes later: the lookup lets it go first.
    template<typename T>
    static T *named(QWidget *card, const QString &name)
    {
        // A null receiver carries out the pending deleteLater of all objects. Without it findChild
        // could return the outgoing widget of the same name, and the test would tap or type into
        // something about to vanish.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        T *widget = card->findChild<T *>(name);
        // A miss is logged with its name and handed back as null, so the output names the widget
        // even where the caller goes on to use it.
        if (!widget)
            qWarning() << "no widget" << name;
        return widget;
    }

    // The pending deletions are carried out here as well, otherwise a control that was just
    // removed would still be found and count as present.
    static bool absent(QWidget *card, const QString &name)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !card->findChild<QWidget *>(name);
    }

    // Reads the recorded requests afresh at each call, which lets the qWaitFor conditions see a
    // PUT that arrives while they wait. The list covers the whole test, so a second save is found
    // at size 2 and with last().
    QList<RecordedRequest> puts() const { return _fixture->backend.requestsTo("PUT", airPath); }

    // Searches the host and not the card, because an open menu lies in the overlay. The list is
    // empty while no menu is open, and also when the choice is shown as a wheel.
    QList<DropdownRow *> rows() const { return _kit->host.findChildren<DropdownRow *>(); }

    // The index follows the order of the rows in the open menu. In a slot's mode menu, which has
    // four rows, index 3 is the last one and means around the clock.
    void chooseRow(int index)
    {
        const QList<DropdownRow *> open = rows();
        QVERIFY(index < open.size());
        _kit->tap(open.at(index));
    }

    // Goes through the blank state first and then types key by key, so the card sees an edit for
    // each key: "60" passes through 6 and then 60. With empty keys it only clears the field.
    static void retype(QLineEdit *editor, const QString &keys)
    {
        editor->setFocus();
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, keys);
    }

private slots:
    // The tests compare shown English texts such as "Set both values" and "hours", so the language
    // is installed and the locale fixed before a card is built.
    void initTestCase()
    {
        Language().installInto(Translations::instance());
        Translations::instance().setLocale(QLocale(QStringLiteral("en_US")));
    }

    // Qt Test runs this after each test function, also after a failed or skipped one. The skipped
    // pictures() never reaches start(), hence the check for a kit.
    void cleanup()
    {
        if (_kit) {
            // closeTopmost() reports whether it closed something, so the loop ends once no overlay
            // is left, however many a failed test left open.
            while (_kit->overlay().closeTopmost()) {
            }
            // Lets an immediate save finish its success overlay.
            _kit->advance(3s);
        }
        registry().clear();
        widget_helpers::settle();
        _kit.reset();
        _emitted = 0;
        _fixture.reset();
    }

    void oneCompleteTimeSendsOnePutLater()
    {
        start(QSize(1280, 800), airJson("constant", {slotJson("08:00", "20:00")}));
        auto *widget = card(zoneInputs());
        auto *from = named<QLineEdit>(widget, "airSlot0StartTime");
        QVERIFY(from);

        // Cleared and half typed, the time sends nothing; whole, it goes once, 700 ms later.
        retype(from, "073");
        // The field puts in the colon itself: three typed digits read "07:3", which is not a whole
        // time yet and so is not handed on.
        QCOMPARE(from->text(), QStringLiteral("07:3"));
        QCOMPARE(_emitted, 0);
        QTest::keyClicks(from, "0");
        QCOMPARE(_emitted, 1);
        // The two steps of 699 and 1 ms pin the debounce to exactly 700 ms; one single longer step
        // would also pass with a shorter delay.
        _kit->advance(699ms);
        QCOMPARE(puts().size(), 0);
        _kit->advance(1ms);
        QVERIFY(QTest::qWaitFor([&] { return puts().size() == 1; }, zelvane_tests::patientWaitMs));
        const QJsonObject body = puts().first().json().toObject();
        // The edit touched the start time only, yet the PUT carries the whole setting. The checks
        // down to "enabled" make sure that the untouched parts go along unchanged.
        QCOMPARE(body.value("slots").toArray(), (QJsonArray{slotJson("07:30", "20:00")}));
        QCOMPARE(body.value("algorithm").toString(), QStringLiteral("constant"));
        QCOMPARE(body.value("pulse_duration").toString(), QStringLiteral("00:10:00"));
        QCOMPARE(body.value("pause_duration").toString(), QStringLiteral("00:20:00"));
        QCOMPARE(body.value("enabled").toBool(), true);
    }

    void incompleteSlotShowsItsHintAfterBlur()
    {
        start(QSize(1280, 800), airJson("constant", {slotJson("08:00", "20:00")}));
        auto *widget = card(zoneInputs());
        auto *to = named<QLineEdit>(widget, "airSlot0EndTime");
        auto *hint = named<QLabel>(widget, "airIncompleteHint0");
        retype(to, "");
        // The slot is already incomplete here, but the field still has the focus, and the hint is
        // held back until the user has left it.
        QVERIFY(!hint->isVisibleTo(widget));
        to->clearFocus();
        widget_helpers::settle();
        QVERIFY(hint->isVisibleTo(widget));
        QCOMPARE(hint->text(), QStringLiteral("Set both values"));
        QCOMPARE(_emitted, 0);

        // A half-filled slot keeps its drafts through a new model from the owner.
        ClimateAirCirculationCardInputs other = zoneInputs();
        // The new model differs only in "enabled", so the check that the form is still enabled
        // shows that the model as a whole was put off, not just its slots.
        other.model->enabled = false;
        widget->setInputs(other);
        QCOMPARE(widget->form().slotDrafts.first().end.timeText, QString());
        QCOMPARE(widget->form().enabled, true);
    }

    // Typing keeps its drafts through the owner's echo; once the field is left, the next
    // model is read and 60 minutes come back as 1 hour.
    void focusKeepsDraftsThroughTheEcho()
    {
        start(QSize(1280, 800), airJson("pulse", {slotJson("08:00", "20:00")}));
        auto *widget = card(zoneInputs());
        auto *work = named<QLineEdit>(widget, "airWorkValue");
        QVERIFY(work);
        retype(work, "");
        QCOMPARE(_emitted, 0); // an empty duration is not a zero one
        QTest::keyClicks(work, "0");
        QCOMPARE(_emitted, 0); // nor is a typed 0
        // Clearing the typed 0 sends nothing, then 6 and 60 are two whole durations, which gives
        // the count of 2.
        retype(work, "60");
        QCOMPARE(_emitted, 2);
        widget->setInputs(zoneInputs());
        QCOMPARE(widget->form().work.value, QStringLiteral("60"));
        // The same pointer means the field was not rebuilt; a new one would lose the focus and the
        // cursor in the middle of typing.
        QCOMPARE(named<QLineEdit>(widget, "airWorkValue"), work);

        work->clearFocus();
        // The clock has not been moved since the typing, so the controller's entry already holds
        // the 60 minutes before any PUT. Reading it back turns "01:00:00" into the value 1 with
        // the unit hours.
        widget->setInputs(zoneInputs());
        QCOMPARE(widget->form().work.value, QStringLiteral("1"));
        QCOMPARE(widget->form().work.unit, AirDurationUnit::hours);
        QCOMPARE(named<AirSelectorField>(widget, "airWorkUnit")->label(), QStringLiteral("hours"));
    }

    // 6000 minutes are sent as typed, "100:00:00". A duration of five digits of hours, which
    // a stored text cannot be read back as, stays as typed, its field red-bordered, and nothing
    // is sent for it; a duration the model holds clears the mark and is sent.
    void durationBeyondTheLimitIsMarkedAndNotSent()
    {
        start(QSize(1280, 800), airJson("pulse", {slotJson("08:00", "20:00")}));
        auto *widget = card(zoneInputs());
        auto *work = named<QLineEdit>(widget, "airWorkValue");
        QVERIFY(work);
        retype(work, "6000");
        QCOMPARE(_emitted, 4); // 6, 60, 600 and 6000 minutes
        QVERIFY(!work->property("hasError").toBool());
        // The four edits came without any time between them, so they share one debounce and only
        // the last, 6000 minutes, is sent.
        _kit->advance(700ms);
        QVERIFY(QTest::qWaitFor([&] { return puts().size() == 1; }, zelvane_tests::patientWaitMs));
        QCOMPARE(puts().first().json().toObject().value("pulse_duration").toString(), QStringLiteral("100:00:00"));
        retype(work, "600000");
        // To the 4 earlier edits come 6, 60, 600, 6000 and 60000 minutes, which makes 9. The sixth
        // digit gives 600000 / 60 = 10000 hours and is not handed on.
        QCOMPARE(_emitted, 9); // up to 60000 minutes; 10000 hours are refused
        QCOMPARE(work->text(), QStringLiteral("600000"));
        QVERIFY(work->property("hasError").toBool());
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR"))
            widget_helpers::grabPng(*widget, QStringLiteral("air-circulation-10000-hours-1280x800"));
        // Put in with one call, since typing ten thousand keys would pass through as many edits.
        // The text must neither be cut nor handed on.
        work->selectAll();
        work->insert(QString(10000, u'9'));
        QCOMPARE(work->text().size(), 10000);
        QVERIFY(work->property("hasError").toBool());
        QCOMPARE(_emitted, 9);
        retype(work, "45");
        QVERIFY(!work->property("hasError").toBool());
        // The keys 4 and 5 give two more edits, 4 and 45 minutes: 9 + 2 = 11.
        QCOMPARE(_emitted, 11);
        _kit->advance(700ms);
        QVERIFY(QTest::qWaitFor([&] { return puts().size() == 2; }, zelvane_tests::patientWaitMs));
        // The 60000 minutes were still waiting for their 700 ms when 45 was typed, so the second
        // PUT carries the 45 and the longer value is never sent.
        QCOMPARE(puts().last().json().toObject().value("pulse_duration").toString(), QStringLiteral("00:45:00"));
    }

    // What a time or a duration would be read as another or no value with is refused whole:
    // the field keeps its value and nothing is sent.
    void pastesThatWouldReadOtherwiseAreRefused_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("pasted");
        QTest::newRow("a start time with PM") << "airSlot0StartTime" << "06:30 PM";
        // QChar::isDigit() holds for these digits as well, so a check by it would let them in; the
        // rows here and below keep the fields to the digits 0 to 9.
        QTest::newRow("a start time in Arabic-Indic digits") << "airSlot0StartTime" << "\u0660\u0666:\u0663\u0660";
        QTest::newRow("a duration in Arabic-Indic digits") << "airWorkValue" << "\u0663\u0660";
        QTest::newRow("a duration in full-width digits") << "airWorkValue" << "\uFF13\uFF10";
    }

    void pastesThatWouldReadOtherwiseAreRefused()
    {
        QFETCH(QString, field);
        QFETCH(QString, pasted);
        start(QSize(1280, 800), airJson("pulse", {slotJson("08:00", "20:00")}));
        auto *widget = card(zoneInputs());
        auto *editor = named<QLineEdit>(widget, field);
        QVERIFY(editor);
        const QString before = editor->text();
        editor->setFocus();
        // With the old text selected, the paste would replace it. insert() validates the result
        // before taking it, so after a refusal the former text is still there and not a blank
        // field.
        editor->selectAll();
        editor->insert(pasted);
        QCOMPARE(editor->text(), before);
        // Waits out the debounce, so that a save merely scheduled by the paste would show up in
        // the checks below.
        _kit->advance(700ms);
        QCOMPARE(_emitted, 0);
        QCOMPARE(puts().size(), 0);
    }

    void aroundTheClockAsksFirst_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("confirmed") << true;
        QTest::newRow("cancelled") << false;
    }

    // Choosing the last mode row opens the question, and the form changes only on the confirm
    // button. Cancelling has to leave the slots as they were, with nothing sent later either.
    void aroundTheClockAsksFirst()
    {
        QFETCH(bool, confirm);
        start(QSize(1280, 800), airJson("constant", {slotJson("08:00", "20:00")}));
        auto *widget = card(zoneInputs());
        _kit->tap(named<AirSelectorField>(widget, "airSlot0StartMode"));
        chooseRow(3);
        auto *dialog = _kit->find<TwoButtonDialog>();
        QVERIFY(dialog);
        // The two buttons have different static types, so one of them is cast to give the
        // conditional expression a common type.
        _kit->tap(confirm ? static_cast<QWidget *>(dialog->confirmButton()) : dialog->cancelButton());
        QVERIFY(!_kit->find<TwoButtonDialog>());
        if (!confirm) {
            // One second is more than the 700 ms debounce, so a save scheduled in spite of the
            // cancelling would be caught.
            _kit->advance(1s);
            QCOMPARE(puts().size(), 0);
            QVERIFY(!widget->form().isAroundTheClock());
            return;
        }
        // Saved at once, no debounce; the overlay shows on the page, the dialog gone.
        QVERIFY(widget->form().isAroundTheClock());
        QVERIFY(QTest::qWaitFor([&] { return puts().size() == 1; }, zelvane_tests::patientWaitMs));
        // Around the clock has no field of its own in the request: it is written as the single
        // slot 00:00 to 00:00.
        QCOMPARE(puts().first().json().toObject().value("slots").toArray(), (QJsonArray{slotJson("00:00", "00:00")}));
        QVERIFY(QTest::qWaitFor([&] { return visibleResultOverlays(_kit->host) == 1; }, zelvane_tests::patientWaitMs));
        // This save does not pass through onChanged, which is why the count stays at 0 although
        // one PUT went out.
        QCOMPARE(_emitted, 0);
        QVERIFY(absent(widget, "airAddSlot"));
    }

    void zonelessCardKeepsEditsOnScreen()
    {
        start(QSize(1280, 800), QJsonValue::Null);
        // Empty inputs mean no zone id, no model and no onChanged. The card then starts from the
        // form's default with its one slot, and an edit has no owner to go to.
        auto *widget = card({});
        QCOMPARE(widget->form().toModel().timeSlots.size(), 1);
        _kit->tap(named<AirSelectorField>(widget, "airSlot0EndMode"));
        chooseRow(3);
        // The same choice that opens a question on a card with a zone takes effect at once here.
        QVERIFY(!_kit->find<TwoButtonDialog>());
        QVERIFY(widget->form().isAroundTheClock());
        _kit->advance(1s);
        QCOMPARE(puts().size(), 0);
    }

    // Two slots are needed, because the last remaining one has no delete button to tap. The saving
    // state is forced through the inputs, with no request under way.
    void savingMakesSwitchAddAndDeleteInert()
    {
        start(QSize(1280, 800), airJson("constant", {slotJson("08:00", "12:00"), slotJson("14:00", "20:00")}));
        auto *widget = card(zoneInputs());
        ClimateAirCirculationCardInputs saving = zoneInputs();
        saving.isSaving = true;
        widget->setInputs(saving);
        _kit->tap(named<CustomSwitch>(widget, "airEnabledSwitch"));
        _kit->tap(named<QWidget>(widget, "airAddSlot"));
        _kit->tap(named<QWidget>(widget, "airSlotDelete1"));
        QVERIFY(!_kit->find<TwoButtonDialog>());
        QCOMPARE(widget->form().enabled, true);
        QCOMPARE(widget->form().slotDrafts.size(), 2);
        QCOMPARE(_emitted, 0);
        // The add button shows it is out of use (greyed), not only ignores taps.
        QVERIFY(!named<QWidget>(widget, "airAddSlot")->isEnabled());
        // The greying is a graphics effect on the button, so its presence here and its absence
        // after saving stand for the look, apart from isEnabled().
        QVERIFY(named<QWidget>(widget, "airAddSlot")->graphicsEffect());

        // Once saved, deleting slot 2 asks and removes it.
        widget->setInputs(zoneInputs());
        QVERIFY(named<QWidget>(widget, "airAddSlot")->isEnabled());
        QVERIFY(!named<QWidget>(widget, "airAddSlot")->graphicsEffect());
        _kit->tap(named<QWidget>(widget, "airSlotDelete1"));
        auto *dialog = _kit->find<TwoButtonDialog>();
        QVERIFY(dialog);
        _kit->tap(dialog->confirmButton());
        // Removing slot 2 is one edit and so one onChanged call. One slot is left, and its delete
        // button goes too, so a card cannot be emptied of slots.
        QCOMPARE(widget->form().slotDrafts.size(), 1);
        QCOMPARE(_emitted, 1);
        QVERIFY(absent(widget, "airSlotDelete0"));
    }

    void dropDownOpensWhereThereIsRoom()
    {
        start(QSize(1280, 800), airJson("constant", {slotJson("08:00", "20:00")}));
        // The first pass has room below the field, the second moves the card down until its lower
        // edge meets that of the host, which forces the menu upwards.
        for (const bool nearBottom : {false, true}) {
            auto *widget = card(zoneInputs());
            if (nearBottom)
                widget->move(0, _kit->host.height() - widget->height());
            widget_helpers::settle();
            auto *field = named<AirSelectorField>(widget, "airSlot0StartMode");
            _kit->tap(field);
            QVERIFY(field->isOpen());
            const QList<DropdownRow *> open = rows();
            QCOMPARE(open.size(), 4);
            // The menu reaches 6 pixels beyond its first and last row. Its full height of 156 is
            // therefore 12 pixels of margin and 144 for the four rows, 36 each.
            const int top = open.first()->mapTo(&_kit->host, QPoint(0, 0)).y() - 6;
            const int bottom = open.last()->mapTo(&_kit->host, QPoint(0, open.last()->height())).y() + 6;
            QCOMPARE(bottom - top, 156);
            const int fieldTop = field->mapTo(&_kit->host, QPoint(0, 0)).y();
            if (nearBottom)
                QVERIFY(bottom <= fieldTop);
            else
                QVERIFY(top >= fieldTop + field->height());
            _kit->overlay().closeTopmost();
            widget_helpers::settle();
            QVERIFY(!field->isOpen());
            // The card is removed before the next pass puts another one on the same page.
            delete widget;
        }
    }

    // The rows at 551 and 550 hold the limit from both sides. The compact row shows that the two
    // rules are separate: it has a single column and still opens a drop-down menu at 1280.
    void desktopArrangementByTheWidthAlone_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<bool>("twoColumns");
        QTest::addColumn<bool>("dropDown");
        QTest::newRow("wide and short") << QSize(1280, 480) << false << true << true;
        QTest::newRow("551 wide, low") << QSize(551, 400) << false << true << true;
        QTest::newRow("550 wide") << QSize(550, 800) << false << false << false;
        QTest::newRow("compact, wide") << QSize(1280, 800) << true << false << true;
    }

    // "Wider than 550" is the whole rule for the two columns and the drop-down menus: a short
    // window keeps them.
    void desktopArrangementByTheWidthAlone()
    {
        QFETCH(QSize, window);
        QFETCH(bool, compact);
        QFETCH(bool, twoColumns);
        QFETCH(bool, dropDown);
        start(window, airJson("constant", {slotJson("08:00", "20:00")}));
        ClimateAirCirculationCardInputs inputs = zoneInputs();
        inputs.isCompact = compact;
        auto *widget = card(std::move(inputs));
        QCOMPARE(widget->isWide(), twoColumns);
        auto *field = named<AirSelectorField>(widget, "airAlgorithmField");
        _kit->tap(field);
        QVERIFY(field->isOpen());
        QCOMPARE(!rows().isEmpty(), dropDown);
        // Together with the line above this demands exactly one of the two selectors: rows without
        // a wheel, or a wheel without rows.
        QCOMPARE(_kit->find<WheelPicker>() != nullptr, !dropDown);
        _kit->overlay().closeTopmost();
        widget_helpers::settle();
        delete widget;
    }

    void narrowWheelCountsOnlyWhenConfirmed()
    {
        start(QSize(500, 800), airJson("constant", {slotJson("08:00", "20:00")}));
        auto *widget = card(zoneInputs());
        QVERIFY(!widget->isWide());
        auto *field = named<AirSelectorField>(widget, "airAlgorithmField");
        _kit->tap(field);
        auto *wheel = _kit->find<WheelPicker>();
        QVERIFY(wheel);
        QVERIFY(field->isOpen());
        // Turning the wheel alone must change nothing. It is closed without the button here, and
        // the algorithm stays constant with no edit counted.
        wheel->setSelectedIndex(1);
        _kit->overlay().closeTopmost();
        widget_helpers::settle();
        QVERIFY(!field->isOpen());
        QCOMPARE(widget->form().algorithm, AutomationZoneAirCirculationAlgorithm::constant);
        QCOMPARE(_emitted, 0);

        _kit->tap(field);
        // The first wheel went away with its overlay, so it has to be looked up again after the
        // second tap.
        _kit->find<WheelPicker>()->setSelectedIndex(1);
        _kit->tap(_kit->find<KitButton>());
        QCOMPARE(widget->form().algorithm, AutomationZoneAirCirculationAlgorithm::pulse);
        QCOMPARE(_emitted, 1);
        // The pulse settings appear only once the confirmed choice has reached the form and the
        // card has been rebuilt from it.
        QVERIFY(named<QWidget>(widget, "airPulseSettings"));
    }

    void pictures()
    {
        if (qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR"))
            QSKIP("pictures only with ZELVANE_SCREENSHOT_DIR");
        // Slot 2 is tied to sunrise and sunset, because only such a boundary has the offset field
        // that is opened for the second picture.
        start(QSize(1280, 800), airJson("pulse", {slotJson("08:00", "12:00"), slotJson("sunrise+01:00", "sunset-01:00")}));
        // Resizes the host, builds a card 24 pixels in from the corner and leaves the same margin
        // on the right, hence the 48. The caller gets the card and has to delete it before the
        // next picture, or both would be on the page.
        const auto shoot = [this](QSize size, ClimateAirCirculationCardInputs inputs, const QString &name) {
            _kit->host.resize(size);
            _kit->page->setAutoFillBackground(true);
            auto *widget = card(std::move(inputs), QPoint(24, 24));
            widget->resize(size.width() - 48, widget->sizeHint().height());
            widget_helpers::settle();
            widget_helpers::grabPng(*_kit->page, name);
            return widget;
        };
        auto *wide = shoot(QSize(1280, 800), zoneInputs(), QStringLiteral("air-circulation-1280x800"));
        _kit->tap(named<AirSelectorField>(wide, "airSlot1StartOffset"));
        widget_helpers::grabPng(_kit->host, QStringLiteral("air-circulation-offsets-1280x800"));
        _kit->overlay().closeTopmost();
        delete wide;
        ClimateAirCirculationCardInputs aroundTheClock = zoneInputs();
        // Only the inputs get this model; the controller's zone keeps its two slots, so the last
        // picture can again use zoneInputs().
        aroundTheClock.model = AutomationZoneAirCirculationModel::fromJson(airJson("constant", {slotJson("00:00", "00:00")}));
        delete shoot(QSize(1280, 800), aroundTheClock, QStringLiteral("air-circulation-around-the-clock-1280x800"));
        delete shoot(QSize(500, 800), zoneInputs(), QStringLiteral("air-circulation-500x800"));
    }
};

ZELVANE_TEST_MAIN(AirCirculationCardTest)

} // namespace air_circulation_card_test

#include "air_circulation_card_test.moc"
