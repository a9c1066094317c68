// The day-task detail against a backend on 127.0.0.1: done and undo with their optimistic
// state, postponing, reassigning and deleting one date, what the lists learn of each, the
// employee rule, and tasks saved elsewhere.

#include "day_task_detail_fixture.h"
#include "test_main.h"

#include "common/domain/support/no_access_popup.h"
#include "inner_page/page/tasks_for_employee/task_detail/task_detail_page_controller.h"

namespace day_task_detail_controller_test {

using namespace std::chrono_literals;
using namespace day_records;

namespace {

const QString monday9 = QStringLiteral("2024-05-06T09:00:00Z");
// The models keep the backend's text with milliseconds.
const QString monday9Sent = QStringLiteral("2024-05-06T09:00:00.000Z");

QString schedulePath(const QString &taskId, const QString &action = {})
{
    return "/farm/api/v1/tasks/" + taskId + "/schedule/" + monday9Sent + (action.isEmpty() ? QString() : "/" + action);
}

QString taskPath(const QString &taskId)
{
    return "/farm/api/v1/tasks/" + taskId;
}

class CountingNoAccess final : public NoAccessPopup {
public:
    explicit CountingNoAccess(int &count)
        : _count(count)
    {
    }
    void showNoAccessForThisRole() override { ++_count; }

private:
    int &_count;
};

} // namespace

class DayTaskDetailControllerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DayTaskDetailFixture> _f;

    QList<RecordedRequest> requests(const QByteArray &method) const
    {
        QList<RecordedRequest> list;
        for (const RecordedRequest &request : _f->backend.backend.requests()) {
            if (request.method == method)
                list.append(request);
        }
        return list;
    }

private slots:
    void init() { _f = std::make_unique<DayTaskDetailFixture>(); }
    void cleanup() { _f.reset(); }

    // Done closes the deadline at once in the detail and the day list, sends the close with
    // the backend's text of the deadline, and closes the detail on success.
    void doneClosesTheDeadlineThenTheDetail()
    {
        _f->backend.backend.on("PATCH", schedulePath("t1", "close"),
                               reply(200, dayTaskJson("t1", {{monday9, "u1", true}})).delayed(200ms));
        auto *detail = _f->openDetail({dayTask("t1", {{monday9, "u1"}})});
        Running running(detail->toggleDone());
        QVERIFY(detail->buttonLoader.value());
        QVERIFY(detail->dayTask().closedAt().value().has_value());
        QVERIFY(_f->dayListTask("t1")->schedule.first().closedAt.has_value());
        QVERIFY(_f->dayListTask("t1")->closedAt.has_value()); // its only deadline
        QVERIFY(running.wait());
        QCOMPARE(requests("PATCH").size(), 1);
        QVERIFY(_f->waitUntil([&] { return _f->detailClosed(); }));
        QCOMPARE(_f->resultOverlays(), 0);
    }

    // A refused tick (done or undo) comes back everywhere, with the failure overlay, and the
    // detail stays.
    void failedTickRevertsWithTheFailureOverlay_data()
    {
        QTest::addColumn<bool>("closed");
        QTest::newRow("undo refused") << true;
        QTest::newRow("done refused") << false;
    }
    void failedTickRevertsWithTheFailureOverlay()
    {
        QFETCH(bool, closed);
        _f->backend.backend.on("PATCH", schedulePath("t1", closed ? "open" : "close"), reply(500, QJsonObject{}));
        auto *detail = _f->openDetail({dayTask("t1", {{monday9, "u1", closed}})});
        runTask(detail->toggleDone());
        QCOMPARE(detail->dayTask().closedAt().value().has_value(), closed);
        QCOMPARE(_f->dayListTask("t1")->schedule.first().closedAt.has_value(), closed);
        if (!closed)
            QVERIFY(!_f->dayListTask("t1")->closedAt.has_value()); // its only deadline is open again
        QVERIFY(!detail->buttonLoader.value());
        QVERIFY(_f->waitUntil([&] { return _f->resultOverlays() == 1; }));
        QVERIFY(!_f->detailClosed());
    }

    // A tick from the day list still on its way, then "done" in the detail on the same
    // deadline: the detail's request goes after the tick's reply, also when the detail closed
    // meanwhile, and the backend and the lists end with what the detail asked. A detail that
    // asks what the tick already sends waits for that reply and sends nothing of its own.
    void doneAfterATickOfTheDayList_data()
    {
        QTest::addColumn<bool>("openedBeforeTheTick");
        QTest::addColumn<bool>("closedWhileWaiting");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<bool>("closed");
        QTest::newRow("undone in the detail") << false << false << QStringList{"close", "open"} << false;
        QTest::newRow("undone, detail closed while waiting") << false << true << QStringList{"close", "open"} << false;
        QTest::newRow("done in both") << true << false << QStringList{"close"} << true;
    }
    void doneAfterATickOfTheDayList()
    {
        QFETCH(bool, openedBeforeTheTick);
        QFETCH(bool, closedWhileWaiting);
        QFETCH(QStringList, sent);
        QFETCH(bool, closed);
        _f->backend.backend.on("PATCH", schedulePath("t1", "close"),
                               reply(200, dayTaskJson("t1", {{monday9, "u1", true}})).delayed(400ms));
        _f->backend.backend.on("PATCH", schedulePath("t1", "open"), reply(200, dayTaskJson("t1", {{monday9, "u1"}})));
        const QList<Task> tasks{dayTask("t1", {{monday9, "u1"}})};
        DayTaskDetailPageController *detail = openedBeforeTheTick ? _f->openDetail(tasks) : nullptr;
        TaskForDayPageController *day = openedBeforeTheTick ? _f->day : _f->openDayTasks(tasks);
        const Running tick(day->onCheckboxChanged(true, day->getFilteredTasksForDate(QDate(2024, 5, 6)).first()));
        if (!detail)
            detail = _f->openDetailOn(day->getFilteredTasksForDate(QDate(2024, 5, 6)).first());
        const Running done(detail->toggleDone());
        QTest::qWait(150);
        QCOMPARE(requests("PATCH").size(), 1);
        if (closedWhileWaiting)
            ControllerRegistry::instance().remove<DayTaskDetailPageController>();
        QVERIFY(tick.wait());
        QVERIFY(done.wait());
        QStringList actions;
        for (const RecordedRequest &request : requests("PATCH"))
            actions.append(request.path.section(u'/', -1));
        QCOMPARE(actions, sent);
        QTRY_COMPARE(_f->dayListTask("t1")->schedule.first().closedAt.has_value(), closed);
        if (!closedWhileWaiting)
            QVERIFY(_f->waitUntil([&] { return _f->detailClosed(); }));
        QCOMPARE(_f->resultOverlays(), 0);
    }

    // A postponement moves the schedule entry a tick of the day list closes: it goes after the
    // tick's reply, and the lists end with the moved deadline, not with the tick's older reply.
    void postponeAfterATickOfTheDayList()
    {
        const QString tuesday9 = QStringLiteral("2024-05-07T09:00:00Z");
        _f->backend.backend.on("PATCH", schedulePath("t1", "close"),
                               reply(200, dayTaskJson("t1", {{monday9, "u1", true}})).delayed(400ms));
        _f->backend.backend.on("POST", schedulePath("t1"), reply(201, dayTaskJson("t1", {{tuesday9, "u1", true}})));
        auto *day = _f->openDayTasks({dayTask("t1", {{monday9, "u1"}})});
        const Running tick(day->onCheckboxChanged(true, day->getFilteredTasksForDate(QDate(2024, 5, 6)).first()));
        auto *detail = _f->openDetailOn(day->getFilteredTasksForDate(QDate(2024, 5, 6)).first());
        const Running postpone(detail->moveToNextDay());
        QTest::qWait(150);
        QCOMPARE(requests("POST").size(), 0);
        QVERIFY(tick.wait());
        QVERIFY(postpone.wait());
        QCOMPARE(requests("PATCH").size(), 1);
        QCOMPARE(requests("POST").size(), 1);
        QTRY_COMPARE(_f->dayListTask("t1")->schedule.first().deadline->date(), QDate(2024, 5, 7));
        QVERIFY(_f->waitUntil([&] { return _f->detailClosed(); }));
    }

    // The backend gets its own instant one day later; the detail moves to the next day and
    // the lists take the backend's task.
    void postponeSendsTheBackendInstantPlusOneDay()
    {
        const QString tuesday9 = QStringLiteral("2024-05-07T09:00:00Z");
        _f->backend.backend.on("POST", schedulePath("t1"), reply(201, dayTaskJson("t1", {{tuesday9, "u1"}})));
        auto *detail = _f->openDetail({dayTask("t1", {{monday9, "u1"}})});
        runTask(detail->moveToNextDay());
        const QList<RecordedRequest> sent = requests("POST");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().json().toObject().value("new_deadline").toString(), QStringLiteral("2024-05-07T09:00:00.000Z"));
        QCOMPARE(detail->dayTask().deadline().date(), QDate(2024, 5, 7));
        QCOMPARE(_f->dayListTask("t1")->schedule.first().deadline->date(), QDate(2024, 5, 7));
        QVERIFY(_f->waitUntil([&] { return _f->detailClosed(); }));
    }

    void failedPostponeRestoresTheDay()
    {
        _f->backend.backend.on("POST", schedulePath("t1"), reply(404, QJsonObject{}));
        auto *detail = _f->openDetail({dayTask("t1", {{monday9, "u1"}})});
        runTask(detail->moveToNextDay());
        QCOMPARE(detail->dayTask().deadline().date(), QDate(2024, 5, 6));
        QCOMPARE(detail->dayTask().task().schedule.first().deadline->date(), QDate(2024, 5, 6));
        QVERIFY(!detail->buttonLoader.value());
        QVERIFY(_f->waitUntil([&] { return _f->resultOverlays() == 1; }));
        QVERIFY(!_f->detailClosed());
    }

    // Every entry with the date's identity goes; the rest of the schedule is sent back as
    // the backend wrote it, and the lists learn of it only from the reply.
    void deleteSendsTheScheduleWithoutTheDate()
    {
        const QString friday = QStringLiteral("2024-05-10T09:00:00Z");
        _f->backend.backend.on("PUT", taskPath("t1"), reply(200, dayTaskJson("t1", {{friday, "u1"}})));
        auto *detail = _f->openDetail({dayTask("t1", {{monday9, "u1"}, {friday, "u1"}})});
        int closedDialogs = 0;
        runTask(detail->deleteTask([&] { ++closedDialogs; }));
        const QList<RecordedRequest> sent = requests("PUT");
        QCOMPARE(sent.size(), 1);
        const QJsonArray schedule = sent.first().json().toObject().value("schedule").toArray();
        QCOMPARE(schedule.size(), 1);
        QCOMPARE(schedule.first().toObject().value("deadline").toString(), QStringLiteral("2024-05-10T09:00:00.000Z"));
        QCOMPARE(closedDialogs, 1);
        QCOMPARE(_f->dayListTask("t1")->schedule.size(), 1);
        QVERIFY(_f->waitUntil([&] { return _f->detailClosed(); }));
    }

    // Calling the deletion off shows the date again (the request may not have reached the
    // backend) and says nothing.
    void cancelledDeleteRestoresTheDate()
    {
        _f->backend.backend.on("PUT", taskPath("t1"), reply(200, dayTaskJson("t1", {})).delayed(500ms));
        auto *detail = _f->openDetail({dayTask("t1", {{monday9, "u1"}})});
        Running running(detail->deleteTask({}));
        QVERIFY(detail->dayTask().task().schedule.isEmpty());
        QTest::qWait(50);
        detail->cancelDeleteTaskRequest();
        QVERIFY(running.wait());
        QCOMPARE(detail->dayTask().task().schedule.size(), 1);
        QVERIFY(!detail->buttonLoader.value());
        QTest::qWait(50);
        QCOMPARE(_f->resultOverlays(), 0);
        QVERIFY(!_f->detailClosed());
    }

    // An employee may tick, undo and postpone, but the controller itself refuses what the
    // views do not offer them.
    void employeeCannotDeleteReassignOrContact()
    {
        _f->employee = true;
        auto *detail = _f->openDetail({dayTask("t1", {{monday9, "me-1"}})}); // an employee's day shows their own
        runTask(detail->deleteTask({}));
        runTask(detail->openExecutorPicker());
        QVERIFY(!detail->isExecutorPickerOpening);
        detail->deleteTaskDialog();
        detail->contactExecutor();
        widget_helpers::settle();
        QCOMPARE(_f->navigator.stack().size(), 2); // "/" and the detail: no dialog opened
        QCOMPARE(requests("PUT").size(), 0);
        QCOMPARE(detail->dayTask().task().schedule.size(), 1);
    }

    void changeExecutorSendsTheNewAssignee()
    {
        _f->backend.backend.on("PUT", taskPath("t1"), reply(200, dayTaskJson("t1", {{monday9, "u2"}})));
        auto *detail = _f->openDetail({dayTask("t1", {{monday9, "u1"}})});
        Me user;
        user.id = QStringLiteral("u2");
        QVERIFY(runTask(detail->changeExecutor(user)));
        const QJsonArray schedule = requests("PUT").first().json().toObject().value("schedule").toArray();
        QCOMPARE(schedule.first().toObject().value("assignee_id").toString(), QStringLiteral("u2"));
        QCOMPARE(detail->dayTask().assigneeId(), std::optional<QString>("u2"));
        QCOMPARE(_f->day->selectedExecutor.value()->id, QStringLiteral("u2"));
        QVERIFY(!_f->detailClosed());
    }

    // A change the backend refuses for the user's role (403) fails as any other: the failure
    // overlay, the task as it was, and no no-access pop-up over them.
    void forbiddenChangeShowsTheFailureOnly()
    {
        int popups = 0;
        NoAccessPopup::install(std::make_unique<CountingNoAccess>(popups));
        _f->backend.backend.on("PUT", taskPath("t1"), reply(403, QJsonObject{}));
        auto *detail = _f->openDetail({dayTask("t1", {{monday9, "u1"}})});
        Me user;
        user.id = QStringLiteral("u2");
        QVERIFY(!runTask(detail->changeExecutor(user)));
        QVERIFY(_f->waitUntil([&] { return _f->resultOverlays() == 1; }));
        QCOMPARE(popups, 0);
        QCOMPARE(detail->dayTask().assigneeId(), std::optional<QString>("u1"));
        NoAccessPopup::install(nullptr);
    }

    // The shown task saved elsewhere, a copy the backend made of it, and an unrelated task.
    void applyUpdateResult()
    {
        auto *detail = _f->openDetail({dayTask("t1", {{monday9, "u1"}})});
        const QString monday15 = QStringLiteral("2024-05-06T15:00:00Z");

        detail->applyUpdateResult({.task = dayTask("other", {{monday15, "u9"}}), .copiedTask = std::nullopt});
        QCOMPARE(detail->dayTask().id(), QStringLiteral("t1"));
        QCOMPARE(detail->dayTask().assigneeId(), std::optional<QString>("u1"));

        detail->applyUpdateResult({.task = dayTask("t1", {{monday15, "u3"}}), .copiedTask = std::nullopt});
        QCOMPARE(detail->dayTask().deadline(), DateTime::wallClock(2024, 5, 6, 15));
        QCOMPARE(detail->dayTask().assigneeId(), std::optional<QString>("u3"));

        // The backend answered with a copy that now stands for the shown task: follow it.
        detail->applyUpdateResult({.task = dayTask("t1", {{monday15, "u3"}}), .copiedTask = dayTask("t1-copy", {{monday9, "u4"}})});
        QCOMPARE(detail->dayTask().id(), QStringLiteral("t1-copy"));
        QCOMPARE(detail->dayTask().task().id, QStringLiteral("t1-copy"));
        QCOMPARE(detail->dayTask().assigneeId(), std::optional<QString>("u4"));
    }

    // The detail follows a copy the backend made of its task while a postponement or a tick
    // of it runs; when that request fails, the detail stays on the copy, on the day it showed,
    // so the next try moves or ticks the copy and not the task it was copied from.
    void failureAfterFollowingACopyStaysOnTheCopy_data()
    {
        QTest::addColumn<bool>("postpone");
        QTest::newRow("postponement") << true;
        QTest::newRow("tick") << false;
    }
    void failureAfterFollowingACopyStaysOnTheCopy()
    {
        QFETCH(bool, postpone);
        _f->backend.backend.on(postpone ? "POST" : "PATCH", schedulePath("t1", postpone ? QString() : QStringLiteral("close")),
                               reply(500, QJsonObject{}).delayed(300ms));
        auto *detail = _f->openDetail({dayTask("t1", {{monday9, "u1"}})});
        Running running(postpone ? detail->moveToNextDay() : detail->toggleDone());
        detail->applyUpdateResult({.task = dayTask("t1", {{monday9, "u1"}}), .copiedTask = dayTask("t1-copy", {{monday9, "u4"}})});
        QVERIFY(running.wait());
        QCOMPARE(detail->dayTask().id(), QStringLiteral("t1-copy"));
        QCOMPARE(detail->dayTask().task().id, QStringLiteral("t1-copy"));
        QCOMPARE(detail->dayTask().deadline(), DateTime::wallClock(2024, 5, 6, 9));
        QVERIFY(!detail->dayTask().closedAt().value());
        QCOMPARE(detail->dayTask().assigneeId(), std::optional<QString>("u4"));
        QVERIFY(_f->waitUntil([&] { return _f->resultOverlays() == 1; }));
    }

    // An open task detail of the same task follows what the backend stored of a tick or a
    // postponement, also when the day-task detail closed while the change ran, and keeps the
    // text being typed in it; left on the old schedule, its next save would undo the change.
    void anOpenTaskDetailFollowsTheStoredChange_data()
    {
        QTest::addColumn<bool>("postpone");
        QTest::addColumn<bool>("closedMeanwhile");
        QTest::newRow("tick") << false << false;
        QTest::newRow("postponement") << true << false;
        QTest::newRow("tick, day-task detail closed meanwhile") << false << true;
        QTest::newRow("postponement, day-task detail closed meanwhile") << true << true;
    }
    void anOpenTaskDetailFollowsTheStoredChange()
    {
        QFETCH(bool, postpone);
        QFETCH(bool, closedMeanwhile);
        const QString tuesday9 = QStringLiteral("2024-05-07T09:00:00Z");
        const QJsonObject stored = postpone ? dayTaskJson("t1", {{tuesday9, "u1"}}) : dayTaskJson("t1", {{monday9, "u1", true}});
        _f->backend.backend.on(postpone ? "POST" : "PATCH", schedulePath("t1", postpone ? QString() : QStringLiteral("close")),
                               reply(postpone ? 201 : 200, stored).delayed(200ms));
        const Task shown = dayTask("t1", {{monday9, "u1"}});
        // Opened first: the day-task detail's page takes what is registered on it when it goes.
        ControllerRegistry &controllers = ControllerRegistry::instance();
        auto *taskDetail = controllers.put(std::make_unique<TaskDetailPageController>(TaskDetailArguments{.task = shown, .sideSheet = true}));
        const auto removeTaskDetail = qScopeGuard([&controllers] { controllers.remove<TaskDetailPageController>({}, Removal::Forced); });
        auto *detail = _f->openDetail({shown});
        taskDetail->descriptionFocused = true;
        taskDetail->description = QStringLiteral("Being typed");

        Running running(postpone ? detail->moveToNextDay() : detail->toggleDone());
        if (closedMeanwhile)
            controllers.remove<DayTaskDetailPageController>();
        QVERIFY(running.wait());

        const TaskDeadline entry = taskDetail->task.value().schedule.first();
        QCOMPARE(entry.deadline->date(), postpone ? QDate(2024, 5, 7) : QDate(2024, 5, 6));
        QCOMPARE(entry.closedAt.has_value(), !postpone);
        QCOMPARE(taskDetail->schedule.value().first().deadline->date(), entry.deadline->date());
        QCOMPARE(taskDetail->schedule.value().first().closedAt.has_value(), !postpone);
        QCOMPARE(taskDetail->description.value(), QStringLiteral("Being typed"));
    }

    // A tick or a postponement that the backend refuses after the day-task detail closed is
    // told by the failure overlay, as a refusal the detail shows would be.
    void refusalAfterTheCloseIsTold_data()
    {
        QTest::addColumn<bool>("postpone");
        QTest::newRow("tick") << false;
        QTest::newRow("postponement") << true;
    }
    void refusalAfterTheCloseIsTold()
    {
        QFETCH(bool, postpone);
        _f->backend.backend.on(postpone ? "POST" : "PATCH", schedulePath("t1", postpone ? QString() : QStringLiteral("close")),
                               reply(500, QJsonObject{}).delayed(200ms));
        auto *detail = _f->openDetail({dayTask("t1", {{monday9, "u1"}})});
        Running running(postpone ? detail->moveToNextDay() : detail->toggleDone());
        ControllerRegistry::instance().remove<DayTaskDetailPageController>();
        QVERIFY(running.wait());
        QVERIFY(_f->waitUntil([&] { return _f->resultOverlays() == 1; }));
    }

    // A task that no longer has the shown day sends nothing and frees the busy flag.
    void noEntryMeansNoRequest()
    {
        auto *detail = _f->openDetail({dayTask("t1", {{monday9, "u1"}})});
        detail->applyUpdateResult({.task = dayTask("t1", {}), .copiedTask = std::nullopt});
        runTask(detail->toggleDone());
        runTask(detail->moveToNextDay());
        runTask(detail->deleteTask({}));
        QCOMPARE(requests("PATCH").size() + requests("POST").size() + requests("PUT").size(), 0);
        QVERIFY(!detail->buttonLoader.value());
    }
};

ZELVANE_TEST_MAIN(DayTaskDetailControllerTest)

} // namespace day_task_detail_controller_test

#include "day_task_detail_controller_test.moc"
