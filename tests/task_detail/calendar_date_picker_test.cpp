// The schedule date picker: toggling days, change detection, the executor offered for new
// days and its dialog, the markers and month titles the calendar paints, and confirming on
// the route and in the sheet (with an open editor or detail) against a backend on 127.0.0.1.

#include "../day_tasks/day_tasks_fixture.h"
#include "test_main.h"

#include "common/widgets/buttons/labelled_buttons.h"
#include "inner_page/page/tasks_for_employee/calendar_date_picker/calendar_date_picker_page_controller.h"
#include "inner_page/page/tasks_for_employee/add_task/application/add_task_page_controller.h"
#include "inner_page/page/tasks_for_employee/application/last_selected_executor_cache_repository.h"
#include "inner_page/page/tasks_for_employee/application/localized_month_name.h"
#include "inner_page/page/tasks_for_employee/calendar_date_picker/month_calendar.h"
#include "inner_page/page/tasks_for_employee/task_detail/task_detail_page_controller.h"

#include <QDir>
#include <QStandardPaths>

namespace calendar_date_picker_test {

using namespace std::chrono_literals;

namespace {

// The fixture's area clock stands at Monday 2024-05-06 10:00.
const DateTime now = DateTime::wallClock(2024, 5, 6, 10);

// A deadline at the last second of a day in May 2024. An empty assignee leaves assigneeId unset
// rather than empty, and a closed entry is closed at noon of its own day.
TaskDeadline due(int day, const QString &assignee = {}, bool closed = false)
{
    TaskDeadline entry;
    entry.deadline = DateTime::wallClock(2024, 5, day, 23, 59, 59);
    if (!assignee.isEmpty())
        entry.assigneeId = assignee;
    if (closed)
        entry.closedAt = DateTime::wallClock(2024, 5, day, 12);
    return entry;
}

// One line per entry in schedule order, so a comparison checks order, state and assignee together:
// due(7, "u2", true) reads "07 23:59:59 closed u2", and an entry without assignee ends in "-".
// Each entry must have a deadline, as it is dereferenced unchecked. The month is not shown, so the
// rows stay within one month.
QStringList describe(const QList<TaskDeadline> &schedule)
{
    QStringList list;
    for (const TaskDeadline &entry : schedule)
        list.append(entry.deadline->format(QStringLiteral("dd HH:mm:ss")) + (entry.closedAt ? " closed" : " open") + " "
                    + entry.assigneeId.value_or("-"));
    return list;
}

// An empty name leaves the field unset, so that a person without a name differs from one whose
// name is empty.
Me person(const QString &id, const QString &name = {})
{
    Me me;
    me.id = id;
    me.email = id + "@farm.test";
    if (!name.isEmpty())
        me.name = name;
    return me;
}

// Staff as the rules receive it, built directly without a backend; staffItem is the JSON
// counterpart for tests that load the staff.
CompanyBase staffOf(const QList<Me> &people)
{
    CompanyBase company;
    company.id = QStringLiteral("c1");
    for (const Me &me : people)
        company.roles.append(RoleCompanyEntry{.type = {}, .user = me, .profile = {}});
    return company;
}

QJsonObject staffItem(const QString &id, const QString &name)
{
    return {{"user", QJsonObject{{"id", id}, {"email", id + "@farm.test"}, {"name", name}}}, {"role", "employee"}};
}

// Keeps the order of the list and gives an empty string for a person without a name, so the sizes
// stay equal.
QStringList namesOf(const QList<Me> &people)
{
    QStringList names;
    for (const Me &me : people)
        names.append(me.name.value_or(QString()));
    return names;
}

// The backend's answer to a successful save: the task with 2024-05-07, the day the saving tests
// pick.
QJsonObject savedTask(const QString &id)
{
    return journal_records::taskJson(id, {}, {}, {{"2024-05-07"}});
}

} // namespace

// Every test gets a fresh fixture with its own backend, registry and navigator. Pickers, editors
// and details are put into that registry, which owns them, and the tests keep plain pointers that
// are valid only until the controller is removed.
class CalendarDatePickerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DayTasksFixture> _f;

    // Opens the picker in one of its two forms. A sheet picker gets its task through the
    // constructor and pushes no route, so saveOnConfirm has no effect on it; a route picker gets
    // no task and finds it in the route's arguments.
    CalendarDatePickerPageController *openPicker(const TaskCreate &task, bool sideSheet, bool saveOnConfirm)
    {
        // With a single attempt a failed request is not repeated, so one confirm answered with 500
        // counts as exactly one PUT.
        RetryOptions once;
        once.maxAttempts = 1;
        if (sideSheet)
            return _f->registry().put(std::make_unique<CalendarDatePickerPageController>(task, true, once));
        // A route picker reads its task from the route it sits on.
        QVariantMap arguments{{QStringLiteral("taskCreate"), QVariant::fromValue(task)}};
        // The argument is left out altogether when no saving is asked, instead of being passed as
        // false.
        if (saveOnConfirm)
            arguments.insert(QStringLiteral("saveOnConfirmForMobile"), true);
        (void)_f->navigator.toPage({.name = QStringLiteral("/calendarDatePickerPage"), .page = [] { return new QWidget; },
                                             .transition = RouteTransition::None},
                                            arguments);
        // Comes after toPage, because the controller reads the arguments of the route that is
        // current.
        return _f->registry().put(std::make_unique<CalendarDatePickerPageController>(std::nullopt, false, once));
    }

    // Goes by the route name alone, so it says nothing about a sheet picker, for which openPicker
    // pushes no route.
    bool pickerOpen() const { return _f->navigator.currentRoute() == QStringLiteral("/calendarDatePickerPage"); }

    // Counts the PUT requests for exactly this task since the fixture was made, failed ones
    // included, as a request is recorded whatever its answer.
    int puts(const QString &id) const
    {
        int n = 0;
        for (const RecordedRequest &request : _f->backend.backend.requests())
            n += request.method == "PUT" && request.path == "/farm/api/v1/tasks/" + id ? 1 : 0;
        return n;
    }

private slots:
    void init() { _f = std::make_unique<DayTasksFixture>(); }
    void cleanup()
    {
        // A confirm that closed the route has already taken the picker's controller with it, and
        // many tests open none, hence the check before each removal.
        if (_f->registry().isRegistered<CalendarDatePickerPageController>())
            _f->registry().remove<CalendarDatePickerPageController>({}, Removal::Forced);
        if (_f->registry().isRegistered<TaskDetailPageController>())
            _f->registry().remove<TaskDetailPageController>({}, Removal::Forced);
        if (_f->registry().isRegistered<AddTaskPageController>())
            _f->registry().remove<AddTaskPageController>({}, Removal::Forced);
        // Last, because the controllers above live in the fixture's registry.
        _f.reset();
    }

    // The clock stands at 6 May 10:00 and new days go to u1. Day 6 ends at 23:59:59, still ahead,
    // so it is added open; day 5 has passed and is added closed.
    void toggle_data()
    {
        QTest::addColumn<QList<TaskDeadline>>("schedule");
        QTest::addColumn<QList<int>>("taps");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("today is added open at its end") << QList<TaskDeadline>{} << QList<int>{6} << QStringList{"06 23:59:59 open u1"};
        QTest::newRow("yesterday is added closed") << QList<TaskDeadline>{} << QList<int>{5} << QStringList{"05 23:59:59 closed u1"};
        QTest::newRow("on and off leaves nothing") << QList<TaskDeadline>{} << QList<int>{9, 9} << QStringList{};
        QTest::newRow("a day with a deadline loses it, whoever has it")
            << QList<TaskDeadline>{due(7, "u2", true)} << QList<int>{7} << QStringList{};
        QTest::newRow("the first of two entries on a day goes")
            << QList<TaskDeadline>{due(8, "u2"), due(8, "u3")} << QList<int>{8} << QStringList{"08 23:59:59 open u3"};
        // Day 10 had no assignee and keeps "-": a toggle gives u1 only to the days it adds, here
        // 12 and then 7, and puts each in date order.
        QTest::newRow("the schedule stays in order")
            << QList<TaskDeadline>{due(10)} << QList<int>{12, 7} << QStringList{"07 23:59:59 open u1", "10 23:59:59 open -", "12 23:59:59 open u1"};
    }
    void toggle()
    {
        QFETCH(QList<TaskDeadline>, schedule);
        QFETCH(QList<int>, taps);
        QFETCH(QStringList, expected);
        // Each tap works on the result of the one before, which is how the second tap on day 9
        // finds the entry that the first one added.
        for (const int day : taps)
            schedule = CalendarPickerRules::toggle(schedule, QDate(2024, 5, day), QStringLiteral("u1"), now);
        QCOMPARE(describe(schedule), expected);
    }

    // Changes go by position: a toggle back to the start is no change, a schedule received out
    // of order counts as changed once sorted.
    void changeDetection()
    {
        // Day 8 is added between 7 and 9 and taken out again, which leaves 7, 9 as at the start.
        const QList<TaskDeadline> ordered{due(7), due(9)};
        QList<TaskDeadline> back = CalendarPickerRules::toggle(ordered, QDate(2024, 5, 8), {}, now);
        back = CalendarPickerRules::toggle(back, QDate(2024, 5, 8), {}, now);
        QVERIFY(!CalendarPickerRules::hasChanges(back, ordered));
        // The same two toggles turn 9, 7 into 7, 9. The days are the same, but the first position
        // now holds 7 where the original has 9.
        const QList<TaskDeadline> unordered{due(9), due(7)};
        QList<TaskDeadline> sorted = CalendarPickerRules::toggle(unordered, QDate(2024, 5, 8), {}, now);
        sorted = CalendarPickerRules::toggle(sorted, QDate(2024, 5, 8), {}, now);
        QVERIFY(CalendarPickerRules::hasChanges(sorted, unordered));
        // The day is equal and only the assignee differs, which is a change too.
        QVERIFY(CalendarPickerRules::hasChanges({due(7, "u2")}, {due(7, "u3")}));
    }

    // The order of preference is the remembered executor, then the primary assignee, then the
    // current user. The names tell which record was taken: "Rita (staff)" is the staff's copy of
    // u2, "Rita" the remembered one. As u3 is on the staff in every row, the first two rows also
    // show that a remembered executor wins over a primary assignee who could be found.
    void executorResolution_data()
    {
        QTest::addColumn<bool>("rememberedOnStaff");
        QTest::addColumn<bool>("hasRemembered");
        QTest::addColumn<QString>("primary");
        QTest::addColumn<QString>("expected");
        QTest::newRow("remembered, from the staff") << true << true << "u3" << "Rita (staff)";
        QTest::newRow("remembered, not on the staff") << false << true << "u3" << "Rita";
        QTest::newRow("primary assignee on the staff") << false << false << "u3" << "Uma (staff)";
        QTest::newRow("primary assignee unknown") << false << false << "u9" << "Me";
    }
    void executorResolution()
    {
        QFETCH(bool, rememberedOnStaff);
        QFETCH(bool, hasRemembered);
        QFETCH(QString, primary);
        QFETCH(QString, expected);
        QList<Me> staff{person("u3", "Uma (staff)")};
        if (rememberedOnStaff)
            staff.append(person("u2", "Rita (staff)"));
        const std::optional<Me> remembered = hasRemembered ? std::optional(person("u2", "Rita")) : std::nullopt;
        const Me chosen = CalendarPickerRules::resolveExecutor(staffOf(staff), remembered, primary, person("me-1", "Me"));
        QCOMPARE(chosen.name.value_or(QString()), expected);
    }

    // The dot and the colour are separate answers: a day closed ahead of time shows no dot, yet
    // its state colour is still the closed one.
    void markerDots_data()
    {
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("beforeNow");
        QTest::addColumn<bool>("dot");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("closed in the past") << true << true << true << MonthCalendarRules::closedColour;
        QTest::newRow("closed ahead of its day") << true << false << false << MonthCalendarRules::closedColour;
        QTest::newRow("open and overdue") << false << true << true << MonthCalendarRules::overdueColour;
        QTest::newRow("open, today or later") << false << false << true << MonthCalendarRules::openColour;
    }
    void markerDots()
    {
        QFETCH(bool, closed);
        QFETCH(bool, beforeNow);
        QFETCH(bool, dot);
        QFETCH(QColor, colour);
        QCOMPARE(MonthCalendarRules::showsDot(closed, beforeNow), dot);
        QCOMPARE(MonthCalendarRules::stateColour(closed, beforeNow), colour);
    }

    // A month that starts on a Sunday takes the short name; January carries its year.
    void monthTitles()
    {
        // Columns count from Monday as 0, so Sunday 1 September 2024 falls in column 6.
        QCOMPARE(MonthCalendarRules::firstColumn(QDate(2024, 9, 1)), 6);
        QCOMPARE(MonthCalendarRules::monthTitle(QDate(2024, 9, 1)), LocalizedMonthName::getLocalizedMonthName(9, true));
        QCOMPARE(MonthCalendarRules::monthTitle(QDate(2024, 5, 1)), LocalizedMonthName::getLocalizedMonthName(5));
        // 1 January 2025 is a Wednesday, so the full name is used and only the year is added.
        QCOMPARE(MonthCalendarRules::monthTitle(QDate(2025, 1, 1)), LocalizedMonthName::getLocalizedMonthName(1) + " 2025");
        QCOMPARE(MonthCalendarRules::titleX(0, 700, 60), 20.0);
        QCOMPARE(MonthCalendarRules::titleX(3, 700, 60), 310.0);
        QCOMPARE(MonthCalendarRules::titleX(6, 700, 60), 620.0);
        // 700 - 120 - 8 gives 572. The title of width 60 in the same column has its limit at 632,
        // so it stays at 620.
        QCOMPARE(MonthCalendarRules::titleX(6, 700, 120), 572.0); // clamped to the width less the text and 8
    }

    // Each opening of the executor dialog reloads the staff (the loader shows until it
    // arrives); a tap chooses at once and cancelling keeps it; the search stays from one
    // opening to the next.
    void executorDialog()
    {
        // The delay of 150 ms keeps the load running long enough for the test to see the loading
        // flag right after the dialog opens.
        const QString staffPath = QStringLiteral("/auth/api/v1/companies/c1/staff");
        _f->backend.backend.on("GET", staffPath,
                               reply(200, QJsonObject{{"items", QJsonArray{staffItem("u2", "Rita"), staffItem("u3", "Uma")}}})
                                   .delayed(150ms));
        auto *picker = openPicker(Task::fromJson(journal_records::taskJson("t1")).toCreateObject(), true, false);
        QTRY_VERIFY(picker->isInitialized.value());
        // Opening the picker loads the staff once by itself; the two dialog openings below bring
        // the count to 2 and then 3.
        QCOMPARE(_f->requestsTo(staffPath).size(), 1);
        // Searches again on each call, so it gives null once the dialog is gone and never a
        // pointer to a deleted one.
        const auto dialog = [this] { return _f->host.findChild<QWidget *>(QStringLiteral("SelectExecutorDialog")); };

        picker->showMembersDialog();
        QVERIFY(picker->executorPicker.isFetchCompanyLoading.value());
        picker->showMembersDialog(); // open already: no second dialog, no second load
        QTRY_VERIFY(!picker->executorPicker.isFetchCompanyLoading.value());
        QCOMPARE(_f->requestsTo(staffPath).size(), 2);
        QCOMPARE(_f->host.findChildren<QWidget *>(QStringLiteral("SelectExecutorDialog")).size(), 1);
        // Lower-case "rit" finds "Rita" and leaves out "Uma", so the search ignores case.
        picker->executorPicker.executorSearchController.setText(QStringLiteral("rit"));
        const QList<Me> found = picker->executorPicker.executorCandidates();
        QCOMPARE(namesOf(found), QStringList{"Rita"});
        picker->selectExecutor(found.first());
        QCOMPARE(picker->selectedExecutor.value()->id, QStringLiteral("u2"));

        auto *cancel = dialog()->findChild<WhiteButton *>();
        QVERIFY(cancel);
        QTest::mouseClick(cancel, Qt::LeftButton, {}, cancel->rect().center());
        // The dialog may outlive the click for a moment, so its end is waited for.
        QTRY_VERIFY(!dialog());
        QCOMPARE(picker->selectedExecutor.value()->id, QStringLiteral("u2"));

        picker->showMembersDialog();
        QVERIFY(dialog());
        // The text typed in the first opening is still there, and it filters the newly loaded
        // staff as well: Uma is in the answer but not among the candidates.
        QCOMPARE(picker->executorPicker.executorSearchText.value(), QStringLiteral("rit"));
        QTRY_VERIFY(!picker->executorPicker.isFetchCompanyLoading.value());
        QCOMPARE(_f->requestsTo(staffPath).size(), 3);
        QCOMPARE(namesOf(picker->executorPicker.executorCandidates()), QStringList{"Rita"});
        picker->chooseExecutor();
        QTRY_VERIFY(!dialog());
    }

    // Closing with changes saves exactly as Done does; the route hands the saved task back.
    void closeWithChangesSavesLikeDone()
    {
        _f->backend.backend.on("PUT", "/farm/api/v1/tasks/t1", reply(200, savedTask("t1")));
        TaskCreate task = Task::fromJson(journal_records::taskJson("t1")).toCreateObject();
        auto *picker = openPicker(task, false, true);
        picker->toggleDate(QDate(2024, 5, 7));
        QVERIFY(picker->hasScheduleChanges());
        Running closing(picker->closeCalendar());
        QVERIFY(closing.wait());
        QCOMPARE(puts("t1"), 1);
        QVERIFY(!pickerOpen());
        // The result box outlives the picker: its route is already closed when the box is counted.
        QTRY_COMPARE(_f->resultOverlays(), 1);
    }

    // The executor is remembered on every confirm; a storage that refuses the write leaves
    // the confirm to go on (the days are saved and the picker closes).
    void confirmGoesOnWhenTheExecutorCannotBeRemembered()
    {
        // Opens the store where it is now, then takes its folder away.
        LastSelectedExecutorCacheRepository &remembered = LastSelectedExecutorCacheRepository::instance();
        // The outcome of this write does not matter; it only has to leave the store opened before
        // its folder is removed.
        try {
            runTask(remembered.saveForCompany(QStringLiteral("c0"), person("u0")));
        } catch (const std::exception &) {
            // opened already where it can no longer write
        }
        QVERIFY(QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively());
        _f->backend.backend.on("PUT", "/farm/api/v1/tasks/t1", reply(200, savedTask("t1")));
        auto *picker = openPicker(Task::fromJson(journal_records::taskJson("t1")).toCreateObject(), false, true);
        // Set directly, without the dialog, so that the confirm has an executor to remember and
        // runs into the missing folder.
        picker->selectedExecutor = person("u2", "Rita");
        picker->toggleDate(QDate(2024, 5, 7));
        Running confirming(picker->confirmDates());
        QVERIFY(confirming.wait());
        QCOMPARE(puts("t1"), 1);
        QVERIFY(!pickerOpen()); // the route is gone, and its controller with it
    }

    // A failed route save keeps the picker open with its days; from the editor (no saving
    // asked) a confirm never calls the backend.
    void routeConfirm_data()
    {
        // The status of the second row is never sent, since no PUT is expected there; it only
        // scripts an answer in case one came.
        QTest::addColumn<bool>("saveOnConfirm");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("expectedPuts");
        QTest::addColumn<bool>("staysOpen");
        QTest::newRow("failed save stays") << true << 500 << 1 << true;
        QTest::newRow("from the editor") << false << 200 << 0 << false;
    }
    void routeConfirm()
    {
        QFETCH(bool, saveOnConfirm);
        QFETCH(int, status);
        QFETCH(int, expectedPuts);
        QFETCH(bool, staysOpen);
        _f->backend.backend.on("PUT", "/farm/api/v1/tasks/t1", reply(status, status == 200 ? savedTask("t1") : QJsonObject{}));
        TaskCreate task = Task::fromJson(journal_records::taskJson("t1")).toCreateObject();
        auto *picker = openPicker(task, false, saveOnConfirm);
        picker->toggleDate(QDate(2024, 5, 7));
        Running confirming(picker->confirmDates());
        QVERIFY(confirming.wait());
        QCOMPARE(puts("t1"), expectedPuts);
        QCOMPARE(pickerOpen(), staysOpen);
        // The picker may be used only in this case: when the route closes, its controller is
        // destroyed and the pointer dangles.
        if (staysOpen) {
            // The picked day is still in the task, and the picker is no longer confirming, so Done
            // can be pressed again.
            QCOMPARE(picker->task.value().schedule.size(), 1);
            QVERIFY(!picker->isConfirming());
        }
    }

    // Done again after a failed save, with the failure box of the first try still over the
    // picker: the saved days close the picker, not the box.
    void doneAgainUnderTheFailureBoxClosesThePicker()
    {
        // The answers are given in turn: the first confirm gets the 500, the second the 200.
        _f->backend.backend.on("PUT", "/farm/api/v1/tasks/t1", QList<FakeReply>{reply(500, QJsonObject{}), reply(200, savedTask("t1"))});
        auto *picker = openPicker(Task::fromJson(journal_records::taskJson("t1")).toCreateObject(), false, true);
        picker->toggleDate(QDate(2024, 5, 7));
        Running failing(picker->confirmDates());
        QVERIFY(failing.wait());
        // The box must be up before the second confirm starts, or the test would not cover closing
        // the picker underneath it.
        QTRY_COMPARE(_f->resultOverlays(), 1);
        QVERIFY(pickerOpen());
        Running confirming(picker->confirmDates());
        QVERIFY(confirming.wait());
        QCOMPARE(puts("t1"), 2);
        QVERIFY(!pickerOpen());
    }

    // A sheet confirm hands the picked days to an open editor of the same task, so that the
    // editor's next save does not send the older schedule; an editor of another task keeps its own.
    void sheetConfirmRefillsAnOpenEditor_data()
    {
        // The editor starts with 9 May only. The picker for t1 adds 7 May, so an editor of t1 ends
        // with two days and an editor of t2 keeps its one.
        QTest::addColumn<QString>("editedId");
        QTest::addColumn<int>("expectedDays");
        QTest::newRow("same task") << "t1" << 2;
        QTest::newRow("another task") << "t2" << 1;
    }
    void sheetConfirmRefillsAnOpenEditor()
    {
        QFETCH(QString, editedId);
        QFETCH(int, expectedDays);
        _f->backend.backend.on("PUT", "/farm/api/v1/tasks/t1", reply(200, savedTask("t1")));
        const Task edited = Task::fromJson(journal_records::taskJson(editedId, {}, {}, {{"2024-05-09"}}));
        // The registry owns the editor from here on, and cleanup removes it after the test.
        auto *editor = _f->registry().put(std::make_unique<AddTaskPageController>(AddTaskArguments{
            .growingArea = GrowingAreaModel::fromJson(inner_replies::area(QStringLiteral("a1"), QStringLiteral("North"))),
            .taskCreate = edited.toCreateObject(),
            .sideSheet = true}));
        const Task shown = Task::fromJson(journal_records::taskJson("t1", {}, {}, {{"2024-05-09"}}));
        auto *picker = openPicker(shown.toCreateObject(), true, false);
        picker->toggleDate(QDate(2024, 5, 7));
        Running confirming(picker->confirmDatesWeb());
        QVERIFY(confirming.wait());
        QCOMPARE(editor->schedule.value().size(), expectedDays);
    }

    // In the sheet the open detail shows the picked days at once and goes back to what the
    // backend holds when the save fails.
    void sheetFailureRevertsTheDetail()
    {
        // The answer is held back for 600 ms so that the picked days can be seen in the detail
        // before the failure arrives.
        _f->backend.backend.on("PUT", "/farm/api/v1/tasks/t1", reply(500, QJsonObject{}).delayed(600ms));
        const Task shown = Task::fromJson(journal_records::taskJson("t1", {}, {}, {{"2024-05-09"}}));
        auto *detail = _f->registry().put(std::make_unique<TaskDetailPageController>(TaskDetailArguments{.task = shown, .sideSheet = true}));
        auto *picker = openPicker(shown.toCreateObject(), true, false);
        picker->toggleDate(QDate(2024, 5, 7));
        Running confirming(picker->confirmDatesWeb());
        // Checked before waiting for the confirm to end, because by then the detail is back at one
        // day. Two days are 9 May, which it had, and 7 May, just picked.
        QTRY_COMPARE(detail->task.value().schedule.size(), 2);
        QCOMPARE(detail->schedule.value().size(), 2);
        QVERIFY(confirming.wait());
        QCOMPARE(puts("t1"), 1);
        // The detail holds the days in its task and in a schedule of its own, and both must go
        // back to 9 May alone.
        QCOMPARE(detail->task.value().schedule.size(), 1);
        QCOMPARE(detail->schedule.value().size(), 1);
    }
};

// Stands inside the namespace because the macro uses the class by its bare name, which is also the
// name the test executable takes as its first argument.
ZELVANE_TEST_MAIN(CalendarDatePickerTest)

} // namespace calendar_date_picker_test

#include "calendar_date_picker_test.moc"
