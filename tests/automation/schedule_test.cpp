// The schedule of a device and the filling of one slot: defaults, sunrise offsets, saving,
// the sheet that stays open for the next empty slot, the same-time report, deletion, the
// refused sunrise; and the lighting mode page.

#include "automation_window.h"
#include "log_capture.h"
#include "test_main.h"
#include "widget_helpers.h"

#include "add_control_device/device_automatization_settings/device_automatization_hooks.h"
#include "add_control_device/device_automatization_settings/device_automatization_pages.h"
#include "add_control_device/device_automatization_settings/lighting_page_controller.h"
#include "add_control_device/device_automatization_settings/scheduled_based_settings_controller.h"
#include "add_control_device/device_automatization_settings/time_and_duration_selection_controller.h"
#include "add_control_device/device_automatization_settings/time_selection_bottom_sheet.h"
#include "common/connectivity/my_connectivity.h"
#include "common/utils/routes/control_device_arguments.h"
#include "common/utils/routes/route_names.h"
#include "common/pop_ups/two_button_dialog.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "platform/async/launch.h"
#include "platform/async/manual_clock.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QLabel>
#include <QDateTime>
#include <QTimeZone>

namespace schedule_test {

namespace {

using Schedule = ScheduledBasedAutomatizationSettingsPageController;
using TimePage = TimeAndDurationSelectionPageController;
using Slot = Schedule::Slot;

// Picks the type from the text: a time that begins with "sunrise" makes a sunrise entry, any other
// text an exact one, so at("sunrise-01:00") and at("06:00") differ in type as well as in time. The
// third member stays empty.
WateringScheduleItem at(const QString &time, int duration = 10)
{
    return {time.startsWith(QLatin1String("sunrise")) ? WateringAutomatizationType::sunrise : WateringAutomatizationType::schedule,
            time, std::nullopt, duration};
}

// Turns slots into their time texts, with "-" for an empty slot, so one comparison checks order,
// count and gaps together: {06:00, empty} gives {"06:00", "-"}. Types and durations are left out
// and need a check of their own.
QStringList times(const QList<Slot> &entries)
{
    QStringList result;
    for (const Slot &slot : entries)
        result.append(slot ? slot->time : QStringLiteral("-"));
    return result;
}

const ControlDevice valve{.id = "v1", .name = "Drip valve", .kind = "watering"};

} // namespace

// The tests open pages in an AutomationWindow, take the controllers out of ControllerRegistry and
// drive them directly, then compare the slot list, the controller values and the current route.
// Registry, clock, connectivity services and hooks are shared by all tests, so cleanup() puts them
// back after each one.
class ScheduleTest : public QObject {
    Q_OBJECT

    // The schedule page of the valve with the given entries, and the time page above it.
    struct Flow {
        // Owned here, while the two controllers below are only pointed to: they are looked up in
        // the registry and not deleted by Flow.
        AutomationWindow window;
        Schedule *schedule = nullptr;
        TimePage *time = nullptr;
        // Counts the calls of showSheet, so 0 shows that no sheet was asked for at all.
        int sheets = 0;

        // The order matters: the schedule controller can be found only after its page is opened,
        // and the time controller only after editSlot() and a settle have brought up the page
        // above. Tests may use both pointers as soon as the Flow is built.
        explicit Flow(const QList<Slot> &entries, int editing)
        {
            window.open(RouteName::scheduledBasedSettingsPage, ControlDeviceArguments::device(valve));
            schedule = ControllerRegistry::instance().find<Schedule>();
            // Replaces whatever the page began with, and comes before editSlot(), since the
            // editing index counts within these entries.
            schedule->scheduleItems = entries;
            schedule->editSlot(editing);
            widget_helpers::settle();
            time = ControllerRegistry::instance().find<TimePage>();
            // Takes the place of the real bottom sheet: a plain route named "sheet" goes on top,
            // so a test can tell from currentRoute() whether the sheet is still open. The lambda
            // holds this Flow, so it must not be called after the Flow is gone.
            time->showSheet = [this] {
                ++sheets;
                window.navigator.toPage({.name = "sheet", .page = [] { return new QWidget; }, .transition = RouteTransition::None});
            };
        }
    };

private slots:
    // Runs once before the first test, because some checks compare English text, such as the
    // question asked before a deletion.
    void initTestCase() { installEnglish(); }

    // Qt Test calls this after each test function and each data row, failed ones too. A test's
    // ManualClock is a local variable and already destroyed by now, so the pointer to it has to be
    // dropped before anything reads the time again.
    void cleanup()
    {
        ControllerRegistry::instance().clear();
        Clock::setInstance(nullptr);
        MyConnectivity::setServices({});
        DeviceAutomatizationHooks::installed() = {};
        widget_helpers::settle();
    }

    // The rows cover both signs, a part of an hour and zero: -90 minutes is one hour and thirty
    // minutes before, thus "-01:30", and zero is written with a plus sign.
    void sunriseOffsets_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("at sunrise") << 0 << "sunrise+00:00";
        QTest::newRow("an hour and a half before") << -90 << "sunrise-01:30";
        QTest::newRow("twelve hours after") << 720 << "sunrise+12:00";
        QTest::newRow("one hour before") << -60 << "sunrise-01:00";
    }

    // Checks both directions. Formatting gives the whole text, while parsing takes only what
    // follows the word "sunrise": 720 becomes "sunrise+12:00", and "+12:00" becomes 720 again.
    void sunriseOffsets()
    {
        QFETCH(int, minutes);
        QFETCH(QString, text);
        QCOMPARE(TimePage::formatSunriseOffset(minutes), text);
        QCOMPARE(TimePage::parseSunriseOffset(text.mid(QStringLiteral("sunrise").size())), minutes);
        // The field has a wording of its own for zero; other offsets go into a translated sentence
        // as signed text, such as "-01:30".
        const QString field = TimeSelectionBottomSheet::sunriseFieldText(minutes);
        QCOMPARE(field, minutes == 0 ? translate("sunrise_moment")
                                     : translate("sunrise_time_position", {{"time", text.mid(QStringLiteral("sunrise").size())}}));
    }

    // Exact times come first, then the sunrise entries by signed offset: -120, -60, 0 minutes.
    // Comparing the texts as plain strings would give another order, as '+' sorts before '-' and
    // "-01:00" before "-02:00"; the input holds both cases.
    void sunriseSlotsSortByOffset()
    {
        const QList<WateringScheduleItem> sorted =
            WateringScheduleItem::sortScheduleItems({at("sunrise+00:00"), at("21:00"), at("sunrise-01:00"), at("06:00"),
                                                     at("sunrise-02:00")});
        QStringList order;
        for (const WateringScheduleItem &item : sorted)
            order.append(item.time);
        QCOMPARE(order, QStringList({"06:00", "21:00", "sunrise-02:00", "sunrise-01:00", "sunrise+00:00"}));
    }

    void exactTimeDefaultsToTheLastFiveMinutes()
    {
        // The time is built in the system's zone and handed over in UTC, so the page sees 14:07
        // local time whatever zone the machine is set to. Rounded down to five minutes that gives
        // 14:05.
        ManualClock clock(QDateTime(QDate(2026, 5, 4), QTime(14, 7), QTimeZone::systemTimeZone()).toUTC());
        Clock::setInstance(&clock);
        // Declared after the clock and so destroyed before it: the pages do not outlive the clock
        // installed for them.
        Flow flow({std::nullopt}, 0);
        flow.time->setDefaultTime();
        QCOMPARE(flow.time->selectedTime.value(), std::optional<QString>("14:05"));
        // An empty slot gets a time but no duration, which is left for the user to choose.
        QCOMPARE(flow.time->durationMinutes.value(), std::nullopt);
        // A stored entry of the same kind is taken instead.
        flow.schedule->scheduleItems = QList<Slot>{at("sunrise-01:30", 20)};
        // The regime is set first, since the defaults look for a stored entry of that kind. Here
        // the entry "sunrise-01:30" with 20 minutes gives the offset -90 and the duration 20.
        flow.time->regime = WateringAutomatizationType::sunrise;
        flow.time->setDefaultTime();
        QCOMPARE(flow.time->sunriseOffsetMinutes.value(), -90);
        QCOMPARE(flow.time->durationMinutes.value(), std::optional<int>(20));
    }

    // Hour and minute count only in the exact row and the offset only in the sunrise rows; where a
    // column has no meaning it is 0.
    void saves_data()
    {
        QTest::addColumn<bool>("sunrise");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("duration");
        QTest::addColumn<QString>("stored");
        QTest::newRow("exact 07:05, 30 minutes") << false << 7 << 5 << 0 << 30 << "07:05";
        QTest::newRow("an hour before sunrise, 5 minutes") << true << 0 << 0 << -60 << 5 << "sunrise-01:00";
        QTest::newRow("at sunrise") << true << 0 << 0 << 0 << 15 << "sunrise+00:00";
    }

    // Sets both the exact time and the offset whatever the regime, so the stored text also shows
    // that saveSelection() uses only the value of the chosen regime: the second row has the time
    // 00:00 and the offset -60 and stores "sunrise-01:00".
    void saves()
    {
        QFETCH(bool, sunrise);
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(int, offset);
        QFETCH(int, duration);
        QFETCH(QString, stored);
        Flow flow({std::nullopt}, 0);
        flow.time->regime = sunrise ? WateringAutomatizationType::sunrise : WateringAutomatizationType::schedule;
        flow.time->updateExactTime(hour, minute);
        flow.time->updateSunrangeOffset(offset);
        flow.time->updateDuration(duration);
        // Pushed by hand because this test does not go through openBottomSheet(). Saving closes
        // the sheet and the time page, so there has to be a route in the sheet's place.
        flow.window.navigator.toPage({.name = "sheet", .page = [] { return new QWidget; }, .transition = RouteTransition::None});
        flow.time->saveSelection();
        widget_helpers::settle();
        const Slot slot = flow.schedule->scheduleItems.value().first();
        // A slot is an optional and may be empty. QVERIFY leaves the test when it fails, so the
        // lines below read the slot only if it is filled.
        QVERIFY(slot);
        QCOMPARE(slot->type, sunrise ? WateringAutomatizationType::sunrise : WateringAutomatizationType::schedule);
        QCOMPARE(slot->time, stored);
        QCOMPARE(slot->duration, duration);
        // The only slot filled: the sheet and the time page close, back on the schedule.
        QCOMPARE(flow.window.navigator.currentRoute(), RouteName::scheduledBasedSettingsPage);
    }

    // Three entries, the second and third empty: saving the first moves on to the second and
    // keeps the sheet open with the values of a fresh slot.
    void theSheetStaysOpenForTheNextEmptySlot()
    {
        // 09:43 gives a fresh slot the default 09:40, which differs from both the stored 06:00 and
        // the chosen 07:30. The check at the end can thus tell new defaults from values left over
        // from the first slot.
        ManualClock clock(QDateTime(QDate(2026, 5, 4), QTime(9, 43), QTimeZone::systemTimeZone()).toUTC());
        Clock::setInstance(&clock);
        Flow flow({at("06:00"), std::nullopt, std::nullopt}, 0);
        // The opening is launched and not waited for; the settle gives it the turns it needs to
        // reach showSheet.
        launch(flow.time->openBottomSheet(WateringAutomatizationType::schedule), "open");
        widget_helpers::settle();
        QCOMPARE(flow.sheets, 1);
        // A filled slot opens with its own time, not with the one derived from the clock.
        QCOMPARE(flow.time->selectedTime.value(), std::optional<QString>("06:00"));
        // The manual clock stands still until it is told to move, so the short delay before the
        // picker shows is passed here without real waiting.
        clock.advance(std::chrono::milliseconds(100));
        QVERIFY(flow.time->isTimePickerVisible.value());
        flow.time->updateExactTime(7, 30);
        flow.time->hidePickers();
        flow.time->saveSelection();
        widget_helpers::settle();
        // Two empty slots are left, so saving closes nothing: the sheet stays on top, the editing
        // index goes from 0 to 1, and time and duration start afresh.
        QCOMPARE(flow.window.navigator.currentRoute(), QStringLiteral("sheet"));
        QCOMPARE(flow.schedule->editingIndex.value(), std::optional<int>(1));
        QCOMPARE(flow.time->selectedTime.value(), std::optional<QString>("09:40"));
        QCOMPARE(flow.time->durationMinutes.value(), std::nullopt);
        QCOMPARE(times(flow.schedule->scheduleItems.value()), QStringList({"07:30", "-", "-"}));
    }

    // Five minutes come from closing the duration picker with nothing chosen. Closing the time
    // wheel does not set a duration: in theSheet(), "Done" still takes no taps after it.
    void selectOnAnUntouchedDurationGivesFive()
    {
        Flow flow({std::nullopt}, 0);
        flow.time->showDurationPicker();
        // Only one picker is open at a time; showing the duration must leave the time picker
        // closed.
        QVERIFY(flow.time->isDurationPickerVisible.value() && !flow.time->isTimePickerVisible.value());
        flow.time->hidePickers();
        QCOMPARE(flow.time->durationMinutes.value(), std::optional<int>(5));
        QVERIFY(!flow.time->isDurationPickerVisible.value());
        // A duration already chosen stays.
        flow.time->updateDuration(40);
        flow.time->showDurationPicker();
        flow.time->hidePickers();
        QCOMPARE(flow.time->durationMinutes.value(), std::optional<int>(40));
    }

    // The third slot gets the same 08:00 as the first. Saving fills the last gap, so the list is
    // finished and sorted, and the equal times move from indexes 0 and 2 to 1 and 2. The text for
    // the user counts from one, hence "2 and 3".
    void sameStartTimesAreNamedAfterSorting()
    {
        Flow flow({at("08:00"), at("06:00"), std::nullopt}, 2);
        flow.window.navigator.toPage({.name = "sheet", .page = [] { return new QWidget; }, .transition = RouteTransition::None});
        flow.time->updateExactTime(8, 0);
        flow.time->updateDuration(10);
        flow.time->saveSelection();
        widget_helpers::settle();
        QCOMPARE(times(flow.schedule->scheduleItems.value()), QStringList({"06:00", "08:00", "08:00"}));
        QCOMPARE(flow.schedule->getDuplicateIndexes(), QList<int>({1, 2}));
        QCOMPARE(Schedule::positionsText({1, 2}), "2 " + translate("and") + " 3");
        // Back on the schedule, with the same-time dialog over it.
        QCOMPARE(flow.window.navigator.currentRoute(), RouteName::scheduledBasedSettingsPage);
        // The size is what shows the dialog, since currentRoute() still names the page below it:
        // the start route, the schedule page and the dialog make three, with the sheet and the
        // time page gone.
        QCOMPARE(flow.window.navigator.stack().size(), 3);
    }

    // With two entries the valid indexes are 0 and 1. Deleting 2 or -1 must leave the list and its
    // count as they are and must not close the dialog route either.
    void deletionKeepsToTheList()
    {
        Flow flow({at("06:00"), std::nullopt}, 1);
        // The count is held apart from the list, so it has to be set to match the entries put in
        // by Flow. A deletion lowers both.
        flow.schedule->entryCount = 2;
        flow.window.navigator.toPage({.name = "dialog", .page = [] { return new QWidget; }, .transition = RouteTransition::None});
        flow.time->deleteOneSchedule(2);
        flow.time->deleteOneSchedule(-1);
        widget_helpers::settle();
        QCOMPARE(flow.window.navigator.currentRoute(), QStringLiteral("dialog"));
        QCOMPARE(flow.schedule->entryCount.value(), 2);
        // Deleting the one empty slot leaves a full list, which is finished at once.
        flow.time->deleteOneSchedule(1);
        widget_helpers::settle();
        QCOMPARE(times(flow.schedule->scheduleItems.value()), QStringList({"06:00"}));
        QCOMPARE(flow.schedule->entryCount.value(), 1);
        QCOMPARE(flow.window.navigator.currentRoute(), RouteName::scheduledBasedSettingsPage);
    }

    // finishSelection() must neither sort the list nor leave the time page while a slot is empty.
    // The entries stand in the wrong order on purpose: a sort done too early would put 06:00
    // before 08:00 and show up here.
    void aSlotListWithAGapIsNotFinished()
    {
        Flow flow({at("08:00"), std::nullopt, at("06:00")}, 1);
        flow.schedule->finishSelection();
        widget_helpers::settle();
        QCOMPARE(times(flow.schedule->scheduleItems.value()), QStringList({"08:00", "-", "06:00"}));
        QCOMPARE(flow.window.navigator.currentRoute(), RouteName::timeAndDurationSelectionPage);
    }

    void aRefusedSunriseOpensNoSheet()
    {
        // Installed before the sheet is asked for, because the sunrise regime depends on the
        // location service. The empty dialog functions let the refusal run without putting a route
        // or widget on the window.
        MyConnectivity::setServices({.showNoWifiDialog = [] {}, .showNoLocationDialog = [] {},
                                     .isLocationServiceEnabled = [] { return false; }});
        Flow flow({std::nullopt}, 0);
        launch(flow.time->openBottomSheet(WateringAutomatizationType::sunrise), "open");
        widget_helpers::settle();
        QCOMPARE(flow.sheets, 0);
        // The regime is still the exact one, so the refusal comes before the switch to sunrise or
        // takes it back.
        QCOMPARE(flow.time->regime.value(), WateringAutomatizationType::schedule);
    }

    // A device kind is a text, so the number 3 counts as missing: the page logs its message and
    // the window is back at the start route. The same window then opens the page with a proper
    // kind, which shows that the refusal leaves nothing behind.
    void theTimePageNeedsADeviceKind()
    {
        AutomationWindow window;
        // Has to exist before the page is opened, or the message logged on the way would be
        // missed.
        LogCapture log;
        window.open(RouteName::timeAndDurationSelectionPage, {{"deviceType", 3}});
        widget_helpers::settle();
        QCOMPARE(window.navigator.currentRoute(), QStringLiteral("/"));
        QVERIFY(log.contains(TimePage::missingDeviceTypeMessage));
        window.open(RouteName::timeAndDurationSelectionPage, ControlDeviceArguments::kind("watering"));
        QCOMPARE(window.navigator.currentRoute(), RouteName::timeAndDurationSelectionPage);
        // Looks for a child of the page, since the route name alone would not show that its
        // content was built.
        QVERIFY(window.host.findChild<TimeAndDurationSelectionPage *>()->findChild<QWidget *>("exactTimeChoice"));
    }

    // Follows the page from no selection through a pick and a save to the merge of a returned
    // section. The button and the rows are fetched once and kept, so the later checks also show
    // that a pick does not replace them.
    void lightingSavesOnlyWithASelection()
    {
        SectionModel tomatoes;
        tomatoes.id = "s1";
        tomatoes.name = "Tomatoes";
        tomatoes.stage.lightHours = 14;
        SectionModel basil;
        basil.id = "s2";
        basil.name = "Basil";
        // Set before the window opens the page, which takes its sections from this hook. The
        // lambda holds copies, so later changes to the local models do not reach the page.
        DeviceAutomatizationHooks::installed().sections = [tomatoes, basil] { return QList{tomatoes, basil}; };
        DeviceAutomatizationHooks::installed().hourWord = [](int) { return QStringLiteral("hours"); };
        AutomationWindow window;
        window.open(RouteName::lightingPage, ControlDeviceArguments::device({.id = "l1", .name = "Grow lights", .kind = "lighting"}));
        auto *controller = ControllerRegistry::instance().find<LightingPageController>();
        QCOMPARE(controller->deviceName, QStringLiteral("Grow lights"));
        QCOMPARE(controller->sections.value().size(), 2);
        QVERIFY(!controller->selectedSection.value());
        auto *save = window.host.findChild<BlackButton *>("lightingSave");
        QVERIFY(save && !save->takesTaps());
        // The edit control is not just hidden: no row has one until a section is picked, and then
        // there is exactly one.
        QVERIFY(window.host.findChildren<QWidget *>("lightingEdit").isEmpty());
        // A pick changes the rows in place: the row tapped and the other one stay the widgets
        // they were (the pointer keeps its hover on the row it tapped).
        const QPointer<QWidget> tapped = window.host.findChildren<QWidget *>("lightingRow").at(1);
        const QPointer<QWidget> other = window.host.findChildren<QWidget *>("lightingRow").at(0);
        AutomationWindow::tap(tapped);
        QVERIFY(controller->isSelected(basil) && !controller->isSelected(tomatoes));
        QVERIFY(save->takesTaps());
        QCOMPARE(window.host.findChildren<QWidget *>("lightingEdit").size(), 1);
        // A QPointer turns null when its widget is deleted, so this fails if the pick rebuilt the
        // rows.
        QVERIFY(tapped && other);
        // A picked row changes its object name, so a later search for "lightingRow" no longer
        // finds it. That is why both rows are looked up before the tap.
        QCOMPARE(tapped->objectName(), QStringLiteral("lightingRowSelected"));
        // Opened only now, so the line looked for below has to come from the tap on the save
        // button.
        LogCapture log({.allZelvaneLines = true});
        AutomationWindow::tap(save);
        QVERIFY(log.contains("moveForward"));
        QVERIFY(!controller->isSaving.value() && save->takesTaps());
        // No light hours were set for this section; a missing value is shown as 0.
        QCOMPARE(LightingPageController::hoursText(basil), QStringLiteral("0 hours"));
        QCOMPARE(LightingPageController::hoursText(tomatoes), QStringLiteral("14 hours"));

        // What the day/night page returns: a known section replaces its entry, anything else
        // changes nothing.
        SectionModel changed = basil;
        // Keeps the id "s2", by which the entry is found, and changes only the name.
        changed.name = "Basil, long days";
        SectionModel stranger;
        stranger.id = "s9";
        controller->mergeReturned(QVariant::fromValue(stranger));
        controller->mergeReturned(QVariant());
        // Checked before the valid merge, as that one would cover up a wrong change made by the
        // unknown section or the empty QVariant.
        QCOMPARE(controller->sections.value().at(1).name, basil.name);
        controller->mergeReturned(QVariant::fromValue(changed));
        QCOMPARE(controller->sections.value().at(1).name, changed.name);
        QCOMPARE(controller->sections.value().at(0).name, tomatoes.name);
    }

    // The real sheet over the time page: the field texts follow the values, the wheel
    // of the regime opens, and "Done" waits for a duration.
    void theSheet_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 1280;
        QTest::newRow("narrow") << 500;
    }

    // Flow is not used here, as it puts a plain route in the place of the sheet, and this test
    // needs the real TimeSelectionBottomSheet with its fields, wheel and button.
    void theSheet()
    {
        QFETCH(int, width);
        ManualClock clock(QDateTime(QDate(2026, 5, 4), QTime(7, 3), QTimeZone::systemTimeZone()).toUTC());
        Clock::setInstance(&clock);
        AutomationWindow window(QSize(width, 800));
        window.open(RouteName::scheduledBasedSettingsPage, ControlDeviceArguments::device(valve));
        auto *schedule = ControllerRegistry::instance().find<Schedule>();
        // Two adds give two rows further down, so the page starts without any slot and index 1 is
        // the second one added.
        schedule->addEmptySlot();
        widget_helpers::settle();
        // A slot added leaves the rows shown before as they were, the add row too.
        const QPointer<QWidget> firstSlot = window.host.findChild<QWidget *>("scheduleSlot");
        const QPointer<QWidget> addRow = window.host.findChild<QWidget *>("scheduleAddSlot");
        QVERIFY(firstSlot && addRow);
        schedule->addEmptySlot();
        widget_helpers::settle();
        QCOMPARE(window.host.findChildren<QWidget *>("scheduleSlot").size(), 2);
        QVERIFY(firstSlot && addRow);
        // Pictures are taken only when this variable is set. The real waiting stands inside the
        // same branch, so a normal run does not pay for it.
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR"))
        {
            QTest::qWait(600); // the page's slide-in
            widget_helpers::grabPng(window.host, QStringLiteral("schedule-%1x800").arg(width));
        }
        schedule->editSlot(1);
        widget_helpers::settle();
        auto *time = ControllerRegistry::instance().find<TimePage>();
        launch(time->openBottomSheet(WateringAutomatizationType::schedule), "open");
        widget_helpers::settle();
        clock.advance(std::chrono::milliseconds(100));
        widget_helpers::settle();
        auto *sheet = window.host.findChild<TimeSelectionBottomSheet *>();
        QVERIFY(sheet);
        QVERIFY(time->isTimePickerVisible.value());
        const QPointer<QWidget> wheel = sheet->findChild<QWidget *>("sheetWheel");
        QVERIFY(wheel);
        // The clock reads 07:03, rounded down to 07:00 for a slot without an entry.
        QCOMPARE(sheet->fieldTexts().first(), QStringLiteral("07:00"));
        // The sheet is built once: its fields stay the same widgets through every change, and
        // the open wheel through its own turns.
        QList<QPointer<TimeSelectionField>> fields;
        for (TimeSelectionField *field : sheet->findChildren<TimeSelectionField *>())
            fields.append(field);
        QCOMPARE(fields.size(), 2);
        // The first field is the time and the last the duration; opening the sheet opens the wheel
        // of the time by itself.
        QVERIFY(fields[0]->isOpen() && !fields[1]->isOpen());
        time->updateExactTime(6, 45);
        widget_helpers::settle();
        QCOMPARE(sheet->fieldTexts().first(), QStringLiteral("06:45"));
        // Still the wheel found before the change to 06:45: a sheet that rebuilt it for each value
        // would have cleared the pointer.
        QVERIFY(wheel);
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR"))
        {
            QTest::qWait(600); // the page's slide-in and the sheet's rise
            widget_helpers::grabPng(window.host, QStringLiteral("time-sheet-wheel-%1x800").arg(width));
        }
        time->hidePickers();
        widget_helpers::settle();
        auto *done = sheet->findChild<BlackButton *>("sheetDone");
        // The time is set by now, but the duration is not, and that alone keeps the button from
        // taking taps.
        QVERIFY(done && !done->takesTaps());
        time->showDurationPicker();
        time->hidePickers();
        widget_helpers::settle();
        // Looked up again, so the check holds for the button now in the sheet even if the change
        // of state replaced it.
        done = sheet->findChild<BlackButton *>("sheetDone");
        QVERIFY(done && done->takesTaps() && done->isVisible());
        QVERIFY(!sheet->findChild<QWidget *>("sheetWheel"));
        QCOMPARE(sheet->fieldTexts().last(), TimeSelectionBottomSheet::durationFieldText(5, "watering"));
        QCOMPARE(sheet->findChildren<TimeSelectionField *>().size(), 2);
        for (const QPointer<TimeSelectionField> &field : fields)
            QVERIFY(field && !field->isOpen());
    }

    // With a device named by the schedule, the sheet offers the slot's deletion: "Delete time
    // 2 watering?" keeps it or deletes it.
    void theSheetDeletesASlotAfterAsking()
    {
        ManualClock clock(QDateTime(QDate(2026, 5, 4), QTime(7, 3), QTimeZone::systemTimeZone()).toUTC());
        Clock::setInstance(&clock);
        AutomationWindow window;
        window.open(RouteName::scheduledBasedSettingsPage, ControlDeviceArguments::device(valve));
        auto *schedule = ControllerRegistry::instance().find<Schedule>();
        schedule->scheduleItems = QList<Slot>{at("06:00"), std::nullopt, std::nullopt};
        // Set by hand to match the three entries above, since the list and its count are separate
        // values and both are checked at the end.
        schedule->entryCount = 3;
        schedule->editSlot(1);
        widget_helpers::settle();
        auto *time = ControllerRegistry::instance().find<TimePage>();
        QVERIFY(time->canDelete());
        launch(time->openBottomSheet(WateringAutomatizationType::schedule), "open");
        widget_helpers::settle();
        auto *sheet = window.host.findChild<TimeSelectionBottomSheet *>();
        QVERIFY(sheet);
        // Cancel comes first and must leave three slots and the same sheet, from which the second
        // round asks again. Confirm then leaves two. One of these is still empty, so the list is
        // not finished.
        for (const bool confirm : {false, true}) {
            auto *remove = sheet->findChild<RedButton *>("sheetDelete");
            QVERIFY(remove);
            AutomationWindow::tap(remove);
            auto *dialog = window.host.findChild<TwoButtonDialog *>("deleteScheduleDialog");
            QVERIFY(dialog);
            const auto labels = dialog->findChildren<QLabel *>();
            // The index being edited is 1, while the question counts from one and names time 2.
            // The label is searched by its text, so its place in the dialog does not matter.
            QVERIFY(std::any_of(labels.cbegin(), labels.cend(),
                                [](const QLabel *label) { return label->text() == QStringLiteral("Delete time 2 watering?"); }));
            AutomationWindow::tap(confirm ? dialog->confirmButton() : dialog->cancelButton());
            widget_helpers::settle();
            // Waits until the widget itself is gone, or the next round could find the old dialog
            // instead of the new one.
            QTRY_VERIFY(!window.host.findChild<TwoButtonDialog *>("deleteScheduleDialog"));
            QCOMPARE(schedule->scheduleItems.value().size(), confirm ? 2 : 3);
        }
        QCOMPARE(times(schedule->scheduleItems.value()), QStringList({"06:00", "-"}));
        QCOMPARE(schedule->entryCount.value(), 2);
    }

    // The hours of a row carry an info icon whose tap shows where the norm comes from; a tap
    // beside the note closes it.
    void theLightingNormNoteOpensAndCloses()
    {
        SectionModel tomatoes;
        tomatoes.id = "s1";
        tomatoes.name = "Tomatoes";
        DeviceAutomatizationHooks::installed().sections = [tomatoes] { return QList{tomatoes}; };
        DeviceAutomatizationHooks::installed().hourWord = [](int) { return QStringLiteral("hours"); };
        AutomationWindow window;
        window.open(RouteName::lightingPage, ControlDeviceArguments::device({.id = "l1", .name = "Grow lights", .kind = "lighting"}));
        auto *icon = window.host.findChild<QWidget *>("hoursInfoIcon");
        QVERIFY(icon);
        QCOMPARE(icon->size(), QSize(14, 14));
        AutomationWindow::tap(icon);
        auto *note = window.host.findChild<NormPopover *>();
        QVERIFY(note && note->isVisible());
        QCOMPARE(note->text(), translate("settings_lighting_mode_norm_description"));
        QCOMPARE(note->width(), 220);
        // The icon and the note have different parents, so both positions are mapped to the window
        // before they are compared. The note has to begin at or below the lower edge of the icon.
        QVERIFY(note->mapTo(&window.host, QPoint()).y() >= icon->mapTo(&window.host, QPoint()).y() + icon->height());
        // A point in the corner, away from the note, finds the widget that lies over the page and
        // takes the taps beside the note.
        QWidget *barrier = window.host.childAt(QPoint(2, 2));
        QVERIFY(barrier && barrier != note);
        // mouseClick() expects a position within the widget it is given, so the window's point is
        // mapped into the barrier.
        QTest::mouseClick(barrier, Qt::LeftButton, {}, barrier->mapFrom(&window.host, QPoint(2, 2)));
        widget_helpers::settle();
        QTRY_VERIFY(!window.host.findChild<NormPopover *>());
    }

    void theLightingPagePicture_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 1280;
        QTest::newRow("narrow") << 500;
    }

    // Compares nothing: it only produces two pictures for each width, one with a row picked and
    // one with the note open. Without the folder variable it is reported as skipped.
    void theLightingPagePicture()
    {
        QFETCH(int, width);
        if (qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR"))
            QSKIP("pictures only");
        QList<SectionModel> sections;
        for (const auto &[id, name, hours] : {std::tuple{"s1", "Tomatoes", 14}, std::tuple{"s2", "Cucumbers", 16},
                                              std::tuple{"s3", "Basil", 0}}) {
            SectionModel section;
            section.id = id;
            section.name = name;
            // Zero leaves the hours unset instead of storing a 0, so the third row shows how a
            // section without a norm looks.
            if (hours)
                section.stage.lightHours = hours;
            sections.append(section);
        }
        DeviceAutomatizationHooks::installed().sections = [sections] { return sections; };
        DeviceAutomatizationHooks::installed().hourWord = [](int) { return translate("hours_plural_form_2"); };
        AutomationWindow window(QSize(width, 800));
        window.open(RouteName::lightingPage, ControlDeviceArguments::device({.id = "l1", .name = "Grow lights", .kind = "lighting"}));
        QTest::qWait(600); // the page's slide-in
        AutomationWindow::tap(window.host.findChildren<QWidget *>("lightingRow").at(0));
        widget_helpers::grabPng(window.host, QStringLiteral("lighting-%1x800").arg(width));
        AutomationWindow::tap(window.host.findChildren<QWidget *>("hoursInfoIcon").at(0));
        QTest::qWait(300); // the note fades in
        widget_helpers::grabPng(window.host, QStringLiteral("lighting-norm-note-%1x800").arg(width));
    }
};

// The test class is declared in a .cpp file with Q_OBJECT, so the moc include at the end has to
// stay: it holds the code by which Qt finds and calls the test slots.
ZELVANE_TEST_MAIN(ScheduleTest)

} // namespace schedule_test

#include "schedule_test.moc"
