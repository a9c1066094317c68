// The task editor's controller against a backend on 127.0.0.1: what each save sends and how
// many requests it takes, where the saved task goes, what is unsaved and which question
// leaving asks, the preselection, the template saves with the map copy, and the autosave on
// the manual clock.

#include "task_editor_fixture.h"
#include "test_main.h"

#include "common/utils/routes/route_names.h"
#include "inner_page/page/tasks_for_employee/add_task/application/task_stage_rows.h"
#include "inner_page/page/tasks_for_employee/task_detail/task_detail_page_controller.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "platform/async/launch.h"

#include <QSignalSpy>

namespace task_editor_controller_test {

using namespace std::chrono_literals;
using namespace editor_records;


// The cases script replies on the fixture's backend, open an editor, change its fields, and then
// compare the recorded requests, the journal, the navigator and the reported results. Two kinds of
// time are in play. Where a case installs a ManualClock, the autosave pause moves on when the case
// advances it, whereas a delayed reply arrives without that clock moving. That is why the checks
// that depend on a reply or an overlay wait with the QTRY macros.
class TaskEditorControllerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TaskEditorFixture> _f;

    FakeBackend &backend() { return _f->backend.backend; }

    // Section s1 stands on st2 of st1 to st3, and s2 on st5 of st4 and st5. The two share no stage
    // id, so a stage found in a result tells which section it came from.
    static QList<SectionModel> twoSections()
    {
        return {section("s1", "st2", {"st1", "st2", "st3"}), section("s2", "st5", {"st4", "st5"})};
    }

    // An existing task of section s1 on stage st2, by "author-<id>".
    static TaskCreate existing(const QString &id, const QList<Due> &schedule = {}, const QJsonArray &photos = {})
    {
        // The task goes through Task::fromJson and toCreateObject, so the editor starts from a
        // record parsed like one the backend sends.
        QJsonObject json = taskJson(id, "s1", "st2", schedule, "Prune the vines");
        json.insert("photos", photos);
        return Task::fromJson(json).toCreateObject();
    }

    // A published map whose stage "Growth" holds the template tp1, and its copy, where the
    // stage is c-st1 and the template c-tp1.
    static TechmapModel publishedMap()
    {
        return techmap("m1", true, {stageJson("st1", "Growth", {templateJson("tp1", "st1", "Tie up", "Use soft string")})});
    }
    static QJsonObject copyOf(const TechmapModel &published)
    {
        // Starts from the published map's own JSON, so that what is not replaced here stays equal.
        // The stage name and the template's texts are repeated while their ids change, which
        // leaves the texts and the position as the ways to find tp1 again as c-tp1.
        QJsonObject copy = published.toJson();
        copy.insert("id", "m1-copy");
        copy.insert("is_published", false);
        copy.insert("stages", QJsonArray{stageJson("c-st1", "Growth", {templateJson("c-tp1", "c-st1", "Tie up", "Use soft string")})});
        return copy;
    }
    // The callback keeps a reference to the caller's list, and a report can come after the editor
    // has been removed. The list must therefore live until the case has finished waiting. The map
    // needs at least one stage, and that stage at least one template.
    AddTaskPageController *openTemplateSheet(const TechmapModel &map, QList<QVariantMap> &results)
    {
        const StageModel stage = map.stages->first();
        return _f->open({.source = AddTaskSource::editFromTechmapPage,
                         .taskCreate = stage.taskTemplates.first().toTaskCreate(GrowingAreaTarget{"a1"}),
                         .techmap = map, .stage = stage, .sideSheet = true,
                         .onResult = [&results](const QVariantMap &r) { results.append(r); }});
    }

    // The template sheet closed while its save is held: stage st1 holds tp1 ("Tie up"); "Tie"
    // is typed and sent, its reply held 600 ms (the next save's `secondAfter`), the row's text
    // typed meanwhile (none: nothing), and the sheet closed. A save that was not sent fails
    // the case where it waits for it.
    static void typedDuringTheHeldSaveRows()
    {
        QTest::addColumn<QString>("typedMeanwhile");
        QTest::newRow("closed during the save") << QString();
        QTest::newRow("typed during the save, then closed") << QStringLiteral("Tie it well");
    }
    TechmapModel tieUpMapWithItsFirstSaveHeld(std::chrono::milliseconds secondAfter)
    {
        // Replies are used in order, one for each PUT. The 600 ms hold on the first gives the case
        // time to type again and remove the editor while the request is still open.
        backend().on("PUT", templatesRoot + "/tp1",
                     QList<FakeReply>{reply(200, templateJson("tp1", "st1", "Tie")).delayed(600ms),
                                      reply(200, templateJson("tp1", "st1", "Tie it well")).delayed(secondAfter)});
        // The map is unpublished, so its template is saved in place and no copy of the map comes
        // into the count of requests.
        return techmap("m1", false, {stageJson("st1", "Growth", {templateJson("tp1", "st1", "Tie up")})});
    }
    // What the backend ends holding, and in how many saves.
    struct HeldSaveEnd {
        // The callers unpack this as [last, saves], so the order of the two fields matters.
        QString last;
        int saves = 1;
    };
    // Leaves the editor removed while its first PUT is still unanswered, and returns what the
    // caller should expect at the end: "Tie" after one save, or the later text after two. The
    // editor pointer must not be used after this call. The clock passed in has to be the installed
    // one, and installed before the sheet was opened.
    HeldSaveEnd closeDuringTheHeldSave(AddTaskPageController *editor, ManualClock &clock, const QString &typedMeanwhile)
    {
        editor->description = QStringLiteral("Tie");
        clock.advance(800ms);
        // On failure QTRY_COMPARE executes a plain return, which does not compile in a function
        // that returns a value, so it sits in a lambda that returns nothing. A failure leaves only
        // the lambda: the case is marked as failed, but this helper carries on.
        [&] { QTRY_COMPARE(countOf(backend(), "PUT", templatesRoot + "/tp1"), 1); }();
        if (!typedMeanwhile.isEmpty())
            editor->description = typedMeanwhile;
        // The removal is forced, so the controller goes although its save is still running. This
        // must come after the wait above, or the case would test a change that is still pending
        // instead of a request in flight.
        _f->registry().remove<AddTaskPageController>({}, Removal::Forced);
        return typedMeanwhile.isEmpty() ? HeldSaveEnd{QStringLiteral("Tie"), 1} : HeldSaveEnd{typedMeanwhile, 2};
    }

private slots:
    // Qt Test runs init and cleanup round each data row too, so a row starts with a new backend
    // whose count of requests is zero and with an empty journal.
    void init() { _f = std::make_unique<TaskEditorFixture>(); }
    void cleanup() { _f.reset(); }

    // --- saving tasks ---

    void createWithoutPhotosSendsOneRequest()
    {
        backend().on("POST", tasksRoot, reply(201, taskJson("t9", {}, {}, {}, "Water the beds")));
        auto *journal = _f->openJournal(twoSections());
        auto *editor = _f->open({.source = AddTaskSource::create, .sections = twoSections(), .journal = journal});
        QVERIFY(!editor->selectedSection.value()); // a journal create never preselects
        editor->description = QStringLiteral("  Water the beds ");
        // The spy has to be connected before submit, since the signal is emitted during the save.
        // Its first argument is the result the page closes with, from which taskOf reads the saved
        // task.
        QSignalSpy closed(editor, &AddTaskPageController::closeRequested);
        runTask(editor->submit());
        // A single request in total means that no images request was made for an editor without
        // photos.
        QCOMPARE(backend().requests().size(), 1);
        const QJsonObject body = requestsOf(backend(), "POST", tasksRoot).first();
        QCOMPARE(body.value("description").toString(), QStringLiteral("  Water the beds ")); // sent as typed
        QCOMPARE(body.value("author_id").toString(), QStringLiteral("me-1"));
        QCOMPARE(body.value("growing_area_id").toString(), QStringLiteral("a1"));
        // The journal lists the id from the reply, so what reaches it is the backend's record and
        // not the form's own content.
        QCOMPARE(ids(journal->tasks.value()), QStringList{"t9"});
        QCOMPARE(closed.size(), 1);
        QCOMPARE(TaskPageArguments::taskOf(closed.first().first())->id, QStringLiteral("t9"));
    }

    void createWithPhotosInSheetClosesFirst_data()
    {
        QTest::addColumn<bool>("sheet");
        QTest::newRow("side sheet closes before the photos") << true;
        QTest::newRow("route waits for the photos") << false;
    }
    void createWithPhotosInSheetClosesFirst()
    {
        QFETCH(bool, sheet);
        const QJsonArray uploaded{QJsonObject{{"original_url", "https://img.test/1.jpg"}, {"thumbnail_url", "https://img.test/1s.jpg"}}};
        backend().on("POST", tasksRoot, reply(201, taskJson("t9")));
        // The hold on the images reply is what separates the two rows. It keeps the photos
        // outstanding long enough to see whether submit waited for them.
        backend().on("POST", tasksRoot + "/t9/images", reply(200, QJsonObject{{"images", uploaded}}).delayed(600ms));
        auto *journal = _f->openJournal(twoSections());
        auto *editor = _f->open({.source = AddTaskSource::create, .sections = twoSections(), .journal = journal, .sideSheet = sheet});
        editor->description = QStringLiteral("Photograph the leaves");
        editor->addPhotos({_f->localPhoto()});
        runTask(editor->submit());
        QVERIFY(editor->isClosing());
        QCOMPARE(ids(journal->tasks.value()), QStringList{"t9"});
        // By now submit has returned in both rows. In the sheet row the photos are still missing
        // and have to be waited for, while in the route row they must be there at once, so that
        // branch compares without waiting.
        if (sheet) {
            // Closed while the images request still runs; the journal gets the photos later.
            QVERIFY(journal->tasks.value().first().photos.isEmpty());
            QTRY_COMPARE(journal->tasks.value().first().photos.size(), 1);
        } else {
            QCOMPARE(journal->tasks.value().first().photos.size(), 1);
        }
        // In both rows the images reply has reached the journal by this point, so the last
        // recorded request is the upload. The file has to be sent as a part named "new_images".
        const QList<MultipartPart> parts = backend().requests().last().multipartParts();
        QVERIFY(std::any_of(parts.cbegin(), parts.cend(), [](const MultipartPart &p) { return p.name == "new_images"; }));
    }

    void editSendsPhotosToTheCopyAndKeepsTheAuthor()
    {
        const QJsonObject saved = taskJson("t1", "s1", "st2");
        const QJsonObject copy = taskJson("t1-copy", "s1", "st2");
        // The reply to this edit carries two records, the saved task and a copy of it. The photos
        // added in the editor belong to the copy, so the only images path scripted is the one of
        // t1-copy.
        backend().on("PUT", tasksRoot + "/t1", reply(200, QJsonObject{{"task", saved}, {"copied_task", copy}}));
        backend().on("POST", tasksRoot + "/t1-copy/images",
                     reply(200, QJsonObject{{"images", QJsonArray{QJsonObject{{"original_url", "https://img.test/c.jpg"}}}}}));
        auto *journal = _f->openJournal(twoSections());
        journal->addTask(task("t1", "s1", "st2"));
        // The editor is not handed the journal here, yet the journal opened above must still
        // receive both records.
        auto *editor = _f->open({.source = AddTaskSource::edit, .sections = twoSections(), .taskCreate = existing("t1")});
        QCOMPARE(editor->selectedSection.value()->id, QStringLiteral("s1"));
        editor->addPhotos({_f->localPhoto()});
        QSignalSpy closed(editor, &AddTaskPageController::closeRequested);
        runTask(editor->submit());
        QCOMPARE(countOf(backend(), "PUT", tasksRoot + "/t1"), 1);
        QCOMPARE(countOf(backend(), "POST", tasksRoot + "/t1-copy/images"), 1);
        // The signed-in user is "me-1", so an author of "author-t1" shows that an edit sends back
        // the author the task came with.
        QCOMPARE(requestsOf(backend(), "PUT", tasksRoot).first().value("author_id").toString(), QStringLiteral("author-t1"));
        QCOMPARE(TaskPageArguments::taskOf(closed.first().first())->id, QStringLiteral("t1-copy"));
        // The copy is put before the task it was made from, and t1 stays listed once.
        QCOMPARE(ids(journal->tasks.value()), (QStringList{"t1-copy", "t1"}));
        QCOMPARE(journal->tasks.value().first().photos.size(), 1);
    }

    // A copy saved from the task detail is what the open detail goes on with, also when its
    // photos are still on their way (the detail takes the copy again with them).
    void copyIsShownByTheOpenDetail_data()
    {
        QTest::addColumn<bool>("photo");
        QTest::newRow("without photos") << false;
        QTest::newRow("photo sent after the sheet closed") << true;
    }
    void copyIsShownByTheOpenDetail()
    {
        QFETCH(bool, photo);
        const QJsonArray uploaded{QJsonObject{{"original_url", "https://img.test/1.jpg"}}};
        backend().on("POST", tasksRoot, reply(201, taskJson("t1-copy", "s1", "st2", {}, "Prune the vines")));
        backend().on("POST", tasksRoot + "/t1-copy/images", reply(200, QJsonObject{{"images", uploaded}}).delayed(300ms));
        auto *journal = _f->openJournal(twoSections());
        const Task original = task("t1", "s1", "st2", {}, "Prune the vines");
        journal->addTask(original);
        // The detail's controller is registered without a page of its own, which is enough for the
        // editor's save to find and update it.
        auto *detail = _f->registry().put(std::make_unique<TaskDetailPageController>(
            TaskDetailArguments{.task = original, .sideSheet = true, .journal = journal}));
        auto *editor = _f->open({.source = AddTaskSource::copy, .sections = twoSections(), .taskCreate = original.toCopyObject(),
                                 .journal = journal, .sideSheet = true});
        if (photo)
            editor->addPhotos({_f->localPhoto()});
        runTask(editor->submit());
        // Checked without a wait, also in the photo row, where the images reply is held for 300
        // ms. The detail must change to the copy as soon as the copy is saved and take its photos
        // in a second step.
        QCOMPARE(detail->task.value().id, QStringLiteral("t1-copy"));
        QCOMPARE(ids(journal->tasks.value()), (QStringList{"t1-copy", "t1"}));
        if (photo)
            QTRY_COMPARE(detail->task.value().photos.size(), 1);
    }

    void unchangedPhotosSendNoImagesRequest()
    {
        // The task already has this photo when the editor opens, and the reply lists it again. A
        // photo that was loaded with the task must not count as a new one to upload.
        const QJsonArray photos{QJsonObject{{"original_url", "https://img.test/a.jpg"}}};
        QJsonObject saved = taskJson("t1", "s1", "st2");
        saved.insert("photos", photos);
        backend().on("PUT", tasksRoot + "/t1", reply(200, saved));
        auto *editor = _f->open({.source = AddTaskSource::edit, .sections = twoSections(), .taskCreate = existing("t1", {}, photos)});
        editor->description = QStringLiteral("Prune the vines twice");
        runTask(editor->submit());
        // The text did change, so the one request is the PUT.
        QCOMPARE(backend().requests().size(), 1);
    }

    void failedSaveKeepsTheEditorOpen_data()
    {
        QTest::addColumn<AddTaskSource>("source");
        QTest::newRow("create") << AddTaskSource::create;
        QTest::newRow("edit") << AddTaskSource::edit;
    }
    void failedSaveKeepsTheEditorOpen()
    {
        QFETCH(AddTaskSource, source);
        // Both saves are scripted to fail, and each row uses the one that fits its source.
        backend().on("POST", tasksRoot, reply(500, QJsonObject{}));
        backend().on("PUT", tasksRoot + "/t1", reply(500, QJsonObject{}));
        std::optional<TaskCreate> edited;
        if (source == AddTaskSource::edit)
            edited = existing("t1");
        auto *editor = _f->open({.source = source, .sections = twoSections(), .taskCreate = edited});
        editor->description = QStringLiteral("Something typed");
        runTask(editor->submit());
        // After the failure the form must be usable again: still open, with the typed text kept
        // and the button no longer loading, so that the user can press Save a second time.
        QVERIFY(!editor->isClosing());
        QCOMPARE(editor->description.value(), QStringLiteral("Something typed"));
        QVERIFY(!editor->isButtonLoading.value());
        QTRY_COMPARE(_f->resultOverlays(), 1);
    }

    // Save again after a failed edit on the editor's page, with the failure box of the first
    // try still over it: the saved task closes the page (not the box) and reaches its opener.
    void savedAgainUnderTheFailureBoxClosesTheEditorPage()
    {
        // The first PUT is refused and the second is answered with the task.
        backend().on("PUT", tasksRoot + "/t1", QList<FakeReply>{reply(500, QJsonObject{}), reply(200, taskJson("t1", "s1", "st2"))});
        // The fixture opens the controller without a page, so an empty widget is pushed under the
        // editor's route name to stand for it. The pending result is done once that route is
        // closed, and holds what it was closed with.
        const PendingResult opened = _f->navigator.toPage(
            {.name = RouteName::addTaskPage, .page = [] { return new QWidget; }, .transition = RouteTransition::None});
        auto *editor = _f->open({.source = AddTaskSource::edit, .sections = twoSections(), .taskCreate = existing("t1")});
        editor->description = QStringLiteral("Prune the vines twice");
        runTask(editor->submit());
        // The box has to be up before the second save, otherwise the case would not show which of
        // the two gets closed. The current route is still the editor's while the box is over it.
        QTRY_COMPARE(_f->resultOverlays(), 1);
        QCOMPARE(_f->navigator.currentRoute(), RouteName::addTaskPage);
        runTask(editor->submit());
        // Had the save closed the box on top instead of the page, this result would still be
        // pending.
        QVERIFY(opened.isDone());
        const std::optional<Task> saved = TaskPageArguments::taskOf(opened.value());
        QVERIFY(saved);
        QCOMPARE(saved->id, QStringLiteral("t1"));
    }

    // The editor closed while its Save runs (left after Save, the reply still on its way): the
    // saved record reaches its owner all the same (a task the journal, a new template the map
    // editor), so an editor opened again starts from it; a failure no editor shows any more
    // shows the failure box.
    void closedDuringItsSaveTheRecordReachesItsOwner_data()
    {
        QTest::addColumn<bool>("templateMade");
        QTest::addColumn<int>("status");
        QTest::newRow("task edited") << false << 200;
        QTest::newRow("task edit refused") << false << 500;
        QTest::newRow("template created") << true << 201;
        QTest::newRow("template creation refused") << true << 500;
    }
    // Two kinds of record are crossed with two outcomes. The method, path and answer are chosen
    // once at the top, so the steps of saving and closing are the same in the four rows.
    void closedDuringItsSaveTheRecordReachesItsOwner()
    {
        QFETCH(bool, templateMade);
        QFETCH(int, status);
        const bool saved = status < 300;
        const QString typed = QStringLiteral("Prune the vines twice");
        QList<QVariantMap> results;
        JournalPageController *journal = _f->openJournal(twoSections());
        journal->addTask(task("t1", "s1", "st2"));
        const TechmapModel map = techmap("m1", false, {stageJson("st1", "Growth")});
        const QByteArray method = templateMade ? "POST" : "PUT";
        const QString path = templateMade ? templatesRoot : tasksRoot + "/t1";
        const QJsonObject answer = templateMade ? templateJson("tp9", "st1", typed) : taskJson("t1", "s1", "st2", {}, typed);
        // The answer is held for 400 ms, so the editor can be removed after the request has
        // arrived and before it is answered.
        backend().on(method, path, reply(status, saved ? answer : QJsonObject{}).delayed(400ms));
        // A creation refused looks for the template it may have made: the stage lists none.
        backend().on("GET", "/farm/api/v1/techmaps/m1", reply(200, techmapJson("m1", false, {stageJson("st1", "Growth")})));
        auto *editor = templateMade
            ? _f->open({.source = AddTaskSource::createFromTechmapPage, .techmap = map, .stage = map.stages->first(),
                        .sideSheet = true, .onResult = [&results](const QVariantMap &r) { results.append(r); }})
            : _f->open({.source = AddTaskSource::edit, .sections = twoSections(), .taskCreate = existing("t1")});
        editor->description = typed;
        // The save is launched and not run to its end, because it has to be under way when the
        // editor goes.
        launch(editor->submit(), QStringLiteral("save, then close"));
        // Waits until the backend has recorded the request. Removing the editor earlier could stop
        // the save before it was sent, which is a different case.
        QTRY_COMPARE(countOf(backend(), method, path), 1);
        _f->registry().remove<AddTaskPageController>({}, Removal::Forced);

        // Where the record turns up depends on its kind: a new template is reported once through
        // the callback as "create", while an edited task replaces the text of t1 in the journal. A
        // refusal gives one failure box and no report.
        if (saved && templateMade) {
            QTRY_COMPARE(results.size(), 1);
            QCOMPARE(results.first().value("action").toString(), QStringLiteral("create"));
            QCOMPARE(results.first().value("taskTemplate").value<TaskTemplateModel>().description, typed);
        } else if (saved) {
            QTRY_COMPARE(journal->tasks.value().first().description, typed);
        } else {
            QTRY_COMPARE(_f->resultOverlays(), 1);
            QCOMPARE(results.size(), 0);
        }
        // Closing must not send the save a second time, whether it succeeded or was refused.
        QCOMPARE(countOf(backend(), method, path), 1);
    }

    // A creation whose answer was lost may have been made all the same: the area's tasks are
    // read, and the one task of the sent text and author that the journal did not list is
    // taken as made (the editor closes as after a success, and Save is not needed again);
    // without such a task the failure stands and the editor stays.
    void failedCreationFindsTheTaskItMade_data()
    {
        QTest::addColumn<QString>("foundAuthor");
        QTest::addColumn<bool>("taken");
        QTest::newRow("made all the same") << "me-1" << true;
        QTest::newRow("another's task of that text") << "someone-else" << false;
    }
    void failedCreationFindsTheTaskItMade()
    {
        QFETCH(QString, foundAuthor);
        QFETCH(bool, taken);
        const QString text = QStringLiteral("Water the beds");
        // Two tasks share the sent text. The earlier one has the right author but is already in
        // the journal, so it must be passed over. The later one is new, and the row's author
        // decides whether it is accepted.
        QJsonObject earlier = taskJson("t1", {}, {}, {}, text);
        earlier.insert("author_id", "me-1");
        QJsonObject found = taskJson("t9", {}, {}, {}, text);
        found.insert("author_id", foundAuthor);
        backend().on("POST", tasksRoot, reply(500, QJsonObject{}));
        // The reply lists both tasks, with the earlier one first, so taking the first match by
        // text and author would pick t1 and fail the case.
        backend().on("GET", "/farm/api/v1/growing-areas/a1/tasks", reply(200, QJsonObject{{"tasks", QJsonArray{earlier, found}}}));
        auto *journal = _f->openJournal(twoSections());
        journal->addTask(Task::fromJson(earlier)); // the same text, made before
        auto *editor = _f->open({.source = AddTaskSource::create, .sections = twoSections(), .journal = journal});
        editor->description = text;
        QSignalSpy closed(editor, &AddTaskPageController::closeRequested);
        runTask(editor->submit());
        // The lookup replaces a second attempt: the creation is sent once, whether or not a task
        // is found.
        QCOMPARE(countOf(backend(), "POST", tasksRoot), 1);
        QCOMPARE(ids(journal->tasks.value()).contains(QStringLiteral("t9")), taken);
        // A task that was found closes the editor exactly once, as an ordinary success does.
        QCOMPARE(closed.size(), taken ? 1 : 0);
        if (!taken) {
            QCOMPARE(editor->description.value(), text);
            QTRY_COMPARE(_f->resultOverlays(), 1);
        }
    }

    void failedPhotosFollowTheSuccess()
    {
        backend().on("POST", tasksRoot, reply(201, taskJson("t9")));
        // The task itself is created and only its images are refused, so the editor closes and the
        // journal keeps t9 without the photo.
        backend().on("POST", tasksRoot + "/t9/images", reply(400, QJsonObject{}));
        ManualClock clock;
        // The clock is a local object and the installed instance is shared, so the instance is set
        // back to null before the case ends.
        Clock::setInstance(&clock);
        auto *journal = _f->openJournal();
        auto *editor = _f->open({.source = AddTaskSource::create, .journal = journal});
        editor->description = QStringLiteral("With a photo");
        editor->addPhotos({_f->localPhoto()});
        runTask(editor->submit());
        QVERIFY(editor->isClosing());
        QCOMPARE(ids(journal->tasks.value()), QStringList{"t9"});
        // The record was saved: its success text first, then the failure box for the photos.
        clock.advance(0ms);
        widget_helpers::settle();
        QCOMPARE(_f->resultOverlays(), 1);
        QVERIFY(showsResultMessage());
        // One overlay shows before this step and one after it, but only the first has a message.
        // The failure box thus follows the success text and does not lie on top of it.
        clock.advance(1000ms);
        widget_helpers::settle();
        QCOMPARE(_f->resultOverlays(), 1);
        QVERIFY(!showsResultMessage());
        Clock::setInstance(nullptr);
    }

    // Whether a result overlay with a message (the success text) shows.
    bool showsResultMessage() const
    {
        const QList<QWidget *> messages = _f->host.findChildren<QWidget *>(QStringLiteral("resultMessage"));
        // isVisibleTo asks whether the message would show if the host did, so the answer does not
        // depend on the host window being on the screen.
        return std::any_of(messages.cbegin(), messages.cend(), [this](QWidget *w) { return w->isVisibleTo(&_f->host); });
    }

    // The dates field of a closed task lists the days from today on; an open task lists all.
    void closedTaskListsOnlyTodayAndLater_data()
    {
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("text");
        // Today comes from GrowingAreaTimeConverter here and in the case itself, so that the
        // expected text and the schedule are built from the same day. If today were 10 May, the
        // closed task would read "10.05, 11.05" and the open one "09.05, 10.05, 11.05".
        const QDate today = GrowingAreaTimeConverter::now().date();
        const QString yesterday = today.addDays(-1).toString(u"dd.MM");
        const QString tomorrow = today.addDays(1).toString(u"dd.MM");
        QTest::newRow("closed") << true << today.toString(u"dd.MM") + ", " + tomorrow;
        QTest::newRow("open") << false << yesterday + ", " + today.toString(u"dd.MM") + ", " + tomorrow;
    }
    void closedTaskListsOnlyTodayAndLater()
    {
        QFETCH(bool, closed);
        QFETCH(QString, text);
        const QDate today = GrowingAreaTimeConverter::now().date();
        const auto day = [today](int offset) { return today.addDays(offset).toString(Qt::ISODate); };
        // The same three days, yesterday to tomorrow, are given in both rows, and closedAt is the
        // one difference between them.
        TaskCreate edited = existing("t1", {{day(-1), {}, true}, {day(0), {}, true}, {day(1), {}, true}});
        if (closed)
            edited.closedAt = DateTime::wallClock(today.year(), today.month(), today.day(), 8, 0, 0);
        auto *editor = _f->open({.source = AddTaskSource::edit, .sections = twoSections(), .taskCreate = edited});
        QCOMPARE(editor->datesText(), text);
    }

    void blankDescriptionSendsNothing()
    {
        auto *editor = _f->open({.source = AddTaskSource::create});
        editor->description = QStringLiteral("   ");
        QVERIFY(!editor->isSubmitEnabled.value());
        // submit is called although the button is disabled, because the method itself has to
        // refuse a blank text and not rely on the button.
        runTask(editor->submit());
        QCOMPARE(backend().requests().size(), 0);
    }

    // --- what is unsaved, what leaving asks ---

    void unsavedChangesAndTheLeaveQuestion_data()
    {
        QTest::addColumn<AddTaskSource>("source");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("unsaved");
        QTest::addColumn<bool>("creation");
        // A change of assignee alone and spaces added to the end of the text do not count as
        // unsaved in an edit, while adding or removing a date does. The last column tells which
        // question is asked on leaving: it is false for an edit, and true for a day task, a copy
        // and a new task.
        QTest::newRow("edit, assignee only") << AddTaskSource::edit << "assignee" << false << false;
        QTest::newRow("edit, a date added") << AddTaskSource::edit << "date" << true << false;
        QTest::newRow("edit, a date removed") << AddTaskSource::edit << "undate" << true << false;
        QTest::newRow("edit, text padded") << AddTaskSource::edit << "padding" << false << false;
        QTest::newRow("day task, text") << AddTaskSource::dayTasks << "text" << true << true;
        QTest::newRow("copy, priority") << AddTaskSource::copy << "priority" << true << true;
        QTest::newRow("create, section") << AddTaskSource::create << "section" << true << true;
        QTest::newRow("create, nothing") << AddTaskSource::create << "" << false << true;
    }
    void unsavedChangesAndTheLeaveQuestion()
    {
        QFETCH(AddTaskSource, source);
        QFETCH(QString, change);
        QFETCH(bool, unsaved);
        QFETCH(bool, creation);
        std::optional<TaskCreate> given;
        // The edited task starts with one date assigned to u1. The assignee row changes its first
        // entry and the "undate" row clears it, so the schedule must not be empty here.
        if (source == AddTaskSource::edit)
            given = existing("t1", {{"2024-05-01", "u1"}});
        if (source == AddTaskSource::copy)
            given = Task::fromJson(taskJson("t1", "s1", "st2")).toCopyObject();
        // A day task is opened with a target and nothing else, so the text typed later is its one
        // change.
        if (source == AddTaskSource::dayTasks) {
            TaskCreate day;
            day.target = GrowingAreaTarget{"a1"};
            given = day;
        }
        auto *editor = _f->open({.source = source, .sections = twoSections(), .taskCreate = given});
        QList<TaskDeadline> schedule = editor->schedule.value();
        if (change == u"assignee")
            schedule.first().assigneeId = QStringLiteral("u2");
        else if (change == u"date")
            schedule.append(dueOn(5, 2));
        else if (change == u"undate")
            schedule.clear();
        // The schedule is written back even in the rows that left it alone. The row "create,
        // nothing" shows that assigning an equal schedule does not count as a change.
        editor->schedule = schedule;
        if (change == u"padding")
            editor->description = editor->description.value() + "  ";
        if (change == u"text")
            editor->description = QStringLiteral("Harvest");
        if (change == u"priority")
            editor->priority = TaskPriority::high;
        if (change == u"section")
            editor->updateSelectedSection(twoSections().last());
        QCOMPARE(editor->hasUnsavedChanges(), unsaved);
        QCOMPARE(editor->asksLeaveCreation(), creation);
        // back() closes at once when nothing is unsaved. Otherwise it keeps the editor open and
        // puts the question on the navigator's stack, which is waited for below.
        editor->back();
        QCOMPARE(editor->isClosing(), !unsaved);
        if (unsaved)
            QTRY_VERIFY(_f->navigator.stack().size() > 1); // the question is open
    }

    void preselection_data()
    {
        QTest::addColumn<AddTaskSource>("source");
        QTest::addColumn<bool>("withTask");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("stage");
        QTest::newRow("create never") << AddTaskSource::create << false << "" << "";
        // A day task whose given task already has a target, here the whole area, keeps that
        // choice, so nothing is selected. Opened without a task, it takes the only section and
        // that section's current stage, s1 and st2.
        QTest::newRow("day task with its task") << AddTaskSource::dayTasks << true << "" << "";
        QTest::newRow("day task without one") << AddTaskSource::dayTasks << false << "s1" << "st2";
        QTest::newRow("edit keeps its target") << AddTaskSource::edit << true << "s1" << "st2";
    }
    void preselection()
    {
        QFETCH(AddTaskSource, source);
        QFETCH(bool, withTask);
        QFETCH(QString, section);
        QFETCH(QString, stage);
        // The function has to be named with its namespace, because QFETCH above declares a local
        // variable called section that hides it. A single section is given, so there is only one
        // candidate to preselect.
        const QList<SectionModel> one{journal_records::section("s1", "st2", {"st1", "st2"})};
        std::optional<TaskCreate> given;
        if (withTask && source == AddTaskSource::edit)
            given = existing("t1");
        else if (withTask) {
            TaskCreate day;
            day.target = GrowingAreaTarget{"a1"};
            given = day;
        }
        auto *editor = _f->open({.source = source, .sections = one, .taskCreate = given});
        QCOMPARE(editor->selectedSection.value() ? editor->selectedSection.value()->id : QString(), section);
        QCOMPARE(editor->selectedStage.value() ? editor->selectedStage.value()->id : QString(), stage);
    }

    void stageOutsideTheMapKeepsItsId()
    {
        // Stage "gone" is not among the stages of s1, so it cannot be shown as a selected stage.
        // Its id must still be in the built task, or saving some other change would take the task
        // off its stage.
        QJsonObject json = taskJson("t1", "s1", "gone");
        auto *editor = _f->open({.source = AddTaskSource::edit, .sections = twoSections(), .taskCreate = Task::fromJson(json).toCreateObject()});
        QCOMPARE(editor->selectedSection.value()->id, QStringLiteral("s1"));
        const TaskCreate built = editor->buildTaskCreate();
        // section() gives a pointer that is null when the target is not a section, so it is
        // checked before the stage is read.
        const SectionTarget *target = built.target.section();
        QVERIFY(target);
        QCOMPARE(target->stageId.value_or(QString()), QStringLiteral("gone"));
    }

    void photosStopAtThree()
    {
        auto *editor = _f->open({.source = AddTaskSource::create});
        editor->addPhotos({_f->localPhoto(), _f->localPhoto()});
        // Two photos are in place, so only one of these three fits and the other two are dropped
        // without an error.
        editor->addPhotos({_f->localPhoto(), _f->localPhoto(), _f->localPhoto()});
        QCOMPARE(editor->photos.value().size(), 3);
    }

    // --- stage rows ---

    void stageRows_data()
    {
        QTest::addColumn<QList<SectionModel>>("sections");
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<bool>("wheel");
        QTest::addColumn<QStringList>("labels");
        const QList<SectionModel> one{journal_records::section("s1", "st2", {"st1", "st2"})};
        // The wheel keeps the name of the current stage and adds the mark after it, while the menu
        // shows the mark in place of the name. The menu also puts the section's name in front,
        // unless a section has been chosen.
        QTest::newRow("one section, wheel: bare names") << one << false << true
                                                        << QStringList{"Stage st1", "Stage st2 (текущий этап)"};
        QTest::newRow("one section, menu: prefixed") << one << false << false
                                                     << QStringList{"Bed s1: Stage st1", "Bed s1: Текущий этап"};
        QTest::newRow("chosen section, menu: no prefix") << one << true << false << QStringList{"Stage st1", "Текущий этап"};
        // Both sections have the stages m1 and m2, but s1 stands on m2 and s2 on m1. Two sections
        // with two stages give four rows, grouped by section and in stage order, and the mark
        // falls on a different stage in each group.
        const QList<SectionModel> shared{journal_records::section("s1", "m2", {"m1", "m2"}), journal_records::section("s2", "m1", {"m1", "m2"})};
        QTest::newRow("shared map: a row per section") << shared << false << false
                                                       << QStringList{"Bed s1: Stage m1", "Bed s1: Текущий этап",
                                                                      "Bed s2: Текущий этап", "Bed s2: Stage m2"};
    }
    void stageRows()
    {
        QFETCH(QList<SectionModel>, sections);
        QFETCH(bool, chosen);
        QFETCH(bool, wheel);
        QFETCH(QStringList, labels);
        const auto rows = TaskStageRows::forSections(sections, chosen ? std::optional<SectionModel>(sections.first()) : std::nullopt,
                                                     wheel ? TaskStageRows::Chooser::wheel : TaskStageRows::Chooser::menu);
        QStringList got;
        for (const SectionStageSelection &row : rows)
            got.append(row.label());
        QCOMPARE(got, labels);
    }

    void wheelCutsAfterForty()
    {
        const QString forty(40, QLatin1Char('x'));
        QCOMPARE(TaskStageRows::shortenForWheel(forty), forty);
        // Forty characters are kept whole. With 41 the first forty remain and an ellipsis is
        // added, so a shortened label is 41 characters long.
        QCOMPARE(TaskStageRows::shortenForWheel(forty + "y"), forty + QChar(0x2026));
    }

    void choosingAStageOfAnotherSectionSetsIt()
    {
        auto *editor = _f->open({.source = AddTaskSource::create, .sections = twoSections()});
        const SectionModel b = twoSections().last();
        // b is section s2, whose first stage is st4. Giving the section's id along with the stage
        // lets the editor set both, although no section was selected before.
        editor->selectStage(b.techmap.stages.first(), b.id);
        QCOMPARE(editor->selectedSection.value()->id, QStringLiteral("s2"));
        QCOMPARE(editor->selectedStage.value()->id, QStringLiteral("st4"));
        editor->updateSelectedSection(b);
        QCOMPARE(editor->selectedStage.value()->id, QStringLiteral("st5")); // back to its current stage
    }

    // --- templates ---

    void publishedMapIsCopiedAndTheTemplateFound_data()
    {
        QTest::addColumn<QJsonObject>("copiedTemplate");
        QTest::addColumn<QString>("expectedId");
        // The copy holds one template, and each row leaves less to recognise it by. The first
        // keeps the id tp1 under another text, the second has a new id but both texts, and the
        // third shares neither and can only be matched as the first template of its stage.
        QTest::newRow("same id") << templateJson("tp1", "c-st1", "Other text") << "tp1";
        QTest::newRow("same texts") << templateJson("new", "c-st1", "Tie up", "Use soft string") << "new";
        QTest::newRow("by position") << templateJson("pos", "c-st1", "Renamed") << "pos";
    }
    void publishedMapIsCopiedAndTheTemplateFound()
    {
        QFETCH(QJsonObject, copiedTemplate);
        QFETCH(QString, expectedId);
        const TechmapModel original = techmap("m1", true, {stageJson("st1", "Growth", {templateJson("tp1", "st1", "Tie up", "Use soft string")})});
        QJsonObject copy = original.toJson();
        copy.insert("id", "m1-copy");
        copy.insert("is_published", false);
        copy.insert("stages", QJsonArray{stageJson("c-st1", "Growth", {copiedTemplate})});
        backend().on("POST", "/farm/api/v1/techmaps/m1/copy", reply(201, copy));
        // The PUT is scripted for the expected template alone, so a change sent to another
        // template would not get this answer.
        backend().on("PUT", templatesRoot + "/" + expectedId, reply(200, templateJson(expectedId, "c-st1", "Tie up firmly")));
        QList<QVariantMap> results;
        const StageModel stage = original.stages->first();
        // This editor is not opened as a side sheet and has no result callback. The copy and the
        // save are started by submit and not by the autosave.
        auto *editor = _f->open({.source = AddTaskSource::editFromTechmapPage, .taskCreate = stage.taskTemplates.first().toTaskCreate(GrowingAreaTarget{"a1"}),
                                 .techmap = original, .stage = stage});
        editor->description = QStringLiteral("Tie up firmly");
        runTask(editor->submit());
        QCOMPARE(countOf(backend(), "POST", "/farm/api/v1/techmaps/m1/copy"), 1);
        const QList<QJsonObject> puts = requestsOf(backend(), "PUT", templatesRoot + "/" + expectedId);
        QCOMPARE(puts.size(), 1);
        // The request has to name the copy's stage. The id st1, with which the editor was opened,
        // belongs to the published map.
        QCOMPARE(puts.first().value("stage_id").toString(), QStringLiteral("c-st1"));
        QVERIFY(editor->isClosing());
    }

    void stageMoveReportsThePreviousStageOnce()
    {
        const TechmapModel map = techmap("m1", false, {stageJson("st1", "Growth", {templateJson("tp1", "st1", "Tie up")}), stageJson("st2", "Bloom")});
        // Two saves are expected, and both replies place the template on st2, where the first one
        // moved it.
        backend().on("PUT", templatesRoot + "/tp1", QList<FakeReply>{reply(200, templateJson("tp1", "st2", "Tie up")), reply(200, templateJson("tp1", "st2", "Tie up again"))});
        QList<QVariantMap> results;
        ManualClock clock;
        Clock::setInstance(&clock);
        auto *editor = openTemplateSheet(map, results);
        // A change of stage alone is an edit that the autosave sends after the pause.
        editor->selectStage(SimpleStage::fromStageModel(map.stages->at(1)));
        clock.advance(800ms);
        QTRY_COMPARE(results.size(), 1);
        editor->description = QStringLiteral("Tie up again");
        clock.advance(800ms);
        QTRY_COMPARE(results.size(), 2);
        QCOMPARE(results.at(0).value("prevStageId").toString(), QStringLiteral("st1"));
        QCOMPARE(results.at(0).value("stageId").toString(), QStringLiteral("st2"));
        // After the first report, st2 is the stage the template comes from. If the second report
        // still named st1, its receiver would be told of the same move again.
        QCOMPARE(results.at(1).value("prevStageId").toString(), QStringLiteral("st2"));
        Clock::setInstance(nullptr);
    }

    void autosaveWaitsForThePauseAndSendsEditsMadeMeanwhile()
    {
        const TechmapModel map = techmap("m1", false, {stageJson("st1", "Growth", {templateJson("tp1", "st1", "Tie up")})});
        // The first reply is held for 400 ms, so the case can type again while that request is
        // open.
        backend().on("PUT", templatesRoot + "/tp1",
                     QList<FakeReply>{reply(200, templateJson("tp1", "st1", "Tie up 5")).delayed(400ms), reply(200, templateJson("tp1", "st1", "later"))});
        int results = 0;
        ManualClock clock;
        Clock::setInstance(&clock);
        auto *editor = _f->open({.source = AddTaskSource::editFromTechmapPage,
                                 .taskCreate = map.stages->first().taskTemplates.first().toTaskCreate(GrowingAreaTarget{"a1"}),
                                 .techmap = map, .stage = map.stages->first(), .sideSheet = true,
                                 .onResult = [&results](const QVariantMap &) { ++results; }});
        // Each edit restarts the pause. Five edits 500 ms apart cover 2500 ms without a request,
        // since no gap reaches 800 ms. The 300 ms after the loop complete the 800 ms since "Tie up
        // 5".
        for (int i = 1; i <= 5; ++i) {
            editor->description = QStringLiteral("Tie up %1").arg(i);
            clock.advance(500ms);
        }
        QCOMPARE(countOf(backend(), "PUT", templatesRoot + "/tp1"), 0);
        clock.advance(300ms);
        QTRY_COMPARE(countOf(backend(), "PUT", templatesRoot + "/tp1"), 1);
        QVERIFY(editor->isSaving.value());
        // Typed while the request runs: sent by a round of its own after the reply.
        editor->description = QStringLiteral("later");
        // The first save is reported while "later" is still unsent, so the reply must not be taken
        // as covering the newer text.
        QTRY_COMPARE(results, 1);
        QVERIFY(editor->isSavedVisible.value());
        // The text typed during the request needs a pause of its own on the manual clock before it
        // is sent, which makes the second PUT.
        clock.advance(800ms);
        QTRY_COMPARE(countOf(backend(), "PUT", templatesRoot + "/tp1"), 2);
        QCOMPARE(requestsOf(backend(), "PUT", templatesRoot).last().value("description").toString(), QStringLiteral("later"));
        QTRY_COMPARE(results, 2);
        Clock::setInstance(nullptr);
    }

    // The autosave tells "Task successfully edited" when it sent new images; a change of the
    // text alone shows only the header's saved state.
    void autosaveTellsOfSentImages_data()
    {
        QTest::addColumn<bool>("photo");
        QTest::newRow("images only") << true;
        QTest::newRow("text only") << false;
    }
    void autosaveTellsOfSentImages()
    {
        QFETCH(bool, photo);
        const TechmapModel map = techmap("m1", false, {stageJson("st1", "Growth", {templateJson("tp1", "st1", "Tie up")})});
        // The reply repeats the text the form holds in that row: unchanged when a photo is added,
        // "Tie" when the text is edited.
        backend().on("PUT", templatesRoot + "/tp1", reply(200, templateJson("tp1", "st1", photo ? "Tie up" : "Tie")));
        backend().on("POST", templatesRoot + "/tp1/images",
                     reply(200, QJsonObject{{"images", QJsonArray{QJsonObject{{"original_url", "https://img.test/t.jpg"}}}}}));
        ManualClock clock;
        Clock::setInstance(&clock);
        auto *editor = _f->open({.source = AddTaskSource::editFromTechmapPage,
                                 .taskCreate = map.stages->first().taskTemplates.first().toTaskCreate(GrowingAreaTarget{"a1"}),
                                 .techmap = map, .stage = map.stages->first(), .sideSheet = true, .onResult = [](const QVariantMap &) {}});
        if (photo)
            editor->addPhotos({_f->localPhoto()});
        else
            editor->description = QStringLiteral("Tie");
        clock.advance(800ms);
        QTRY_VERIFY(editor->isSavedVisible.value());
        QCOMPARE(countOf(backend(), "POST", templatesRoot + "/tp1/images"), photo ? 1 : 0);
        // The overlay is counted once the saved state shows. A save of the text must not put a box
        // over the form, or it would appear after every pause in typing.
        QCOMPARE(_f->resultOverlays(), photo ? 1 : 0);
        Clock::setInstance(nullptr);
    }

    void failedAutosaveShowsNotSavedAndRetries()
    {
        const TechmapModel map = techmap("m1", false, {stageJson("st1", "Growth", {templateJson("tp1", "st1", "Tie up")})});
        // The first attempt is refused and the retry is accepted.
        backend().on("PUT", templatesRoot + "/tp1", QList<FakeReply>{reply(400, QJsonObject{}), reply(200, templateJson("tp1", "st1", "Tie"))});
        ManualClock clock;
        Clock::setInstance(&clock);
        auto *editor = _f->open({.source = AddTaskSource::editFromTechmapPage,
                                 .taskCreate = map.stages->first().taskTemplates.first().toTaskCreate(GrowingAreaTarget{"a1"}),
                                 .techmap = map, .stage = map.stages->first(), .sideSheet = true, .onResult = [](const QVariantMap &) {}});
        editor->description = QStringLiteral("Tie");
        clock.advance(800ms);
        QTRY_VERIFY(editor->hasSaveError.value());
        QVERIFY(editor->hasUnsavedChanges()); // leaving the wide sheet asks now
        // The clock is not advanced between this call and the check, so a retry goes out at once
        // and does not wait for another pause.
        editor->retrySave();
        QTRY_VERIFY(editor->isSavedVisible.value());
        QVERIFY(!editor->hasSaveError.value());
        QCOMPARE(countOf(backend(), "PUT", templatesRoot + "/tp1"), 2);
        Clock::setInstance(nullptr);
    }

    void pendingChangeIsSentWhenTheSheetCloses()
    {
        const TechmapModel map = techmap("m1", false, {stageJson("st1", "Growth", {templateJson("tp1", "st1", "Tie up")})});
        backend().on("PUT", templatesRoot + "/tp1", reply(200, templateJson("tp1", "st1", "Tie")));
        QList<QVariantMap> results;
        ManualClock clock;
        Clock::setInstance(&clock);
        auto *editor = openTemplateSheet(map, results);
        editor->description = QStringLiteral("Tie");
        // Only 300 ms of the 800 ms pause have passed, so the change is still waiting and nothing
        // has been sent.
        clock.advance(300ms);
        _f->registry().remove<AddTaskPageController>({}, Removal::Forced);
        // The clock stands still from here on. The request must come from the closing itself and
        // not from the end of the pause.
        QTRY_COMPARE(countOf(backend(), "PUT", templatesRoot + "/tp1"), 1);
        QTRY_COMPARE(results.size(), 1);
        Clock::setInstance(nullptr);
    }

    // The sheet closed while its save runs: the reply still reaches the map editor, and what
    // was typed meanwhile is sent after it, once, and reaches the map editor too.
    void closedDuringTheSaveEveryEditReachesTheMapEditor_data() { typedDuringTheHeldSaveRows(); }
    void closedDuringTheSaveEveryEditReachesTheMapEditor()
    {
        QFETCH(QString, typedMeanwhile);
        const TechmapModel map = tieUpMapWithItsFirstSaveHeld(0ms);
        QList<QVariantMap> results;
        ManualClock clock;
        // Installed before the sheet is opened in the call below, so that the sheet's pause runs
        // on this clock.
        Clock::setInstance(&clock);
        const auto [last, saves] = closeDuringTheHeldSave(openTemplateSheet(map, results), clock, typedMeanwhile);
        QTRY_COMPARE(results.size(), saves);
        QCOMPARE(results.last().value("taskTemplate").value<TaskTemplateModel>().description, last);
        // Lets outstanding events run before the requests are counted again, so that a surplus
        // save sent after the last report would be noticed.
        widget_helpers::settle();
        QCOMPARE(countOf(backend(), "PUT", templatesRoot + "/tp1"), saves);
        QCOMPARE(requestsOf(backend(), "PUT", templatesRoot).last().value("description").toString(), last);
        QCOMPARE(_f->resultOverlays(), 0);
        Clock::setInstance(nullptr);
    }

    // The sheet closed while its save runs and opened again from the map editor at once: the
    // new sheet starts from the template the map editor still lists, shares the map editor's
    // lane and shows the backend's texts once the last save is answered, sending nothing of
    // its own.
    void reopenedDuringTheSaveShowsWhatTheBackendHolds_data() { typedDuringTheHeldSaveRows(); }
    void reopenedDuringTheSaveShowsWhatTheBackendHolds()
    {
        QFETCH(QString, typedMeanwhile);
        // The second reply is held as well, so the sheet can be reopened and checked before the
        // last save is answered.
        const TechmapModel map = tieUpMapWithItsFirstSaveHeld(300ms);
        // Both sheets are given the same lanes object. It links the reopened sheet to the save
        // that the closed one left running.
        const auto lanes = std::make_shared<SaveLanes>();
        const StageModel stage = map.stages->first();
        // Both openings use the same stage value, taken before any save, so the second sheet also
        // starts with "Tie up".
        const auto openSheet = [&] {
            return _f->open({.source = AddTaskSource::editFromTechmapPage,
                             .taskCreate = stage.taskTemplates.first().toTaskCreate(GrowingAreaTarget{"a1"}),
                             .techmap = map, .stage = stage, .sideSheet = true,
                             .onResult = [](const QVariantMap &) {}, .saveLanes = lanes});
        };
        ManualClock clock;
        Clock::setInstance(&clock);
        const auto [last, saves] = closeDuringTheHeldSave(openSheet(), clock, typedMeanwhile);
        auto *reopened = openSheet();
        // Compared without a wait: no reply has been taken in yet, so the old text is still what
        // the new sheet shows.
        QCOMPARE(reopened->description.value(), QStringLiteral("Tie up"));
        QTRY_COMPARE(countOf(backend(), "PUT", templatesRoot + "/tp1"), saves);
        QTRY_COMPARE(reopened->description.value(), last);
        QTRY_VERIFY(!lanes->isBusy());
        // Goes past the 800 ms pause. If taking over the backend's text counted as an edit, the
        // reopened sheet would send it back now, and the count below would be one too high.
        clock.advance(1000ms);
        widget_helpers::settle();
        QCOMPARE(countOf(backend(), "PUT", templatesRoot + "/tp1"), saves);
        // The form and the committed state must agree, or the sheet would treat the text it took
        // over as unsaved.
        QCOMPARE(reopened->snapshotOfForm(), reopened->committedSnapshot());
        Clock::setInstance(nullptr);
    }

    // A published map's template edited in the sheet, closed within the pause: the map is
    // copied (through the map editor while it is open, else into the company) and the
    // change goes to the copy's template under the copy's stage; the published template is
    // never touched. A refused copy sends nothing and shows the failure box.
    void closingOnAPublishedMapSendsToTheCopy_data()
    {
        QTest::addColumn<bool>("mapEditorOpen");
        QTest::addColumn<bool>("copyRefused");
        QTest::newRow("into the company") << false << false;
        QTest::newRow("through the map editor") << true << false;
        QTest::newRow("copy refused") << false << true;
    }
    void closingOnAPublishedMapSendsToTheCopy()
    {
        QFETCH(bool, mapEditorOpen);
        QFETCH(bool, copyRefused);
        const TechmapModel published = publishedMap();
        // When the copy is refused no copied template exists. The PUT scripted on the next line
        // must then stay unused, which is checked at the end.
        backend().on("POST", "/farm/api/v1/techmaps/m1/copy", copyRefused ? reply(400, QJsonObject{}) : reply(201, copyOf(published)));
        backend().on("PUT", templatesRoot + "/c-tp1", reply(200, templateJson("c-tp1", "c-st1", "Tie")));
        int editorCopies = 0;
        if (mapEditorOpen) {
            AddTaskHooks::installed().isMapEditorOpen = [] { return true; };
            // This stands for the map editor's own way of copying and counts its calls. A
            // coroutine lambda keeps its captures in the closure and not in the coroutine, so the
            // installed hook has to stay in place until the copy has been returned.
            AddTaskHooks::installed().copyTechmapIfPublished = [&editorCopies, published](TechmapModel) -> QCoro::Task<Result<TechmapModel, TechmapFailure>> {
                ++editorCopies;
                co_return Result<TechmapModel, TechmapFailure>(Success<TechmapModel>{TechmapModel::fromJson(copyOf(published))});
            };
        }
        QList<QVariantMap> results;
        ManualClock clock;
        Clock::setInstance(&clock);
        auto *editor = openTemplateSheet(published, results);
        editor->description = QStringLiteral("Tie");
        // Closing falls within the 800 ms pause, so neither the copy nor the save has started when
        // the controller is removed.
        clock.advance(300ms);
        _f->registry().remove<AddTaskPageController>({}, Removal::Forced);
        if (copyRefused) {
            QTRY_COMPARE(_f->resultOverlays(), 1);
            QCOMPARE(countOf(backend(), "POST", "/farm/api/v1/techmaps/m1/copy"), 1);
        } else {
            QTRY_COMPARE(results.size(), 1);
            // Both stage ids in the report are the copy's, so the receiver sees an edited template
            // and not one moved from st1 to c-st1.
            QCOMPARE(results.first().value("stageId").toString(), QStringLiteral("c-st1"));
            QCOMPARE(results.first().value("prevStageId").toString(), QStringLiteral("c-st1"));
            QCOMPARE(results.first().value("taskTemplate").value<TaskTemplateModel>().id, QStringLiteral("c-tp1"));
            QCOMPARE(requestsOf(backend(), "PUT", templatesRoot + "/c-tp1").first().value("stage_id").toString(), QStringLiteral("c-st1"));
            // The copies made by the backend and by the hook are added up, since the row decides
            // which of them is used. A sum of 1 rules out a copy made in both ways.
            QCOMPARE(countOf(backend(), "POST", "/farm/api/v1/techmaps/m1/copy") + editorCopies, 1);
        }
        QCOMPARE(countOf(backend(), "PUT", templatesRoot + "/tp1"), 0);
        if (copyRefused)
            QCOMPARE(countOf(backend(), "PUT", templatesRoot + "/c-tp1"), 0);
        Clock::setInstance(nullptr);
    }

    // The first autosave copies the map and moves the editor to the copy's stage; that move
    // is no edit, so one pause with a change gives one copy, one PUT and one "update".
    void oneAutosaveOnAPublishedMapIsOneSave()
    {
        const TechmapModel published = publishedMap();
        backend().on("POST", "/farm/api/v1/techmaps/m1/copy", reply(201, copyOf(published)));
        backend().on("PUT", templatesRoot + "/c-tp1", reply(200, templateJson("c-tp1", "c-st1", "Tie")));
        QList<QVariantMap> results;
        ManualClock clock;
        Clock::setInstance(&clock);
        auto *editor = openTemplateSheet(published, results);
        editor->description = QStringLiteral("Tie");
        clock.advance(800ms);
        QTRY_COMPARE(results.size(), 1);
        QTRY_VERIFY(!editor->isSaving.value());
        // Three more pauses pass with no input. Had the change from st1 to c-st1 been taken for an
        // edit, one of them would send a second PUT and add a second report.
        for (int i = 0; i < 3; ++i) {
            clock.advance(800ms);
            widget_helpers::settle();
        }
        QCOMPARE(countOf(backend(), "POST", "/farm/api/v1/techmaps/m1/copy"), 1);
        QCOMPARE(countOf(backend(), "PUT", templatesRoot + "/c-tp1"), 1);
        QCOMPARE(countOf(backend(), "PUT", templatesRoot + "/tp1"), 0);
        QCOMPARE(results.size(), 1);
        QCOMPARE(results.first().value("stageId").toString(), QStringLiteral("c-st1"));
        QVERIFY(!editor->isAutosavePending.value());
        QVERIFY(editor->snapshotOfForm() == editor->committedSnapshot());
        // The committed state must hold the copy's stage too. With st1 left in it, the form would
        // look changed although the user did nothing more.
        QCOMPARE(editor->committedSnapshot().stageId.value_or(QString()), QStringLiteral("c-st1"));
        Clock::setInstance(nullptr);
    }

    void newTemplateWithPhotosReportsCreateThenUpdate()
    {
        const TechmapModel map = techmap("m1", false, {stageJson("st1", "Growth")});
        backend().on("POST", templatesRoot, reply(201, templateJson("tp9", "st1", "Stake")));
        // The images reply is held for 300 ms, so the first report can be observed before the
        // photos are in.
        backend().on("POST", templatesRoot + "/tp9/images",
                     reply(200, QJsonObject{{"images", QJsonArray{QJsonObject{{"original_url", "https://img.test/t.jpg"}}}}}).delayed(300ms));
        QStringList actions;
        auto *editor = _f->open({.source = AddTaskSource::createFromTechmapPage, .techmap = map, .stage = map.stages->first(),
                                 .sideSheet = true, .onResult = [&actions](const QVariantMap &r) { actions.append(r.value("action").toString()); }});
        editor->description = QStringLiteral("Stake");
        editor->addPhotos({_f->localPhoto()});
        runTask(editor->submit());
        // submit returns with the template created and its photos still on their way, so there is
        // one report so far. The "update" follows when the images reply arrives.
        QCOMPARE(actions, QStringList{"create"});
        QTRY_COMPARE(actions, (QStringList{"create", "update"}));
        QCOMPARE(requestsOf(backend(), "POST", templatesRoot).first().value("stage_id").toString(), QStringLiteral("st1"));
    }

    // A new template whose answer was lost may have been made all the same: the stage's
    // templates are read from the map, and the one of the sent texts that the stage did not
    // list before is taken as made (reported as created, and the editor closes as after a
    // success, so Save is not needed again). One of those texts listed before is not it;
    // without a new one the failure stands and the editor stays.
    void failedTemplateCreationFindsTheTemplateItMade_data()
    {
        QTest::addColumn<FakeReply>("answer");
        QTest::addColumn<bool>("makes");
        QTest::newRow("made, then 500") << reply(500, QJsonObject{}) << true;
        QTest::newRow("made, then dropped") << FakeReply::dropped() << true;
        QTest::newRow("not made") << reply(500, QJsonObject{}) << false;
    }
    void failedTemplateCreationFindsTheTemplateItMade()
    {
        QFETCH(FakeReply, answer);
        QFETCH(bool, makes);
        const QJsonObject listed = templateJson("tp1", "st1", "Stake", "Soft string");
        // Both handlers are kept by the backend and have to see the same list: the POST handler
        // adds to it and the GET handler reads it. Shared ownership keeps it alive for as long as
        // either handler exists.
        auto made = std::make_shared<QList<QJsonObject>>();
        backend().on("POST", templatesRoot, [made, answer, makes](const RecordedRequest &request) {
            // The template is stored before the failing answer is returned, as when a creation
            // succeeds and its reply is lost. The list is empty on the first call, so the id is 0
            // + 9, "tp9".
            if (makes)
                made->append(templateJson(QStringLiteral("tp%1").arg(made->size() + 9), "st1",
                                          request.json()["description"].toString(), request.json()["instruction"].toString()));
            return answer;
        });
        backend().on("GET", "/farm/api/v1/techmaps/m1", [made, listed](const RecordedRequest &) {
            // The map is built anew for each request, so a read after the failed creation also
            // lists what was made. When nothing was made it lists only tp1, which has the sent
            // texts but was there before.
            return reply(200, techmapJson("m1", false, {stageJson("st1", "Growth", QList<QJsonObject>{listed} + *made)}));
        });
        // The editor is given the stage as it was before the creation, with tp1 alone. That is
        // what lets it tell tp9 from a template with the same texts.
        const TechmapModel map = techmap("m1", false, {stageJson("st1", "Growth", {listed})});
        QList<QVariantMap> results;
        auto *editor = _f->open({.source = AddTaskSource::createFromTechmapPage, .techmap = map, .stage = map.stages->first(),
                                 .sideSheet = true, .onResult = [&results](const QVariantMap &r) { results.append(r); }});
        editor->description = QStringLiteral("Stake");
        editor->instruction = QStringLiteral("Soft string");
        runTask(editor->submit());
        // A repeated creation could leave two equal templates, so the failure must lead to a
        // lookup and not to a second POST.
        QCOMPARE(countOf(backend(), "POST", templatesRoot), 1);
        QCOMPARE(editor->isClosing(), makes);
        QCOMPARE(results.size(), makes ? 1 : 0);
        if (makes) {
            QCOMPARE(results.first().value("action").toString(), QStringLiteral("create"));
            QCOMPARE(results.first().value("taskTemplate").value<TaskTemplateModel>().id, QStringLiteral("tp9"));
        } else {
            QCOMPARE(editor->description.value(), QStringLiteral("Stake"));
            QTRY_COMPARE(_f->resultOverlays(), 1);
        }
    }

    void deleteReportsAndAFailureStaysOpen_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("deleted") << 204;
        QTest::newRow("refused") << 500;
    }
    void deleteReportsAndAFailureStaysOpen()
    {
        QFETCH(int, status);
        const TechmapModel map = techmap("m1", false, {stageJson("st1", "Growth", {templateJson("tp1", "st1", "Tie up")})});
        // The reply has a status and no body. A status of 204 closes the editor and reports the
        // deletion once, while 500 leaves it open and reports nothing.
        backend().on("DELETE", templatesRoot + "/tp1", FakeReply{.status = status});
        QList<QVariantMap> results;
        auto *editor = openTemplateSheet(map, results);
        QCOMPARE(editor->deleteTargetName(), QStringLiteral("North Greenhouse"));
        runTask(editor->deleteTask());
        QCOMPARE(editor->isClosing(), status == 204);
        QCOMPARE(results.size(), status == 204 ? 1 : 0);
        if (status == 204)
            QCOMPARE(results.first().value("taskId").toString(), QStringLiteral("tp1"));
    }
};

ZELVANE_TEST_MAIN(TaskEditorControllerTest)

} // namespace task_editor_controller_test

#include "task_editor_controller_test.moc"
