// The day list's controller against a backend on 127.0.0.1 with the area's clock fixed:
// check-off with its optimistic state, rollback and one request per deadline at a time, the
// rows of a day under the filters, the day and week moves, and the mirror of the journal.

#include "day_tasks_fixture.h"
#include "test_main.h"

#include "common/database/data_repository.h"
#include "inner_page/page/tasks_for_employee/add_task/application/add_task_page_controller.h"

namespace day_task_controller_test {

using namespace std::chrono_literals;
using namespace journal_records;
using namespace day_records;

namespace {

// The fixed clock stands on this day: a newly opened day list selects it, and it is also the first
// day of its week.
const QDate monday(2024, 5, 6);
const QDate tuesday(2024, 5, 7);

// The deadline as the models keep the backend's text: with milliseconds.
QString schedulePath(const QString &taskId, const QString &time, const QString &action)
{
    // "2024-05-06T09:00:00Z" becomes "2024-05-06T09:00:00.000Z". A time that already has a
    // fraction, or does not end in Z, goes into the path unchanged.
    const QString segment = time.endsWith(u'Z') && !time.contains(u'.') ? time.chopped(1) + ".000Z" : time;
    return "/farm/api/v1/tasks/" + taskId + "/schedule/" + segment + "/" + action;
}

Me person(const QString &id)
{
    Me me;
    me.id = id;
    me.name = "Person " + id;
    return me;
}

// The index is the deadline's position in the task's schedule and must exist there. An unknown
// task id gives false, the same answer as an open deadline, so a negated check does not prove that
// the task is in the list.
bool deadlineClosed(const TaskForDayPageController &day, const QString &taskId, int index = 0)
{
    for (const Task &task : day.tasks.value()) {
        if (task.id == taskId)
            return task.schedule.at(index).closedAt.has_value();
    }
    return false;
}

} // namespace

// Each data row gets its own fixture from init(), and so its own backend and recorded requests;
// only the directory is shared by the whole run.
class DayTaskControllerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DayTasksFixture> _f;
    // Outlives the fixtures: it is made before the first one and dropped after the last.
    std::unique_ptr<TempAppDir> _boxesDir;

    // Gives the last path segment of each PATCH in the order recorded, so a tick reads "close" and
    // an untick "open". Other methods are left out, but the tasks are not told apart.
    QStringList patches() const
    {
        QStringList list;
        for (const RecordedRequest &request : _f->backend.backend.requests()) {
            if (request.method == "PATCH")
                list.append(request.path.section(u'/', -1));
        }
        return list;
    }

private slots:
    // The directory is made before the first call to the repository, which then runs with it in
    // place. The value read is of no interest and is discarded.
    void initTestCase()
    {
        _boxesDir = std::make_unique<TempAppDir>();
        (void)runTask(DataRepository::getLastSelectedTaskExecutor(QStringLiteral("-")));
    }
    void cleanupTestCase() { _boxesDir.reset(); }
    void init() { _f = std::make_unique<DayTasksFixture>(); }
    void cleanup() { _f.reset(); }

    // The only open deadline is ticked: the row and the task close at once, then take the
    // backend's closing time.
    void tickShowsAtOnceThenTakesTheBackendsState()
    {
        const QString time = QStringLiteral("2024-05-06T09:00:00Z");
        _f->backend.backend.on("PATCH", schedulePath("t1", time, "close"),
                               reply(200, dayTaskJson("t1", {{time, "u1", true}})).delayed(300ms));
        auto *day = _f->openDayTasks({dayTask("t1", {{time, "u1"}})});
        const QList<DayTask> rows = day->getFilteredTasksForDate(monday);
        QCOMPARE(rows.size(), 1);
        // Starts the tick without waiting for its end, unlike runTask(). With the reply held back
        // for 300 ms, the checks up to wait() see the state set before the backend answered.
        const Running tick(day->onCheckboxChanged(true, rows.first()));
        // The row was taken before the tick, so a closing time here shows that rows already handed
        // out follow the change.
        QVERIFY(rows.first().closedAt().value().has_value());
        QVERIFY(deadlineClosed(*day, "t1"));
        // The only deadline is closed, so the task closes too, for now with the local time of
        // 10:00. The backend's answer later brings 23:00, which tells the two states apart.
        QCOMPARE(day->tasks.value().first().closedAt, std::optional(DateTime::wallClock(2024, 5, 6, 10)));
        QVERIFY(tick.wait());
        QCOMPARE(patches(), QStringList{"close"});
        QCOMPARE(day->tasks.value().first().schedule.first().closedAt, std::optional(DateTime::wallClock(2024, 5, 6, 23)));
        QVERIFY(day->getFilteredTasksForDate(monday).first().closedAt().value().has_value());
        QCOMPARE(day->runningToggles(), 0);
    }

    // A tick, with or without the journal handing its list back, changes the ticked row where
    // it stands: the day's list is not made again and says which row changed. A change that
    // moves the task (its priority) makes the list again.
    void aTickChangesItsRowInPlace_data()
    {
        QTest::addColumn<bool>("journal");
        QTest::newRow("own list") << false;
        QTest::newRow("the journal's") << true;
    }
    void aTickChangesItsRowInPlace()
    {
        QFETCH(bool, journal);
        const QString time = QStringLiteral("2024-05-06T09:00:00Z");
        _f->backend.backend.on("PATCH", schedulePath("t2", time, "close"), reply(200, dayTaskJson("t2", {{time, "u2", true}})));
        // The priorities high, default and low fix the order of the rows, with the ticked t2 in
        // the middle, so both neighbours can be checked. The second deadline of t3 is on Tuesday
        // and adds no row to Monday.
        const QList<Task> list{dayTask("t1", {{time, "u1"}}, "high"), dayTask("t2", {{time, "u2"}}),
                               dayTask("t3", {{time, "u3"}, {"2024-05-07T09:00:00Z", "u3"}}, "low")};
        TaskForDayPageController *day = nullptr;
        if (journal) {
            // The journal is filled before the day list opens, so the day list starts with the
            // journal's tasks and needs none of its own.
            runTask(_f->openJournal()->applyRefreshedTasksFromServer(list));
            day = _f->openDayTasks();
        } else {
            day = _f->openDayTasks(list);
        }
        // A copy, not a reference: it has to keep the state from before the tick. The later
        // "after" refers to the controller's own rows.
        const TaskForDayPageController::DayRows before = day->dayRows(monday);
        QCOMPARE(rowIds(before.rows), (QStringList{"t1@u1", "t2@u2", "t3@u3"}));
        const quint64 serial = day->rowsSerial();

        runTask(day->onCheckboxChanged(true, before.rows.at(1)));
        const TaskForDayPageController::DayRows &after = day->dayRows(monday);
        // An equal "made" means that the list was changed and not built again. The last part of
        // the test expects it to differ once a task moves.
        QCOMPARE(after.made, before.made);
        QCOMPARE(after.identities, before.identities);
        QVERIFY(after.rows.at(1).closedAt().value().has_value());
        QVERIFY(after.rows.at(0) == before.rows.at(0));
        QVERIFY(after.rows.at(2) == before.rows.at(2));
        QVERIFY(!after.changes.isEmpty());
        // One tick may record several changes, first its own state and then the backend's, so
        // their number is left open. Each must be newer than the serial noted before and point to
        // row 1.
        for (const auto &[changeSerial, index] : after.changes) {
            QVERIFY(changeSerial > serial);
            QCOMPARE(index, 1);
        }
        QVERIFY(deadlineClosed(*day, "t2"));

        // t3 goes from low to high and so passes t2, which gives t1, t3, t2. A new position cannot
        // be shown by changing a row in place.
        Task moved = day->tasks.value().at(2);
        moved.priority = TaskPriority::high;
        day->updateTask(moved);
        QVERIFY(day->dayRows(monday).made != before.made);
        QCOMPARE(rowIds(day->getFilteredTasksForDate(monday)), (QStringList{"t1@u1", "t3@u3", "t2@u2"}));
    }

    // A refused tick goes back with the failure overlay, so the user knows it was not saved.
    void refusalRollsBackWithTheFailureOverlay()
    {
        const QString time = QStringLiteral("2024-05-06T09:00:00Z");
        _f->backend.backend.on("PATCH", schedulePath("t1", time, "close"), reply(500, QJsonObject{}));
        // The second deadline is already closed, so ticking Monday's would close the whole task.
        // The refusal therefore has to undo two things: the deadline's closing time and the
        // task's.
        auto *day = _f->openDayTasks({dayTask("t1", {{time, "u1"}, {"2024-05-08T09:00:00Z", "u1", true}})});
        runTask(day->onCheckboxChanged(true, day->getFilteredTasksForDate(monday).first()));
        QVERIFY(!deadlineClosed(*day, "t1"));
        QVERIFY(!day->tasks.value().first().closedAt);
        QVERIFY(!day->getFilteredTasksForDate(monday).first().closedAt().value());
        QTRY_COMPARE(_f->resultOverlays(), 1);
    }

    // Ticks made while a request runs send nothing until it ends; then one more request only
    // when the backend's state is not the wanted one.
    void oneRequestPerDeadlineAtATime_data()
    {
        QTest::addColumn<QList<bool>>("ticks");
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<bool>("closed");
        // When the close is answered, the backend's state is closed and so is the wanted one: the
        // untick and second tick in between cancel out and nothing more is sent.
        QTest::newRow("tick, untick, tick") << QList<bool>{true, false, true} << QStringList{"close"} << true;
        // Here the answer leaves the deadline closed while the user wants it open, so one "open"
        // follows.
        QTest::newRow("tick, untick") << QList<bool>{true, false} << QStringList{"close", "open"} << false;
    }
    void oneRequestPerDeadlineAtATime()
    {
        QFETCH(QList<bool>, ticks);
        QFETCH(QStringList, requests);
        QFETCH(bool, closed);
        const QString time = QStringLiteral("2024-05-06T09:00:00Z");
        // The 400 ms delay keeps the first request running while the other ticks are made; with a
        // quick answer each tick could send its own request.
        _f->backend.backend.on("PATCH", schedulePath("t1", time, "close"),
                               reply(200, dayTaskJson("t1", {{time, "u1", true}})).delayed(400ms));
        _f->backend.backend.on("PATCH", schedulePath("t1", time, "open"), reply(200, dayTaskJson("t1", {{time, "u1"}})));
        auto *day = _f->openDayTasks({dayTask("t1", {{time, "u1"}})});
        const DayTask row = day->getFilteredTasksForDate(monday).first();
        const Running first(day->onCheckboxChanged(ticks.first(), row));
        for (qsizetype i = 1; i < ticks.size(); ++i) {
            // The row is fetched anew for each tick. What the user sees follows every tick at
            // once, although no request goes out for it yet.
            runTask(day->onCheckboxChanged(ticks.at(i), day->getFilteredTasksForDate(monday).first()));
            QCOMPARE(deadlineClosed(*day, "t1"), ticks.at(i));
        }
        QVERIFY(first.wait());
        // The follow-up request may still be running after the first call has ended, so the
        // requests are compared only when no toggle is left.
        QTRY_COMPARE(day->runningToggles(), 0);
        QCOMPARE(patches(), requests);
        QCOMPARE(deadlineClosed(*day, "t1"), closed);
    }

    // Ticks made while the tick is on its way, and then the day list closed (the window
    // narrowed, the journal left): the backend ends holding the last state the user left,
    // the lists open by then show it, and a refusal that no list shows is told by the overlay.
    void theLastTickGoesAfterTheListClosed_data()
    {
        QTest::addColumn<QList<bool>>("ticks");
        QTest::addColumn<int>("closeStatus");
        QTest::addColumn<QString>("closes");
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<int>("overlays");
        // These texts are more than labels: the test chooses its set-up by how they end, so a
        // change of wording has to be made in both places.
        const QString day = QStringLiteral("the day list");
        const QString both = QStringLiteral("the day list and the journal");
        const QString alone = QStringLiteral("the day list without a journal");
        const QList<bool> tickUntick{true, false};
        const QStringList closeOpen{"close", "open"};
        QTest::newRow("untick during the tick, day list closed") << tickUntick << 200 << day << closeOpen << false << 0;
        QTest::newRow("untick during the tick, journal left") << tickUntick << 200 << both << closeOpen << false << 0;
        QTest::newRow("untick during the tick, no journal") << tickUntick << 200 << alone << closeOpen << false << 0;
        QTest::newRow("tick, untick, tick, day list closed")
            << QList<bool>{true, false, true} << 200 << day << QStringList{"close"} << true << 0;
        QTest::newRow("tick refused after the close") << QList<bool>{true} << 500 << day << QStringList{"close"} << false << 1;
        QTest::newRow("tick refused after the journal left") << QList<bool>{true} << 500 << both << QStringList{"close"} << false << 1;
        // The close is refused with an untick already waiting. The "open" is still sent, and the
        // refusal is still told once.
        QTest::newRow("tick refused, untick waiting") << tickUntick << 500 << day << closeOpen << false << 1;
    }
    void theLastTickGoesAfterTheListClosed()
    {
        QFETCH(QList<bool>, ticks);
        QFETCH(int, closeStatus);
        QFETCH(QString, closes);
        QFETCH(QStringList, requests);
        QFETCH(bool, closed);
        QFETCH(int, overlays);
        const QString time = QStringLiteral("2024-05-06T09:00:00Z");
        // The answer is held back for 400 ms, so that the ticks and the closing of the lists all
        // happen before it arrives.
        _f->backend.backend.on("PATCH", schedulePath("t1", time, "close"),
                               reply(closeStatus, closeStatus == 200 ? dayTaskJson("t1", {{time, "u1", true}}) : QJsonObject{})
                                   .delayed(400ms));
        _f->backend.backend.on("PATCH", schedulePath("t1", time, "open"), reply(200, dayTaskJson("t1", {{time, "u1"}})).delayed(200ms));
        const Task task = dayTask("t1", {{time, "u1"}});
        JournalPageController *journal = nullptr;
        TaskForDayPageController *day = nullptr;
        if (closes.endsWith("without a journal")) {
            day = _f->openDayTasks({task});
        } else {
            journal = _f->openJournal();
            runTask(journal->applyRefreshedTasksFromServer({task}));
            day = _f->openDayTasks();
        }
        const Running first(day->onCheckboxChanged(ticks.first(), day->getFilteredTasksForDate(monday).first()));
        for (qsizetype i = 1; i < ticks.size(); ++i)
            runTask(day->onCheckboxChanged(ticks.at(i), day->getFilteredTasksForDate(monday).first()));
        // Removes the controller while its request is running. From here on the local day pointer
        // must not be used, and the fixture's own pointer is cleared for the same reason.
        _f->registry().remove<TaskForDayPageController>();
        _f->day = nullptr;
        // Matches only the variant that names both lists; "without a journal" ends differently,
        // and there the pointer is null from the start.
        if (closes.endsWith("the journal")) {
            _f->registry().remove<JournalPageController>();
            _f->journal = journal = nullptr;
        }
        QVERIFY(first.wait());
        QTRY_COMPARE(patches(), requests);
        QTRY_COMPARE(_f->resultOverlays(), overlays);
        if (journal) {
            // The day list made again shows what the backend holds.
            auto *again = _f->openDayTasks();
            // The controller made anew has no memory of the ticks, so a right answer can come only
            // from the journal, which must have received the backend's last state.
            QTRY_COMPARE(deadlineClosed(*again, "t1"), closed);
            QCOMPARE(journal->tasks.value().first().schedule.first().closedAt.has_value(), closed);
        }
        // Nothing more goes.
        QTest::qWait(500);
        QCOMPARE(patches(), requests);
    }

    // Two deadlines of one task on one day: the tapped row's deadline is sent, by the
    // backend's own text or else by the area time in UTC.
    void tappedDeadlineOfTwoOnOneDay_data()
    {
        QTest::addColumn<bool>("fromBackend");
        QTest::addColumn<QString>("segment");
        // The deadline came with the backend's text, so that text goes into the path with no
        // conversion, apart from the milliseconds added by schedulePath().
        QTest::newRow("backend text") << true << "2024-05-06T15:00:00Z";
        // The deadline is 15:00 in the area, whose offset is set to +03:00, so the path needs
        // 12:00 UTC.
        QTest::newRow("area time in UTC") << false << "2024-05-06T12:00:00Z";
    }
    void tappedDeadlineOfTwoOnOneDay()
    {
        QFETCH(bool, fromBackend);
        QFETCH(QString, segment);
        // The refusal lets one run check both ends: the second deadline closes at once and is open
        // again after the answer.
        _f->backend.backend.on("PATCH", schedulePath("t1", segment, "close"), reply(500, QJsonObject{}));
        auto *day = _f->openDayTasks();
        if (fromBackend) {
            day->addTask(dayTask("t1", {{"2024-05-06T09:00:00Z", "u1"}, {"2024-05-06T15:00:00Z", "u2"}}));
        } else {
            GrowingAreaTimeConverter::configureOffset(QStringLiteral("+03:00"));
            Task task = dayTask("t1", {});
            // Built by hand with the wall-clock time and the assignee only, so there is no backend
            // text to send and the path has to be worked out from the area's time.
            for (const auto &[hour, assignee] : {std::pair{9, "u1"}, std::pair{15, "u2"}}) {
                TaskDeadline deadline;
                deadline.deadline = DateTime::wallClock(2024, 5, 6, hour);
                deadline.assigneeId = QString::fromLatin1(assignee);
                task.schedule.append(deadline);
            }
            day->addTask(task);
        }
        const QList<DayTask> rows = day->getFilteredTasksForDate(monday);
        QCOMPARE(rowIds(rows), (QStringList{"t1@u1", "t1@u2"}));
        const Running tick(day->onCheckboxChanged(true, rows.at(1)));
        // Both deadlines belong to one task and one day, so neither the id nor the date can tell
        // them apart; the row's own deadline has to decide.
        QVERIFY(!deadlineClosed(*day, "t1", 0));
        QVERIFY(deadlineClosed(*day, "t1", 1));
        QVERIFY(tick.wait());
        const QList<RecordedRequest> sent = _f->backend.backend.requestsTo("PATCH", schedulePath("t1", segment, "close"));
        QCOMPARE(sent.size(), 1);
        QVERIFY(!deadlineClosed(*day, "t1", 1));
    }

    // Executor A on Monday and B on Tuesday, and a deadline of nobody on Monday.
    void rowsOfADay_data()
    {
        QTest::addColumn<bool>("employee");
        QTest::addColumn<QStringList>("executors");
        QTest::addColumn<QStringList>("mondayRows");
        QTest::addColumn<QStringList>("tuesdayRows");
        // Priority comes before time: "hi" at 11:00 stands first and the low "mine" last, although
        // its 08:00 is the earliest. The "-" marks a deadline with no assignee.
        QTest::newRow("no filter") << false << QStringList{} << QStringList{"hi@-", "t1@A", "mine@me-1"} << QStringList{"t1@B"};
        QTest::newRow("executor A") << false << QStringList{"A"} << QStringList{"t1@A"} << QStringList{};
        // The filter works on deadlines, not on whole tasks: t1 has one for B on Tuesday, but its
        // Monday deadline is A's and stays hidden.
        QTest::newRow("executor B") << false << QStringList{"B"} << QStringList{} << QStringList{"t1@B"};
        QTest::newRow("employee me-1") << true << QStringList{} << QStringList{"mine@me-1"} << QStringList{};
    }
    void rowsOfADay()
    {
        QFETCH(bool, employee);
        QFETCH(QStringList, executors);
        QFETCH(QStringList, mondayRows);
        QFETCH(QStringList, tuesdayRows);
        // Set before the day list is opened, so that the controller starts out with the employee's
        // view.
        _f->employee = employee;
        // "mine" also has a deadline of A on Wednesday. It must not bring the task into A's Monday
        // or Tuesday, nor hide the employee's own Monday deadline.
        auto *day = _f->openDayTasks({dayTask("t1", {{"2024-05-06T09:00:00Z", "A"}, {"2024-05-07T09:00:00Z", "B"}}),
                                      dayTask("hi", {{"2024-05-06T11:00:00Z"}}, "high"),
                                      dayTask("mine", {{"2024-05-08T11:00:00Z", "A"}, {"2024-05-06T08:00:00Z", "me-1"}}, "low")});
        if (employee) {
            // Whatever the list holds, an employee sees only their own deadlines.
            QCOMPARE(ids(day->filteredTasks.value()), QStringList{"mine"});
        }
        QList<Me> chosen;
        for (const QString &id : executors)
            chosen.append(person(id));
        day->taskFilter.setExecutors(chosen);
        QCOMPARE(rowIds(day->getFilteredTasksForDate(monday)), mondayRows);
        QCOMPARE(rowIds(day->getFilteredTasksForDate(tuesday)), tuesdayRows);
    }

    void varietyFilterHidesAreaTasksAndLostSections()
    {
        auto *day = _f->openDayTasks();
        // No section "gone" exists here. Its task still shows while there is no filter, and
        // disappears as soon as a variety is chosen.
        _f->inner->sections = {section("s1", "st1", {"st1"}), section("s2", "st1", {"st1"})};
        day->applyRefreshedTasksFromServer({dayTask("area", {{"2024-05-06T09:00:00Z"}}),
                                            dayTask("on-s1", {{"2024-05-06T09:00:00Z"}}, "medium", "s1"),
                                            dayTask("on-gone", {{"2024-05-06T09:00:00Z"}}, "medium", "gone")});
        QCOMPARE(day->getFilteredTasksForDate(monday).size(), 3);
        // Selecting the variety of s1 leaves only the task on s1: the area task has no section,
        // and the section of "on-gone" cannot be found.
        day->toggleVariety(_f->inner->sections.value().first());
        QCOMPARE(ids(day->filteredTasks.value()), QStringList{"on-s1"});
        // The section goes away: its selection is dropped, and everything shows again.
        _f->inner->sections = {section("s2", "st1", {"st1"})};
        QVERIFY(day->taskFilter.selectedVarieties().isEmpty());
        QCOMPARE(day->getFilteredTasksForDate(monday).size(), 3);
    }

    void dayAndWeekMoves()
    {
        auto *day = _f->openDayTasks();
        QCOMPARE(day->selectedDate.value(), monday);
        QCOMPARE(day->weekStart.value(), monday);
        // Next Monday at an earlier hour than the shown week's: the week still moves.
        day->updateSelectedDate(DateTime::wallClock(2024, 5, 13, 8));
        QCOMPARE(day->weekStart.value(), QDate(2024, 5, 13));
        // Two weeks back from 13 May is 29 April, and the selected day moves along with the week.
        day->updateWeek(-2);
        QCOMPARE(day->weekStart.value(), QDate(2024, 4, 29));
        QCOMPARE(day->selectedDate.value(), QDate(2024, 4, 29));

        day->toggleVariety(section("s1", "st1", {"st1"}));
        day->taskFilter.setExecutors({person("A")});
        // Opening on a given date starts afresh: both filters set just above are dropped, the time
        // of 15:30 is cut off, and 9 May, a Thursday, brings back the week of 6 May.
        day->applyFiltersFromRegistry(DateTime::wallClock(2024, 5, 9, 15, 30));
        QCOMPARE(day->selectedDate.value(), QDate(2024, 5, 9));
        QCOMPARE(day->weekStart.value(), monday);
        QVERIFY(day->taskFilter.selectedVarieties().isEmpty());
        QVERIFY(day->taskFilter.selectedExecutors().isEmpty());
    }

    void routeArguments_data()
    {
        QTest::addColumn<QVariant>("arguments");
        QTest::addColumn<QDate>("selected");
        QTest::addColumn<bool>("quick");
        QTest::newRow("none") << QVariant() << monday << false;
        QTest::newRow("a date") << QVariant::fromValue(QDate(2024, 5, 15)) << QDate(2024, 5, 15) << false;
        QTest::newRow("main menu map") << QVariant(QVariantMap{{"selectedDate", QDateTime(QDate(2024, 5, 2), QTime(18, 0))},
                                                               {"quickMainMenuOpen", true}})
                                       << QDate(2024, 5, 2) << true;
        // A date given as text is accepted, but "yes" is not a boolean and does not count as true.
        QTest::newRow("text date, quick not a flag")
            << QVariant(QVariantMap{{"selectedDate", "2024-05-20T10:00:00"}, {"quickMainMenuOpen", "yes"}}) << QDate(2024, 5, 20)
            << false;
        // A date that cannot be read leaves the selection where it was, on the fixed clock's day.
        QTest::newRow("unparsable") << QVariant(QVariantMap{{"selectedDate", "soon"}}) << monday << false;
    }
    void routeArguments()
    {
        QFETCH(QVariant, arguments);
        QFETCH(QDate, selected);
        QFETCH(bool, quick);
        auto *day = _f->openDayTasks();
        day->readArguments(arguments);
        QCOMPARE(day->selectedDate.value(), selected);
        // Qt counts Monday as 1, so 15 May, a Wednesday with number 3, goes back two days to 13
        // May; a Monday stays as it is.
        QCOMPARE(day->weekStart.value(), selected.addDays(1 - selected.dayOfWeek()));
        QCOMPARE(day->quickMainMenuOpen, quick);
    }

    // With the journal registered, its changes reach the rows without a request, and a tick
    // is handed back to it.
    void mirrorsTheJournal()
    {
        const QString time = QStringLiteral("2024-05-06T09:00:00Z");
        _f->backend.backend.on("PATCH", schedulePath("t1", time, "close"), reply(200, dayTaskJson("t1", {{time, "u1", true}})));
        auto *journal = _f->openJournal();
        // The same task is handed over twice on purpose: the day list must show it once.
        runTask(journal->applyRefreshedTasksFromServer({dayTask("t1", {{time, "u1"}}), dayTask("t1", {{time, "u1"}})}));
        auto *day = _f->openDayTasks();
        QCOMPARE(ids(day->tasks.value()), QStringList{"t1"});
        journal->addTask(dayTask("t2", {{"2024-05-06T12:00:00Z"}}, "high"));
        QCOMPARE(rowIds(day->getFilteredTasksForDate(monday)), (QStringList{"t2@-", "t1@u1"}));
        // Everything up to here came from the journal, so the backend has not been asked at all.
        // The tick below makes the first request.
        QCOMPARE(_f->backend.backend.requests().size(), 0);
        runTask(day->onCheckboxChanged(true, day->getFilteredTasksForDate(monday).at(1)));
        // Looked up by id, because the test does not depend on where the journal places t1 beside
        // the added t2.
        const auto inJournal = std::find_if(journal->tasks.value().cbegin(), journal->tasks.value().cend(),
                                            [](const Task &task) { return task.id == u"t1"; });
        QVERIFY(inJournal->schedule.first().closedAt);
    }

    // An employee's day list opened before or after the journal's first load: the skeleton
    // ends with that load, even when it brought nothing.
    void loadingEndsWithTheJournalsLoad_data()
    {
        QTest::addColumn<bool>("journalLoadedFirst");
        QTest::newRow("opened before the load") << false;
        QTest::newRow("opened after an empty load") << true;
    }
    void loadingEndsWithTheJournalsLoad()
    {
        QFETCH(bool, journalLoadedFirst);
        _f->employee = true;
        // The reply holds no tasks, so the end of loading cannot be recognised by rows arriving;
        // it has to come from the journal's load itself.
        _f->backend.backend.on("GET", tasksPath(), reply(200, tasksReply({})).delayed(200ms));
        auto *journal = _f->openJournal();
        if (journalLoadedFirst)
            runTask(journal->generateListOfTasks());
        auto *day = _f->openDayTasks();
        // Opened before the load, the day list must show that it is waiting. Opened after it, an
        // empty journal counts as loaded and not as still loading.
        QCOMPARE(day->isTasksLoading.value(), !journalLoadedFirst);
        if (!journalLoadedFirst) {
            runTask(journal->generateListOfTasks());
            QVERIFY(!day->isTasksLoading.value());
        }
        QVERIFY(day->getFilteredTasksForDate(monday).isEmpty());
    }

    void ownLoadHoldsTheFlagWhileAnyRuns()
    {
        // The replies are handed out in order: 200 ms for the first load and 600 ms for the
        // second, so the first ends while the second is still running.
        _f->backend.backend.on("GET", tasksPath(),
                               QList<FakeReply>{reply(200, tasksReply({dayTaskJson("first", {})})).delayed(200ms),
                                                reply(200, tasksReply({dayTaskJson("second", {})})).delayed(600ms)});
        auto *day = _f->openDayTasks();
        const Running first(day->restartTaskTracker());
        // The second load starts only after the first request has arrived, which keeps each reply
        // with the load it is meant for.
        QTRY_COMPARE(_f->requestsTo(tasksPath()).size(), 1);
        const Running second(day->restartTaskTracker());
        QVERIFY(first.wait());
        // The first load has ended, but its end must not clear the flag while the second is still
        // running.
        QVERIFY(day->isTasksLoading.value());
        QVERIFY(second.wait());
        QVERIFY(!day->isTasksLoading.value());
        // The later load decides what the list holds. Replacing the first one is no failure, so no
        // overlay appears either.
        QCOMPARE(ids(day->tasks.value()), QStringList{"second"});
        QCOMPARE(_f->resultOverlays(), 0);
    }

    // On a wide window a day's "add task" opens the editor's side sheet on the day's prepared
    // task; the saved task reaches the day list and the journal.
    void wideAddOpensTheEditorSheet()
    {
        _f->backend.backend.on("POST", QStringLiteral("/farm/api/v1/tasks"),
                               reply(201, dayTaskJson("t9", {{"2024-05-07T12:00:00Z", "me-1"}})));
        auto *journal = _f->openJournal();
        auto *day = _f->openDayTasks();
        runTask(day->toAddNewTask(QDate(2024, 5, 7)));
        // Checked before find(), so that a sheet that did not open fails here and not on a missing
        // controller.
        QVERIFY(_f->registry().isCreated<AddTaskPageController>());
        auto *editor = _f->registry().find<AddTaskPageController>();
        QVERIFY(editor->isSideSheet());
        QCOMPARE(editor->source, AddTaskSource::dayTasks);
        // The editor opens with one deadline already prepared for the chosen day, so only the
        // description has to be filled in before submitting.
        QCOMPARE(editor->schedule.value().size(), 1);
        editor->description = QStringLiteral("Water the seedlings");
        runTask(editor->submit());
        // The day list mirrors the journal and the editor was opened from the day list, yet the
        // saved task must appear once in each and not twice.
        QCOMPARE(ids(journal->tasks.value()), QStringList{"t9"});
        QCOMPARE(ids(day->tasks.value()), QStringList{"t9"});
    }
};

ZELVANE_TEST_MAIN(DayTaskControllerTest)

} // namespace day_task_controller_test

#include "day_task_controller_test.moc"
