// The task detail against a backend on 127.0.0.1 and the manual clock: the inline save's
// debounce, one save at a time and the re-request, the author it sends, the photo sync, tasks saved
// elsewhere, a reply meeting newer edits, closing with unsent edits, a sheet opened again during
// a save, and deleting.

#include "../day_tasks/day_tasks_fixture.h"
#include "test_main.h"

#include "inner_page/page/tasks_for_employee/task_detail/task_detail_page_controller.h"
#include "common/pop_ups/savings/close_page_data_did_not_save.h"
#include "platform/async/manual_clock.h"

namespace task_detail_controller_test {

using namespace std::chrono_literals;
using namespace journal_records;

namespace {

const QString taskPath = QStringLiteral("/farm/api/v1/tasks/t1");
const QString imagesPath = QStringLiteral("/farm/api/v1/tasks/t1/images");

QJsonObject taskWith(const QString &description, const QString &id = QStringLiteral("t1"))
{
    QJsonObject json = taskJson(id, {}, {}, {{"2024-05-06"}}, description);
    json.insert("instruction", "Water first");
    return json;
}

QJsonObject withPhotos(QJsonObject json, const QStringList &urls)
{
    QJsonArray images;
    for (const QString &url : urls)
        images.append(QJsonObject{{"original_url", url}, {"thumbnail_url", url + "?thumb"}});
    json.insert("images", images);
    return json;
}

} // namespace

struct TaskDetailFixture : DayTasksFixture {
    TaskDetailFixture()
    {
        Clock::setInstance(&clock);
    }
    ~TaskDetailFixture()
    {
        if (registry().isRegistered<TaskDetailPageController>())
            registry().remove<TaskDetailPageController>({}, Removal::Forced);
        Clock::setInstance(nullptr);
    }

    TaskDetailPageController *open(const QJsonObject &json, bool sideSheet = true, const QList<SectionModel> &sections = {})
    {
        const Task shown = Task::fromJson(json);
        openJournal(sections);
        journal->addTask(shown);
        openDayTasks({shown});
        RetryOptions once;
        once.maxAttempts = 1;
        detail = registry().put(std::make_unique<TaskDetailPageController>(
            TaskDetailArguments{.task = shown, .sideSheet = sideSheet, .journal = journal, .retryOptions = once}));
        return detail;
    }

    // A committed edit of the description (the field lost the focus).
    void typeDescription(const QString &text)
    {
        detail->description = text;
        detail->descriptionEditingFinished();
    }

    // The sheet with a save of the description `first` on its way, its reply held 300 ms; the
    // next save is answered with `second`.
    TaskDetailPageController *openWithSaveRunning(const QString &first, const QString &second)
    {
        backend.backend.on("PUT", taskPath, QList<FakeReply>{reply(200, taskWith(first)).delayed(300ms), reply(200, taskWith(second))});
        open(taskWith("Task t1"));
        typeDescription(first);
        clock.advance(250ms);
        if (!QTest::qWaitFor([this] { return count("PUT", taskPath) == 1; }))
            return nullptr;
        return detail;
    }

    // The sheet opened again from the journal, on the task as the journal lists it now.
    TaskDetailPageController *reopen()
    {
        registry().remove<TaskDetailPageController>({}, Removal::Forced);
        const std::optional<Task> listed = journalTask(QStringLiteral("t1"));
        if (!listed)
            return nullptr;
        RetryOptions once;
        once.maxAttempts = 1;
        detail = registry().put(std::make_unique<TaskDetailPageController>(
            TaskDetailArguments{.task = *listed, .sideSheet = true, .journal = journal, .retryOptions = once}));
        return detail;
    }

    int count(const QByteArray &method, const QString &path) const
    {
        int n = 0;
        for (const RecordedRequest &request : backend.backend.requests())
            n += request.method == method && request.path == path ? 1 : 0;
        return n;
    }

    QJsonObject lastBody(const QByteArray &method, const QString &path) const
    {
        QJsonObject body;
        for (const RecordedRequest &request : backend.backend.requests()) {
            if (request.method == method && request.path == path)
                body = request.json().toObject();
        }
        return body;
    }

    std::optional<Task> journalTask(const QString &id) const
    {
        for (const Task &task : journal->tasks.value()) {
            if (task.id == id)
                return task;
        }
        return std::nullopt;
    }

    std::optional<Task> dayListTask(const QString &id) const
    {
        for (const Task &task : day->tasks.value()) {
            if (task.id == id)
                return task;
        }
        return std::nullopt;
    }

    ManualClock clock;
    TaskDetailPageController *detail = nullptr;
};

class TaskDetailControllerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TaskDetailFixture> _f;
    FakeBackend &backend() { return _f->backend.backend; }

private slots:
    void init() { _f = std::make_unique<TaskDetailFixture>(); }
    void cleanup() { _f.reset(); }

    // Edits within the 250 ms pause make one PUT; a later edit waits behind the one in flight:
    // its run, finding that one busy, is made up for when it ends.
    void debounceAndOneSaveAtATime_data()
    {
        QTest::addColumn<int>("gapMs");
        QTest::addColumn<int>("puts");
        QTest::newRow("100 ms apart") << 100 << 1;
        QTest::newRow("300 ms apart") << 300 << 2;
    }
    void debounceAndOneSaveAtATime()
    {
        QFETCH(int, gapMs);
        QFETCH(int, puts);
        backend().on("PUT", taskPath,
                     QList<FakeReply>{reply(200, taskWith(puts == 1 ? "second" : "first")).delayed(400ms), reply(200, taskWith("second"))});
        auto *detail = _f->open(taskWith("Task t1"));
        _f->typeDescription(QStringLiteral("first"));
        _f->clock.advance(std::chrono::milliseconds(gapMs));
        if (puts == 2)
            QTRY_COMPARE(_f->count("PUT", taskPath), 1);
        _f->typeDescription(QStringLiteral("second"));
        _f->clock.advance(250ms);
        if (puts == 2) {
            QTest::qWait(100); // the first one's reply is still held
            QCOMPARE(_f->count("PUT", taskPath), 1);
        }
        QTRY_VERIFY(!detail->saveBusy() && !detail->isSaving.value());
        _f->clock.advance(250ms); // the re-request of a run that found the first one busy
        QTRY_VERIFY(!detail->saveBusy() && !detail->isSaving.value());
        QCOMPARE(_f->count("PUT", taskPath), puts);
        QCOMPARE(_f->lastBody("PUT", taskPath).value("description").toString(), QStringLiteral("second"));
        QCOMPARE(detail->task.value().description, QStringLiteral("second"));
        QCOMPARE(_f->journalTask("t1")->description, QStringLiteral("second"));
        QVERIFY(detail->savedVisible.value());
        QVERIFY(!detail->errorVisible.value());
        _f->clock.advance(2000ms);
        QVERIFY(!detail->savedVisible.value());
    }

    // An update keeps the task's own author, not the signed-in user, and, while the area does
    // not list the task's section, the task's own target rather than the whole area.
    void updateKeepsTheAuthorAndTarget()
    {
        backend().on("PUT", taskPath, reply(200, taskWith("Done soon")));
        QJsonObject json = taskWith("Task t1");
        json.insert("target", QJsonObject{{"growing_area_id", "a1"}, {"section_id", "s7"}, {"stage_id", "st1"}});
        auto *detail = _f->open(json);
        QVERIFY(!detail->hasUnsavedChanges());
        detail->setPriority(TaskPriority::high);
        _f->clock.advance(250ms);
        QTRY_COMPARE(_f->count("PUT", taskPath), 1);
        const QJsonObject body = _f->lastBody("PUT", taskPath);
        QCOMPARE(body.value("author_id").toString(), QStringLiteral("author-t1"));
        QCOMPARE(body.value("priority").toString(), QStringLiteral("high"));
        QCOMPARE(body.value("section_id").toString(), QStringLiteral("s7"));
        QCOMPARE(body.value("stage_id").toString(), QStringLiteral("st1"));
    }

    // A section without a stage cannot be sent: the error state and the overlay, no request;
    // leaving the wide sheet asks then.
    void sectionWithoutStageFailsWithoutRequest()
    {
        const SectionModel bed = section("s1", "st1", {"st1", "st2"});
        auto *detail = _f->open(taskWith("Task t1"), true, {bed});
        detail->selectedSection = bed;
        detail->selectedStage = std::nullopt;
        detail->updateTaskRequest();
        _f->clock.advance(250ms);
        QTRY_VERIFY(detail->errorVisible.value());
        QCOMPARE(_f->count("PUT", taskPath), 0);
        QTRY_COMPARE(_f->resultOverlays(), 1);
        QVERIFY(!detail->isSaving.value());
    }

    // A refused save shows the error until a retry succeeds.
    void failedSaveKeepsTheErrorUntilRetry()
    {
        backend().on("PUT", taskPath, QList<FakeReply>{reply(500, QJsonObject{}), reply(200, taskWith("Again"))});
        auto *detail = _f->open(taskWith("Task t1"));
        _f->typeDescription(QStringLiteral("Again"));
        _f->clock.advance(250ms);
        QTRY_VERIFY(detail->errorVisible.value());
        QCOMPARE(detail->description.value(), QStringLiteral("Again"));
        detail->retrySave();
        QVERIFY(!detail->errorVisible.value());
        _f->clock.advance(250ms);
        QTRY_VERIFY(detail->savedVisible.value());
        QCOMPARE(_f->count("PUT", taskPath), 2);
    }

    // Photos go to the images resource after a pause: a removed server photo sends only the
    // kept addresses; opening the sheet sends nothing.
    void removingAServerPhotoSendsOnlyTheKeptUrls()
    {
        const QJsonObject json = withPhotos(taskWith("Task t1"), {"https://img/a.jpg", "https://img/b.jpg"});
        backend().on("POST", imagesPath,
                     reply(200, QJsonObject{{"images", QJsonArray{QJsonObject{{"original_url", "https://img/b.jpg"}}}}}));
        auto *detail = _f->open(json);
        _f->clock.advance(600ms);
        QTest::qWait(50);
        QCOMPARE(_f->count("POST", imagesPath), 0);
        detail->removePhoto(0);
        _f->clock.advance(500ms);
        QTRY_COMPARE(_f->count("POST", imagesPath), 1);
        const QList<MultipartPart> parts = backend().requests().last().multipartParts();
        QCOMPARE(parts.size(), 1);
        QCOMPARE(parts.first().name, QByteArray("image_urls"));
        QCOMPARE(parts.first().body, QByteArray("https://img/b.jpg"));
        QTRY_COMPARE(detail->task.value().photos.size(), 1);
        QCOMPARE(_f->journalTask("t1")->photos.size(), 1);
        QCOMPARE(_f->dayListTask("t1")->photos.size(), 1);
    }

    // A photo removed just before another field is committed: that save's reply still lists
    // the photo (photos go by their own request), yet the sheet keeps it removed and the
    // photo request still sends the removal.
    void aRemovedPhotoOutlivesAnotherFieldsReply()
    {
        const QJsonObject json = withPhotos(taskWith("Task t1"), {"https://img/a.jpg", "https://img/b.jpg"});
        bool removed = false; // the backend's photos, as its replies list them
        backend().on("PUT", taskPath, [&](const RecordedRequest &) {
            return reply(200, removed ? withPhotos(taskWith("Task t1"), {"https://img/b.jpg"}) : json);
        });
        backend().on("POST", imagesPath, [&](const RecordedRequest &) {
            removed = true;
            return reply(200, QJsonObject{{"images", QJsonArray{QJsonObject{{"original_url", "https://img/b.jpg"}}}}});
        });
        auto *detail = _f->open(json);
        detail->removePhoto(0);
        detail->setPriority(TaskPriority::high);
        _f->clock.advance(250ms);
        QTRY_COMPARE(_f->count("PUT", taskPath), 1);
        QTRY_VERIFY(!detail->saveBusy());
        QCOMPARE(detail->photos.value().size(), 1);
        QCOMPARE(_f->count("POST", imagesPath), 0);
        _f->clock.advance(250ms);
        QTRY_COMPARE(_f->count("POST", imagesPath), 1);
        const QList<MultipartPart> parts = backend().requestsTo("POST", imagesPath).first().multipartParts();
        QCOMPARE(parts.size(), 1);
        QCOMPARE(parts.first().body, QByteArray("https://img/b.jpg"));
        QTRY_COMPARE(detail->task.value().photos.size(), 1);
        QCOMPARE(detail->photos.value().size(), 1);
    }

    // The detail follows a result of its own task (or the copy made of it) and a result whose
    // copy is the shown task; anything else leaves it alone.
    void applyUpdateResult_data()
    {
        QTest::addColumn<QString>("savedId");
        QTest::addColumn<QString>("copyId");
        QTest::addColumn<QString>("shownAfter");
        QTest::newRow("own task") << "t1" << "" << "t1";
        QTest::newRow("own task copied") << "t1" << "t9" << "t9";
        QTest::newRow("copy is the shown task") << "t5" << "t1" << "t1";
        QTest::newRow("another task") << "t5" << "t6" << "t1";
    }
    void applyUpdateResult()
    {
        QFETCH(QString, savedId);
        QFETCH(QString, copyId);
        QFETCH(QString, shownAfter);
        auto *detail = _f->open(taskWith("Task t1"));
        TaskUpdateResult result{Task::fromJson(taskWith("Saved " + savedId, savedId)), std::nullopt};
        if (!copyId.isEmpty())
            result.copiedTask = Task::fromJson(taskWith("Copy " + copyId, copyId));
        detail->applyUpdateResult(result);
        QCOMPARE(detail->task.value().id, shownAfter);
        const bool followed = savedId == "t1" || copyId == "t1";
        QCOMPARE(detail->description.value(), followed ? detail->task.value().description : QStringLiteral("Task t1"));
        // A switch to a copy adds it to both lists.
        if (shownAfter == "t9") {
            QVERIFY(_f->journalTask("t9").has_value());
            QVERIFY(_f->dayListTask("t9").has_value());
        }
    }

    // A reply never replaces a field typed in since its request, nor the focused one; the
    // newer text is sent by the save the reply's end asks for.
    void typedTextSurvivesTheReply()
    {
        auto *detail = _f->openWithSaveRunning(QStringLiteral("one"), QStringLiteral("one two"));
        QVERIFY(detail);
        detail->descriptionFocused = true;
        detail->description = QStringLiteral("one two");
        detail->instruction = QStringLiteral("Water later");
        QTRY_VERIFY(!detail->saveBusy());
        QCOMPARE(detail->task.value().description, QStringLiteral("one"));
        QCOMPARE(detail->description.value(), QStringLiteral("one two"));
        QCOMPARE(detail->instruction.value(), QStringLiteral("Water later"));
        detail->descriptionEditingFinished();
        _f->clock.advance(250ms);
        QTRY_COMPARE(_f->count("PUT", taskPath), 2);
        QCOMPARE(_f->lastBody("PUT", taskPath).value("description").toString(), QStringLiteral("one two"));
        QCOMPARE(_f->lastBody("PUT", taskPath).value("instruction").toString(), QStringLiteral("Water later"));
    }

    // Closing the sheet during the pause sends the edit at once, and once; the reply reaches
    // the journal although the detail is gone.
    void closingSendsThePendingEdit()
    {
        backend().on("PUT", taskPath, reply(200, taskWith("Last words")));
        _f->open(taskWith("Task t1"));
        _f->typeDescription(QStringLiteral("Last words"));
        _f->clock.advance(100ms);
        _f->registry().remove<TaskDetailPageController>({}, Removal::Forced);
        QTRY_COMPARE(_f->count("PUT", taskPath), 1);
        QTRY_COMPARE(_f->journalTask("t1")->description, QStringLiteral("Last words"));
        QCOMPARE(_f->dayListTask("t1")->description, QStringLiteral("Last words"));
        _f->clock.advance(250ms); // where the pause would have ended: sent once only
        QTest::qWait(50);
        QCOMPARE(_f->count("PUT", taskPath), 1);
    }

    // Closing the sheet while a save runs, with the text typed on since: the newer text is sent
    // once that save is answered, never beside it, and its reply reaches the journal.
    void closingDuringASaveSendsTheNewerTextAfterIt()
    {
        auto *detail = _f->openWithSaveRunning(QStringLiteral("one"), QStringLiteral("one two"));
        QVERIFY(detail);
        detail->descriptionFocused = true;
        detail->description = QStringLiteral("one two"); // typed, the field not left
        _f->registry().remove<TaskDetailPageController>({}, Removal::Forced);
        QTest::qWait(100);
        QCOMPARE(_f->count("PUT", taskPath), 1);
        QTRY_COMPARE(_f->count("PUT", taskPath), 2);
        QCOMPARE(_f->lastBody("PUT", taskPath).value("description").toString(), QStringLiteral("one two"));
        QTRY_COMPARE(_f->journalTask("t1")->description, QStringLiteral("one two"));
        QTest::qWait(100);
        QCOMPARE(_f->count("PUT", taskPath), 2);
    }

    // Closed during a save with newer text typed, and opened again at once: the sheet starts
    // from what the journal holds, shows the save still running and follows both replies;
    // nothing is sent twice.
    void reopenedSheetJoinsTheRunningSave()
    {
        auto *detail = _f->openWithSaveRunning(QStringLiteral("one"), QStringLiteral("one two"));
        QVERIFY(detail);
        detail->description = QStringLiteral("one two");
        detail = _f->reopen();
        QVERIFY(detail);
        QCOMPARE(detail->description.value(), QStringLiteral("Task t1"));
        QVERIFY(detail->isSaving.value());
        QTRY_COMPARE(_f->count("PUT", taskPath), 2);
        QCOMPARE(_f->lastBody("PUT", taskPath).value("description").toString(), QStringLiteral("one two"));
        QTRY_VERIFY(!detail->isSaving.value());
        QCOMPARE(detail->description.value(), QStringLiteral("one two"));
        QCOMPARE(detail->task.value().description, QStringLiteral("one two"));
        QCOMPARE(_f->journalTask("t1")->description, QStringLiteral("one two"));
        QVERIFY(detail->savedVisible.value());
        _f->clock.advance(250ms);
        QTest::qWait(100);
        QCOMPARE(_f->count("PUT", taskPath), 2);
    }

    // A deleted task leaves the journal and the day list; a delete asked for while a save
    // runs is ignored.
    void deleteLeavesBothListsAndWaitsForSaves()
    {
        backend().on("PUT", taskPath, reply(200, taskWith("Soon gone")).delayed(300ms));
        backend().on("DELETE", taskPath, reply(204, QJsonObject{}));
        auto *detail = _f->open(taskWith("Task t1"));
        _f->typeDescription(QStringLiteral("Soon gone"));
        _f->clock.advance(250ms);
        QTRY_VERIFY(detail->isSaving.value());
        Running ignored(detail->deleteTask());
        QVERIFY(ignored.done());
        QCOMPARE(_f->count("DELETE", taskPath), 0);
        QTRY_VERIFY(!detail->isSaving.value());
        bool closedDialog = false;
        Running deleting(detail->deleteTask([&closedDialog] { closedDialog = true; }));
        QVERIFY(deleting.wait());
        QCOMPARE(_f->count("DELETE", taskPath), 1);
        QVERIFY(closedDialog);
        QVERIFY(!_f->journalTask("t1"));
        QVERIFY(!_f->dayListTask("t1"));
    }

    // Leaving the wide sheet asks only in the error state; a form that differs from the shown
    // task does not hold it (its edits are sent on close).
    void wideSheetAsksOnlyInError()
    {
        backend().on("PUT", taskPath, reply(500, QJsonObject{}));
        auto *detail = _f->open(taskWith("Task t1"));
        detail->description = QStringLiteral("Unsent");
        QVERIFY(detail->hasUnsavedChanges());
        _f->typeDescription(QStringLiteral("Unsent"));
        _f->clock.advance(250ms);
        QTRY_VERIFY(detail->errorVisible.value());
        detail->back();
        QTRY_VERIFY(_f->host.findChild<ClosePageDataDidNotSave *>());
    }
};

ZELVANE_TEST_MAIN(TaskDetailControllerTest)

} // namespace task_detail_controller_test

#include "task_detail_controller_test.moc"
