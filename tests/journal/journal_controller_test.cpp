// The journal's controller against a backend on 127.0.0.1: the task request of each role,
// loads that supersede each other, the single-flight refresh, generation and its merge,
// failures that keep the list, the filters over sections that change, the task and note
// operations, and the staff load of the executor dialog.

#include "journal_fixture.h"
#include "test_main.h"

#include "common/database/data_repository.h"
#include "common/domain/tasks/tasks_repository.h"
#include "inner_page/page/tasks_for_employee/application/sync_updated_task_use_case.h"

namespace journal_controller_test {

using namespace std::chrono_literals;
using namespace journal_records;

// Each test works on a fresh JournalFixture from init(): it scripts the backend's replies, opens
// the journal with the sections it needs and then drives the controller's coroutines. runTask()
// waits for a coroutine to end, while Running lets one go on so that the test can act in the
// middle of it. Results are read from the controller's values, from the requests the backend
// recorded and from the overlays on screen. A reply has to be registered before the call that asks
// for it.
class JournalControllerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<JournalFixture> _f;
    // Outlives the fixtures: it is made once in initTestCase(), whereas _f is replaced for each
    // test row.
    std::unique_ptr<TempAppDir> _boxesDir;

    // Two sections: s1 on st2 (map st1, st2, st3), s2 on st5 (map st4, st5).
    static QList<SectionModel> twoSections()
    {
        // Both current stages lie on their maps and neither section is marked as having generated
        // tasks, so generation is open to an owner at the start.
        return {section("s1", "st2", {"st1", "st2", "st3"}), section("s2", "st5", {"st4", "st5"})};
    }
    static QList<Task> filterTasks()
    {
        // Each task meets the stage filter differently: no section, the current stage, another
        // stage of the map, a section without a stage, and a second section whose assignee stands
        // on the later deadline. The expected lists in filters_data() follow this order.
        return {task("area"),
                task("s1-current", "s1", "st2", {{"2024-05-01", "u1"}}),
                task("s1-other", "s1", "st1"),
                task("s1-no-stage", "s1", "-"),
                task("s2-current", "s2", "st5", {{"2024-05-01"}, {"2024-05-02", "u2"}}, "Water the Peppers")};
    }

private slots:
    // The value read is thrown away. The call is made because it opens the boxes, so the directory
    // has to exist before it.
    void initTestCase()
    {
        // The boxes open at their first use and stay open for the run.
        _boxesDir = std::make_unique<TempAppDir>();
        (void)runTask(DataRepository::getLastSelectedTaskExecutor(QStringLiteral("-")));
    }
    // Runs after the last cleanup(), when no fixture is left.
    void cleanupTestCase() { _boxesDir.reset(); }
    // QtTest calls init() and cleanup() around each data row too, so a role or company set in one
    // row does not reach the next.
    void init() { _f = std::make_unique<JournalFixture>(); }
    void cleanup() { _f.reset(); }

    void taskRequestOfEachRole_data()
    {
        QTest::addColumn<bool>("employee");
        QTest::newRow("owner") << false;
        QTest::newRow("employee") << true;
    }
    // An employee's request carries assignee_id with the session's user id, an owner's has no such
    // key. The query pairs are searched for the key itself, so an assignee_id with an empty value
    // would fail the owner row as well.
    void taskRequestOfEachRole()
    {
        QFETCH(bool, employee);
        // The hook reads this field when it is called, so the role must be set before the journal
        // is opened and begins to ask.
        _f->employee = employee;
        _f->backend.backend.on("GET", tasksPath(), reply(200, tasksReply({taskJson("t1")})));
        auto *journal = _f->openJournal();
        runTask(journal->generateListOfTasks());
        const auto sent = _f->requestsTo(tasksPath());
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().queryValue("growing_area_id"), QStringLiteral("a1"));
        const bool hasAssignee = std::any_of(sent.first().query.cbegin(), sent.first().query.cend(),
                                             [](const auto &pair) { return pair.first == u"assignee_id"; });
        QCOMPARE(hasAssignee, employee);
        if (employee)
            QCOMPARE(sent.first().queryValue("assignee_id"), QStringLiteral("me-1"));
        QCOMPARE(ids(journal->tasks.value()), QStringList{"t1"});
        // An employee on a wide window opens on the tasks of one day.
        QCOMPARE(journal->currentPage.value(), employee ? 2 : 0);
    }

    // The first reply is held for 1500 ms and the second for 400 ms, so the outdated answer would
    // come last and overwrite "second" if the first run still listened for it.
    void secondLoadSupersedesTheFirst()
    {
        LogCapture log;
        _f->backend.backend.on("GET", tasksPath(),
                               QList<FakeReply>{reply(200, tasksReply({taskJson("first")})).delayed(1500ms),
                                                reply(200, tasksReply({taskJson("second")})).delayed(400ms)});
        auto *journal = _f->openJournal();
        const Running first(journal->generateListOfTasks());
        // The first request has to reach the backend before the second load starts. Otherwise the
        // second load could be the one to take the slow reply.
        QTRY_COMPARE(_f->requestsTo(tasksPath()).size(), 1);
        const Running second(journal->generateListOfTasks());
        QVERIFY(first.wait());
        // The superseded run ended; the newer one still loads.
        QVERIFY(!second.done());
        // The flag now belongs to the newer run; the end of the superseded one must not clear it.
        QVERIFY(journal->isTasksLoading.value());
        QVERIFY(second.wait());
        QCOMPARE(ids(journal->tasks.value()), QStringList{"second"});
        QVERIFY(!journal->isTasksLoading.value());
        QVERIFY(log.contains("[Tasks][Journal] restart reason=generateListOfTasks"));
        // Being superseded is not a failure, so the user is shown nothing.
        QCOMPARE(_f->resultOverlays(), 0);
    }

    void failuresKeepTheList_data()
    {
        QTest::addColumn<bool>("generation");
        QTest::newRow("load") << false;
        QTest::newRow("generation") << true;
    }
    // The first load fills the list with t1, then either the second GET or the POST answers 500.
    // The fixture allows one attempt per call, so that reply is final and the failure shows as a
    // single overlay.
    void failuresKeepTheList()
    {
        QFETCH(bool, generation);
        _f->backend.backend.on("GET", tasksPath(), QList<FakeReply>{reply(200, tasksReply({taskJson("t1")})), reply(500, QJsonObject{})});
        _f->backend.backend.on("POST", tasksPath(), reply(500, QJsonObject{}));
        auto *journal = _f->openJournal(twoSections());
        runTask(journal->generateListOfTasks());
        runTask(generation ? journal->generateTasksFromTechmap() : journal->generateListOfTasks());
        QCOMPARE(ids(journal->tasks.value()), QStringList{"t1"});
        QVERIFY(!journal->isTasksLoading.value());
        QVERIFY(!journal->isGeneratingTasks.value());
        // Polled, because the overlay may appear after the awaited task has ended.
        QTRY_COMPARE(_f->resultOverlays(), 1);
        // A failed generation must not mark the sections as generated, or it could not be tried
        // again.
        QVERIFY(journal->canGenerateTasksFromSections());
    }

    // The replies are held back for 300 ms so that the second call finds the first still running.
    // A refresh during a refresh sends no GET of its own, and neither does a refresh during a
    // generation.
    void refreshIsSingleFlightAndWaitsForGeneration()
    {
        _f->backend.backend.on("GET", tasksPath(), reply(200, tasksReply({taskJson("t1")})).delayed(300ms));
        _f->backend.backend.on("POST", tasksPath(), reply(201, tasksReply({})).delayed(300ms));
        auto *journal = _f->openJournal(twoSections());
        const Running refresh(journal->refreshTasksPreservingFilters());
        runTask(journal->refreshTasksPreservingFilters());
        QVERIFY(refresh.wait());
        QCOMPARE(_f->requestsTo(tasksPath()).size(), 1);
        const Running generation(journal->generateTasksFromTechmap());
        runTask(journal->refreshTasksPreservingFilters());
        // The refresh has returned, but the generation still runs and the flag is up on its
        // behalf. A refresh that gives way must not clear it.
        QVERIFY(journal->isTasksLoading.value());
        QVERIFY(generation.wait());
        QCOMPARE(_f->requestsTo(tasksPath()).size(), 2); // the GET and the POST
        QVERIFY(!journal->isTasksLoading.value());
    }

    // The list holds t1 and t2 and the POST answers with t2 and t3. Merging goes by id: t1 stays,
    // t2 takes the new description without appearing twice, and t3 is added.
    void generationMergesAndMarksTheSections()
    {
        _f->backend.backend.on("GET", tasksPath(), reply(200, tasksReply({taskJson("t1"), taskJson("t2")})));
        _f->backend.backend.on("POST", tasksPath(),
                               reply(201, tasksReply({taskJson("t2", {}, {}, {}, "Renewed"), taskJson("t3")})));
        auto *journal = _f->openJournal(twoSections());
        runTask(journal->generateListOfTasks());
        // This search would hide the generated tasks, so the generation has to clear it.
        journal->taskSearchText = QStringLiteral("nothing matches");
        runTask(journal->generateTasksFromTechmap());
        QCOMPARE(ids(journal->tasks.value()), (QStringList{"t1", "t2", "t3"}));
        QCOMPARE(journal->getTaskTitle(QStringLiteral("t2")), QStringLiteral("Renewed"));
        // The filters are back at their defaults and every section has its tasks now.
        QVERIFY(journal->taskSearchText.value().isEmpty());
        QVERIFY(!journal->hasAdditionalTaskFilters());
        // The marks are looked for in the inner page's own sections, which the journal has to
        // update; they are also what closes generation below.
        for (const SectionModel &s : _f->inner->sections.value())
            QVERIFY(s.hasGeneratedTasks);
        QVERIFY(!journal->canGenerateTasksFromSections());
        QVERIFY(!journal->isGeneratingTasks.value());
    }

    // Both ways in are tried, the dialog and the direct call. The sections would let an owner
    // generate, so the role alone is what stops it, before a request of any method is sent.
    void employeesNeitherAddNorGenerate()
    {
        _f->employee = true;
        auto *journal = _f->openJournal(twoSections());
        journal->generateTasksFromTechmapDialog();
        widget_helpers::settle();
        runTask(journal->generateTasksFromTechmap());
        QVERIFY(!_f->host.findChild<QWidget *>(QStringLiteral("GenerateTasksFromTechmapDialog")));
        QVERIFY(_f->requestsTo(tasksPath()).isEmpty());
        QVERIFY(!JournalPageController::mayChangeTasks());
    }

    // An action is a verb with its arguments, split at blanks: "stage s1 st1" picks stage st1 of
    // section s1. sectionCount takes that many sections from the front of twoSections(), and
    // additional tells whether a filter beyond the defaults counts as set.
    void filters_data()
    {
        QTest::addColumn<int>("sectionCount");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("additional");
        // s1 stands on st2 and s2 on st5. s1-other is on st1 and s1-no-stage has no stage, so both
        // drop out, while the area task is not held to a stage.
        const QStringList defaults{"area", "s1-current", "s2-current"};
        QTest::newRow("current stages") << 2 << "" << defaults << false;
        QTest::newRow("one section") << 1 << "" << QStringList{"area", "s1-current"} << false;
        // Without sections there are no current stages to compare with, so all five tasks show.
        QTest::newRow("no sections: no stage test") << 0 << "" << ids(filterTasks()) << false;
        QTest::newRow("variety hides area tasks") << 2 << "variety s1" << QStringList{"s1-current"} << true;
        QTest::newRow("single stage") << 2 << "stage s1 st1" << QStringList{"s1-other"} << true;
        // The first deadline of s2-current has no assignee and the second has u2; one match among
        // the deadlines is enough.
        QTest::newRow("executor of any deadline") << 2 << "executor u2" << QStringList{"s2-current"} << true;
        // Tasks without an assignee must not slip through an executor filter.
        QTest::newRow("executor without assignees") << 2 << "executor nobody" << QStringList{} << true;
        QTest::newRow("search trimmed, any case") << 2 << "search   PEPPERS " << QStringList{"s2-current"} << true;
        // Blanks alone are no search, so the list stays at its defaults and no additional filter
        // is reported.
        QTest::newRow("blank search") << 2 << "search    " << defaults << false;
    }
    void filters()
    {
        QFETCH(int, sectionCount);
        QFETCH(QString, action);
        QFETCH(QStringList, shown);
        QFETCH(bool, additional);
        auto *journal = _f->openJournal(twoSections().mid(0, sectionCount));
        runTask(journal->applyRefreshedTasksFromServer(filterTasks()));
        // An empty action splits into one empty word, so first() is valid and none of the branches
        // below is taken.
        const QStringList words = action.split(u' ');
        if (words.first() == u"variety") {
            journal->toggleVariety(_f->inner->sections.value().first());
        } else if (words.first() == u"stage") {
            // The choice is taken from those the picker offers; the combined entry for several
            // current stages is passed over.
            for (const SectionStageSelection &choice : journal->stageChoices()) {
                if (!choice.isMultiple() && choice.sectionId() == words[1] && choice.stage().id == words[2])
                    journal->updateSelectedStep(choice);
            }
        } else if (words.first() == u"executor") {
            Me me;
            me.id = words[1];
            // Toggling marks the person as pending; chooseExecutor() then turns the pending marks
            // into the filter.
            journal->executorPicker.togglePendingExecutor(me);
            journal->chooseExecutor();
        } else if (words.first() == u"search") {
            // The text is cut from the action and not taken from words, so that its blanks reach
            // the controller: "search   PEPPERS " gives "   PEPPERS ", whereas words[1] would be
            // empty.
            journal->taskSearchText = action.mid(QStringLiteral("search").size());
        }
        QCOMPARE(ids(journal->filteredTasks.value()), shown);
        QCOMPARE(journal->hasAdditionalTaskFilters(), additional);
    }

    void filtersFollowReplacedSections()
    {
        auto *journal = _f->openJournal(twoSections());
        runTask(journal->applyRefreshedTasksFromServer(filterTasks()));
        journal->toggleVariety(_f->inner->sections.value().at(1));
        QCOMPARE(ids(journal->filteredTasks.value()), QStringList{"s2-current"});
        // New records of the same sections: the variety is kept by id; s2 moves to st4.
        _f->inner->sections = {section("s1", "st2", {"st1", "st2", "st3"}), section("s2", "st4", {"st4", "st5"})};
        QCOMPARE(journal->taskFilter.selectedVarieties().size(), 1);
        QVERIFY(journal->taskFilter.isVarietySelected(_f->inner->sections.value().at(1)));
        // s2 now stands on st4 while its one task is on st5, so the variety that was kept leaves
        // nothing to show.
        QCOMPARE(ids(journal->filteredTasks.value()), QStringList{});
        // A single stage of a section that goes: back to the current stages of all sections.
        journal->toggleVariety(_f->inner->sections.value().at(1));
        // st3 is on the map of s1 alone, so one choice matches.
        for (const SectionStageSelection &choice : journal->stageChoices()) {
            if (!choice.isMultiple() && choice.stage().id == u"st3")
                journal->updateSelectedStep(choice);
        }
        QVERIFY(journal->hasAdditionalTaskFilters());
        // s1 goes and takes the chosen st3 with it. s2 is back on st5, so s2-current shows again
        // beside the area task.
        _f->inner->sections = {section("s2", "st5", {"st4", "st5"})};
        QCOMPARE(ids(journal->filteredTasks.value()), (QStringList{"area", "s2-current"}));
        QVERIFY(!journal->hasAdditionalTaskFilters());
    }

    void executorDialogCancelKeepsTheFilter()
    {
        auto *journal = _f->openJournal(twoSections());
        Me first;
        first.id = QStringLiteral("u1");
        journal->executorPicker.togglePendingExecutor(first);
        journal->chooseExecutor();
        // u1 is already in the filter here, and a cancel after the choice must not take it out.
        journal->cancelExecutorSelection();
        journal->executorPicking();
        // Opening the dialog starts from the filter in force, so u1 is pending again.
        QCOMPARE(journal->executorPicker.pendingExecutors.value().size(), 1);
        Me second;
        second.id = QStringLiteral("u2");
        // Adding u2 and taking off u1 leaves u2 alone pending while the filter still holds u1. The
        // cancel has to drop the pending change.
        journal->executorPicker.togglePendingExecutor(second);
        journal->executorPicker.togglePendingExecutor(first);
        journal->cancelExecutorSelection();
        journal->executorPicker.executorDialogClosed();
        QCOMPARE(journal->taskFilter.selectedExecutors().size(), 1);
        QCOMPARE(journal->taskFilter.selectedExecutors().first().id, QStringLiteral("u1"));
        QVERIFY(!journal->executorPicker.isExecutorPickerOpen.value());
    }

    void staffReplyOnlyForTheSelectedCompany_data()
    {
        QTest::addColumn<bool>("switchCompany");
        QTest::newRow("same company") << false;
        QTest::newRow("company switched meanwhile") << true;
    }
    // In the second row the session moves from c1 to c2 while the reply for c1 is held back for
    // 300 ms. That reply must then be dropped, yet the loading flag has to go down in both rows.
    void staffReplyOnlyForTheSelectedCompany()
    {
        QFETCH(bool, switchCompany);
        const QJsonObject staff{{"items", QJsonArray{QJsonObject{{"user", QJsonObject{{"id", "u1"}, {"email", "a@b.c"}, {"name", "Ann"}}},
                                                                {"role", "employee"}}}}};
        _f->backend.backend.on("GET", "/auth/api/v1/companies/c1/staff", reply(200, staff).delayed(300ms));
        auto *journal = _f->openJournal();
        const Running loading(journal->fetchCompany());
        // The fixture's hook reads companyId at each call, so this assignment is enough to switch
        // the company under the running load.
        if (switchCompany)
            _f->companyId = QStringLiteral("c2");
        QVERIFY(loading.wait());
        QVERIFY(!journal->executorPicker.isFetchCompanyLoading.value());
        QCOMPARE(journal->executorPicker.company.value().has_value(), !switchCompany);
        if (!switchCompany)
            QCOMPARE(journal->executorPicker.executorCandidates().first().name.value_or(QString()), QStringLiteral("Ann"));
    }

    void taskOperationsInPlace()
    {
        auto *journal = _f->openJournal();
        runTask(journal->applyRefreshedTasksFromServer({task("t1"), task("t2")}));
        // A known id replaces the task it names, so t2 is changed and not doubled; the unknown t0
        // goes to the front.
        journal->addTask(task("t2", {}, {}, {}, "Changed"));
        journal->addTask(task("t0"));
        QCOMPARE(ids(journal->tasks.value()), (QStringList{"t0", "t1", "t2"}));
        QCOMPARE(journal->getTaskTitle(QStringLiteral("t2")), QStringLiteral("Changed"));
        // Unlike addTask(), updateTask() with an unknown id adds nothing.
        journal->updateTask(task("unknown"));
        QCOMPARE(journal->tasks.value().size(), 3);
        // The use case is given no journal and has to reach the open one itself. It replaces t1
        // and, unlike updateTask(), adds the unknown "copy".
        SyncUpdatedTaskUseCase().call({task("t1", {}, {}, {}, "Saved"), task("copy")});
        QCOMPARE(ids(journal->tasks.value()), (QStringList{"copy", "t0", "t1", "t2"}));
        QCOMPARE(journal->getTaskTitle(QStringLiteral("t1")), QStringLiteral("Saved"));
        journal->deleteTask(QStringLiteral("t0"));
        // With no sections and no filter set, the filtered list equals the full one, so reading it
        // shows that the deletion reaches the derived list too.
        QCOMPARE(ids(journal->filteredTasks.value()), (QStringList{"copy", "t1", "t2"}));
    }

    void notesNewestFirstAndFiltered()
    {
        auto *journal = _f->openJournal(twoSections());
        runTask(journal->applyRefreshedTasksFromServer({task("t1", {}, {}, {}, "Prune the vines")}));
        const NoteModel older = note("Older", DateTime::wallClock(2024, 5, 1), QStringLiteral("s1"));
        const NoteModel newer = note("Newer", DateTime::wallClock(2024, 5, 2), std::nullopt, QStringLiteral("t1"));
        // The order goes by updatedAt: adding Older last must not put it on top.
        journal->addNote(newer);
        journal->addNote(older);
        const auto descriptions = [&] {
            QStringList list;
            for (const NoteModel &note : journal->filteredNotes.value())
                list.append(note.description);
            return list;
        };
        QCOMPARE(descriptions(), (QStringList{"Newer", "Older"}));
        // "VINES" is in neither note's text. Newer is found through its task t1, "Prune the
        // vines".
        journal->notesSearchText = QStringLiteral("VINES");
        QCOMPARE(descriptions(), QStringList{"Newer"});
        // The search is cleared so that the variety filter works alone. Older carries section s1;
        // Newer has no section, and its task belongs to the whole area.
        journal->notesSearchText = QString();
        journal->toggleVariety(_f->inner->sections.value().first());
        QCOMPARE(descriptions(), QStringList{"Older"});
    }

    void closeCancelsTheRunningLoad()
    {
        LogCapture log;
        _f->backend.backend.on("GET", tasksPath(), reply(200, tasksReply({taskJson("t1")})).delayed(2000ms));
        auto *journal = _f->openJournal();
        const Running loading(journal->generateListOfTasks());
        // The load must be waiting for its reply when the journal closes, or the test would not
        // reach a running request.
        QTRY_COMPARE(_f->requestsTo(tasksPath()).size(), 1);
        // The registry was given the journal's unique_ptr, so the raw pointers to it must not be
        // used from here on.
        InnerPageFixture::registry().remove<JournalPageController>();
        // The limit of 1000 ms is shorter than the 2000 ms delay of the reply, so the run can end
        // in time by being cancelled but not by being answered.
        QVERIFY(loading.wait(1000));
        QVERIFY(log.contains(JournalPageController::closeReason));
        QCOMPARE(_f->resultOverlays(), 0);
    }
};

ZELVANE_TEST_MAIN(JournalControllerTest)

} // namespace journal_controller_test

#include "journal_controller_test.moc"
