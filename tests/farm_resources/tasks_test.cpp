/*
 * Checks the tasks repository end to end against a scripted fake backend: what each operation
 * sends, how each answer turns into a result, when a request is repeated, and what is left in the
 * local SQLite database. An operation is named by a string; routeOf gives its method and path for
 * scripting and inspecting the backend, and runOperation performs it and flattens the outcome to
 * one text. Tests script the route first, then run the operation, then read the recorded requests
 * or the database file. The fixture, its fake clock and the selected company are shared state that
 * init and cleanup reset around every test row.
 */
#include "async_test.h"
#include "farm_fixture.h"
#include "test_main.h"
#include "../models/model_fixtures.h"
#include "../models/record_fixtures.h"
#include "../storage/storage_fixture.h"

#include "common/connectivity/network_status_getter.h"
#include "common/database/sqlite_database_v2.h"
#include "common/domain/tasks/tasks_repository.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace tasks_test {

using namespace std::chrono_literals;

namespace {

// Serves both as a path segment and as a query value, so a change here moves the scripted routes
// and the expected queries together.
const QString deadline = QStringLiteral("2024-05-01T20:59:59Z");
const QString tasksPath = QStringLiteral("/farm/api/v1/tasks");
const QString taskPath = QStringLiteral("/farm/api/v1/tasks/t1");
const QString areaTasksPath = QStringLiteral("/farm/api/v1/growing-areas/a1/tasks");
const QString schedulePath = taskPath + u"/schedule/"_qs + deadline;

// Keeps the whole sample reply and swaps only the id, so a test can return two tasks that differ
// in nothing else, such as t1 and its copy t2.
QByteArray taskJson(const QString &id = QStringLiteral("t1"))
{
    return compactJson(with(jsonObject(taskReply), QStringLiteral("id"), id));
}

// Joins text without parsing it, so inner has to be complete JSON already: wrapped("tasks", "[]")
// gives {"tasks": []}. This also lets a test wrap a deliberately bad task.
QByteArray wrapped(const char *key, const QByteArray &inner)
{
    return QByteArray("{\"") + key + "\": " + inner + '}';
}

// Still well-formed JSON: a number stands where the schedule list belongs. The failure it provokes
// therefore comes from reading the task, not from parsing the text.
const QByteArray brokenTask = compactJson(with(jsonObject(taskReply), QStringLiteral("schedule"), 3));
const QByteArray taskWithoutTarget = compactJson(without(jsonObject(taskReply), QStringLiteral("target")));

// One table serves both for scripting the backend and for looking up what was sent, so the two
// cannot drift apart. Some operations share a path and differ by method alone: getTasks and
// generateTasks, updateTask and deleteTask.
Route routeOf(const QString &operation)
{
    static const QHash<QString, Route> routes{
        {"getTasks", {"GET", areaTasksPath}},
        {"createTask", {"POST", tasksPath}},
        {"updateTask", {"PUT", taskPath}},
        {"updateTaskImages", {"POST", taskPath + u"/images"_qs}},
        {"deleteTask", {"DELETE", taskPath}},
        {"closeTask", {"PATCH", schedulePath + u"/close"_qs}},
        {"openTask", {"PATCH", schedulePath + u"/open"_qs}},
        {"rescheduleTaskDeadline", {"POST", schedulePath}},
        {"generateTasks", {"POST", areaTasksPath}},
    };
    // An unknown name yields a default-constructed Route rather than an error, so a new operation
    // needs an entry here as well as a branch in runOperation.
    return routes.value(operation);
}

// Runs one operation of the repository with fixed arguments; "Success" or the failure.
QCoro::Task<QString> runOperation(QString operation, TasksRepository repository,
                                  std::optional<CancelToken> token = {})
{
    const QString taskId = QStringLiteral("t1");
    if (operation == u"getTasks")
        return outcomeOf(repository.getTasks(QStringLiteral("a1"), std::nullopt, token));
    // Takes no token, and neither do rescheduleTaskDeadline and generateTasks below; a token
    // passed for these three is ignored. That is why cancellation_data leaves them out.
    if (operation == u"createTask")
        return outcomeOf(repository.createTask(Task::fromJson(jsonObject(taskReply)).toCreateObject().toCreateJson()));
    if (operation == u"updateTask")
        return outcomeOf(repository.updateTask(taskId, Task::fromJson(jsonObject(taskReply)).toCreateObject(), token));
    if (operation == u"updateTaskImages")
        return outcomeOf(repository.updateTaskImages(taskId, {QStringLiteral("tasks/1.jpg")}, {}, token));
    if (operation == u"deleteTask")
        return outcomeOf(repository.deleteTask(taskId, token));
    // Closing and opening take the same arguments, and the deadline picks which entry of the
    // task's schedule is meant.
    if (operation == u"closeTask" || operation == u"openTask")
        return outcomeOf(operation == u"closeTask" ? repository.closeTask(taskId, deadline, token)
                                                 : repository.openTask(taskId, deadline, token));
    if (operation == u"rescheduleTaskDeadline")
        return outcomeOf(repository.rescheduleTaskDeadline(TaskRescheduleBody{u"2024-05-02T20:59:59.000Z"_qs}, deadline, taskId));
    // Reached by every name not matched above, so a misspelt operation runs generateTasks instead
    // of failing here.
    return outcomeOf(repository.generateTasks(QStringLiteral("a1")));
}

// A noise image larger than the upload limit, so that it is recompressed.
QString writeLargeImage(const QString &directory)
{
    // Random pixels hardly compress, so the PNG stays near its raw colour size: 1500 x 1500 x 3
    // bytes is 6,750,000 bytes, above 5 MB. A plain or smooth picture of this size would shrink
    // below the limit and would not be recompressed.
    QImage image(1500, 1500, QImage::Format_RGB32);
    // The fixed seed gives the same picture, and so the same file size, on every run.
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y) {
        // Format_RGB32 holds one 32-bit value per pixel, which is what makes the cast to QRgb fit
        // the row.
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // The OR forces the top byte to 0xFF, as Format_RGB32 expects, and leaves the lower 24
        // bits random.
        for (int x = 0; x < image.width(); ++x)
            line[x] = random.generate() | 0xFF000000u;
    }
    const QString path = directory + QStringLiteral("/picked.png");
    // QVERIFY returns without a value and so cannot be used in a function that returns a path;
    // qFatal ends the run instead of letting a test go on without its picture.
    if (!image.save(path, "PNG"))
        qFatal("cannot write the test image");
    return path;
}

QString writeFile(const QString &path, const QByteArray &content)
{
    // The file is closed when this local goes out of scope, so the content is flushed to disk
    // before the caller opens the returned path.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

} // namespace

// Qt Test runs the private slots below; a slot ending in _data fills the table for the slot of the
// same name, which then runs once per row. Because Q_OBJECT stands in a .cpp file, the generated
// moc file is included at the end.
class TasksTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FarmFixture> _farm;

    // Builds a new repository over the current fixture's client for every call, so nothing is
    // carried over from one call to the next except through the fixture and the database.
    TasksRepository repository() { return TasksRepository(TasksProvider(_farm->client(), _farm->retryOptions())); }

    // Lets the fake clock carry the operation through its retry waits and returns only the outcome
    // text. The recorded waits are dropped here; retries() calls runOnClock itself because it
    // needs them.
    QString run(const QString &operation, std::optional<CancelToken> token = {})
    {
        return runOnClock(runOperation(operation, repository(), std::move(token)), _farm->clock).value;
    }

private slots:
    // Runs before every test and every data row, so scripted replies, recorded requests and stored
    // snapshots from an earlier row cannot affect the next one.
    void init()
    {
        _farm = std::make_unique<FarmFixture>();
        removeDatabaseFile();
        // Fixes the offset so that wall-clock expectations do not depend on the machine: with
        // +03:00, 10:30 on screen is 07:30 UTC, as snapshotFlattening expects.
        GrowingAreaTimeConverter::configureOffset(QStringLiteral("+03:00"));
        // With no company selected, changes write no snapshot, so tests that are not about the
        // database leave it alone. Those that are set a company themselves.
        NetworkStatusGetter::currentCompanyId() = QString();
    }
    // Runs after a failed test too, so the selected company does not leak. Closing the shared
    // connections lets go of the database file before the next init removes it.
    void cleanup()
    {
        NetworkStatusGetter::currentCompanyId() = QString();
        SharedDatabaseConnections::closeAll();
        _farm.reset();
    }

    // Each operation's statuses and bodies against what it answers and how many requests
    // it sent.
    void statusTable_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected"); // a final "…" compares the beginning only
        QTest::addColumn<int>("requests");

        // Operations that report a bare parsing failure are compared with this whole text. Create
        // and update append details after a colon, so their rows use the variant below, which
        // fixes only the beginning.
        const QString invalid = QStringLiteral("TaskInvalidResponse Некорректный ответ от сервера");
        const QString invalidDetailed = invalid + QStringLiteral(": …");

        QTest::newRow("list 200") << "getTasks" << 200 << wrapped("tasks", '[' + taskJson() + ']') << "Success" << 1;
        // A missing list is an error, not an empty result; otherwise a malformed answer would look
        // like an area with no tasks.
        QTest::newRow("list 200 without tasks") << "getTasks" << 200 << QByteArray("{}") << invalid << 1;
        // One unreadable task fails the whole list. The good task beside it is not returned on its
        // own.
        QTest::newRow("list 200 one bad task") << "getTasks" << 200
                                               << wrapped("tasks", '[' + taskJson() + ',' + brokenTask + ']') << invalid
                                               << 1;
        QTest::newRow("list 200 task without target") << "getTasks" << 200
                                                      << wrapped("tasks", '[' + taskWithoutTarget + ']') << invalid << 1;
        QTest::newRow("list 200 not json") << "getTasks" << 200 << notJson << invalid << 1;
        QTest::newRow("list 200 truncated") << "getTasks" << 200 << truncatedJson << invalid << 1;
        QTest::newRow("list 404") << "getTasks" << 404 << QByteArray("{}")
                                  << "TaskServerError Ошибка при получении задач (код 404)" << 1;
        // The server sends 503 but the message says 500: for the list, a server failure is
        // reported under one fixed code. Compare "update 503 keeps status" below.
        QTest::newRow("list 503, not repeated") << "getTasks" << 503 << QByteArray("{}")
                                                << "TaskServerError Ошибка при получении задач (код 500)" << 1;
        // Status 0 scripts a dropped connection. It is reported under the same code 500 as a
        // failing server, and anyCount leaves the number of requests open.
        QTest::newRow("list dropped") << "getTasks" << 0 << QByteArray()
                                      << "TaskServerError Ошибка при получении задач (код 500)" << anyCount;

        QTest::newRow("create 201") << "createTask" << 201 << taskJson() << "Success" << 1;
        // Creation counts as done only on 201; even a 200 is refused, and its body is quoted in
        // the message.
        QTest::newRow("create 200") << "createTask" << 200 << QByteArray("{}")
                                    << "TaskServerError Ошибка при создании задачи (код 200, response: {}, "
                                       "transportError: null)"
                                    << 1;
        // The server's body is lost here and shows as null, while the 502 row below keeps both the
        // status and the body. The pair pins down that 500 and 502 take different ways through the
        // error handling.
        QTest::newRow("create 500 refused by its own check")
            << "createTask" << 500 << QByteArray(R"({"detail":"x"})")
            << "TaskServerError Ошибка при создании задачи (код 500, response: null, transportError: null)" << 1;
        QTest::newRow("create 502 keeps status and body")
            << "createTask" << 502 << QByteArray(R"({"detail":"down"})")
            << "TaskServerError Ошибка при создании задачи (код 502, response: {\"detail\":\"down\"}, transportError: "
               "bad response: …"
            << 1;
        QTest::newRow("create 201 schedule of the wrong type") << "createTask" << 201 << brokenTask << invalidDetailed << 1;
        QTest::newRow("create 201 not json") << "createTask" << 201 << notJson << invalidDetailed << 1;

        // Update accepts the task either at the top level, as here, or under a "task" key, as in
        // the 202 row.
        QTest::newRow("update 200 bare task") << "updateTask" << 200 << taskJson() << "Success" << 1;
        QTest::newRow("update 202") << "updateTask" << 202 << wrapped("task", taskJson()) << "Success" << 1;
        // A success status without a task is still a failure, because update has to return the
        // changed task. The reported code is 500, not the 204 that was received.
        QTest::newRow("update 204 without body")
            << "updateTask" << 204 << QByteArray()
            << "TaskServerError Ошибка при обновлении задачи (код 500, response: null, transportError: null)" << 1;
        QTest::newRow("update 404") << "updateTask" << 404 << QByteArray(R"({"detail":"gone"})")
                                    << "TaskNotFound Задача не найдена" << 1;
        // TaskNotFound depends on the body as well as the status: a 404 carrying a JSON object
        // gives it, while a 404 carrying an array falls back to the general error with code 500.
        QTest::newRow("update 404 not an object")
            << "updateTask" << 404 << QByteArray("[]")
            << "TaskServerError Ошибка при обновлении задачи (код 500, response: null, transportError: null)" << 1;
        QTest::newRow("update 503 keeps status") << "updateTask" << 503 << QByteArray("{}")
                                                 << "TaskServerError Ошибка при обновлении задачи (код 503, "
                                                    "response: {}, transportError: bad response: …"
                                                 << 1;
        QTest::newRow("update 200 wrong type") << "updateTask" << 200
                                               << compactJson(with(jsonObject(taskReply), "schedule", 3))
                                               << invalidDetailed << 1;

        QTest::newRow("photos 200") << "updateTaskImages" << 200
                                    << QByteArray(R"({"images":[{"original_url":"tasks/2.jpg"}]})") << "Success" << 1;
        // An absent "images" key is accepted and the upload succeeds, unlike the next row, where
        // the key is present with the wrong type.
        QTest::newRow("photos 201 without images") << "updateTaskImages" << 201 << QByteArray("{}") << "Success" << 1;
        QTest::newRow("photos 200 images not a list") << "updateTaskImages" << 200
                                                      << QByteArray(R"({"images":5})") << invalid << 1;
        QTest::newRow("photos 404, not repeated") << "updateTaskImages" << 404 << QByteArray("{}")
                                                  << "TaskServerError Ошибка при обновлении фото (код 404)" << 1;
        QTest::newRow("photos 200 not json") << "updateTaskImages" << 200 << notJson << invalid << 1;

        // Deletion is confirmed by 204; the next row shows that a 200 is refused.
        QTest::newRow("delete 204") << "deleteTask" << 204 << QByteArray() << "Success" << 1;
        QTest::newRow("delete 200") << "deleteTask" << 200 << QByteArray("{}")
                                    << "TaskServerError Ошибка при удалении задачи (код 200)" << 1;

        QTest::newRow("close 200") << "closeTask" << 200 << taskJson() << "Success" << 1;
        QTest::newRow("close 404") << "closeTask" << 404 << QByteArray("{}")
                                   << "TaskServerError Ошибка при закрытии задачи (код 404)" << 1;
        // Status 504 gets past the first check and is refused by a later one, which is why the
        // message names 500 instead of 504.
        QTest::newRow("close 504 accepted, then refused")
            << "closeTask" << 504 << QByteArray("{}") << "TaskServerError Ошибка при закрытии задачи (код 500)" << 1;
        QTest::newRow("close 200 truncated") << "closeTask" << 200 << truncatedJson << invalid << 1;
        QTest::newRow("open 200") << "openTask" << 200 << taskJson() << "Success" << 1;
        // Opening wants exactly the 200 of the row above; a 201 is refused even though its body is
        // a valid task.
        QTest::newRow("open 201") << "openTask" << 201 << taskJson()
                                  << "TaskServerError Ошибка при открытии задачи (код 201)" << 1;

        // The accepted status is the reverse of closing and opening: moving a deadline needs 201,
        // and the next row refuses 200.
        QTest::newRow("reschedule 201") << "rescheduleTaskDeadline" << 201 << taskJson() << "Success" << 1;
        QTest::newRow("reschedule 200") << "rescheduleTaskDeadline" << 200 << taskJson()
                                        << "TaskServerError Ошибка при переносе дедлайна (код 200)" << 1;
        // A 404 becomes TaskNotFound here, as for update, whereas closing reports the same status
        // as a TaskServerError.
        QTest::newRow("reschedule 404") << "rescheduleTaskDeadline" << 404 << QByteArray("{}")
                                        << "TaskNotFound Задача не найдена" << 1;
        QTest::newRow("reschedule 500 accepted, then refused, not repeated")
            << "rescheduleTaskDeadline" << 500 << QByteArray("{}")
            << "TaskServerError Ошибка при переносе дедлайна (код 500)" << 1;
        QTest::newRow("reschedule 201 schedule of the wrong type") << "rescheduleTaskDeadline" << 201 << brokenTask << invalid << 1;

        // An empty list is a valid result of generation. The last row differs only in sending an
        // object in place of the list, and that is refused.
        QTest::newRow("generate 201") << "generateTasks" << 201 << QByteArray(R"({"tasks":[]})") << "Success" << 1;
        QTest::newRow("generate 200") << "generateTasks" << 200 << QByteArray(R"({"tasks":[]})")
                                      << "TaskServerError Ошибка при генерации задач (код 200)" << 1;
        QTest::newRow("generate 201 tasks not a list") << "generateTasks" << 201 << QByteArray(R"({"tasks":{}})")
                                                       << invalid << 1;
    }

    void statusTable()
    {
        // The helper reads the row's columns itself, so the column names in statusTable_data must
        // stay as they are. The lambda builds its repository at call time, from the fixture that
        // init made for this row.
        checkStatusTableRow(*_farm, routeOf, [&](const QString &operation) { return runOperation(operation, repository()); });
    }

    // Only the photo upload is repeated, after transport failures, with waits of 8 s and
    // 16 s. The deadline move is not sent again after a failing server, which may have moved
    // the deadline before it failed.
    void retries_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<QByteArray>("finalBody");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("waitsCount");

        QTest::newRow("photos 503, 503, 200") << "updateTaskImages" << QList<int>{503, 503, 200}
                                              << QByteArray(R"({"images":[]})") << "Success" << 2;
        // One scripted status answers all three attempts: the fake backend goes on giving its last
        // reply. Two waits are used up, then the failure is returned.
        QTest::newRow("photos always 500") << "updateTaskImages" << QList<int>{500} << QByteArray("{}")
                                           << "TaskServerError Ошибка при обновлении фото (код 500)" << 2;
        // The second reply would succeed. If the move were sent again, the row would end in
        // Success and fail, so the 201 is there to expose a repeat.
        QTest::newRow("reschedule 503, not sent again")
            << "rescheduleTaskDeadline" << QList<int>{503, 201} << taskJson()
            << "TaskServerError Ошибка при переносе дедлайна (код 500)" << 0;
        QTest::newRow("reschedule dropped, not sent again")
            << "rescheduleTaskDeadline" << QList<int>{0, 201} << taskJson()
            << "TaskServerError Ошибка при переносе дедлайна (код 500)" << 0;
    }

    void retries()
    {
        QFETCH(QString, operation);
        QFETCH(QList<int>, statuses);
        QFETCH(QByteArray, finalBody);
        QFETCH(QString, expected);
        QFETCH(int, waitsCount);
        const Route route = routeOf(operation);
        QList<FakeReply> replies;
        // Only the last reply carries finalBody; earlier ones answer with an empty object. For
        // {503, 503, 200} that means the first two get {} and the 200 gets the images.
        for (qsizetype i = 0; i < statuses.size(); ++i)
            replies.append(scripted(statuses.at(i), i + 1 == statuses.size() ? finalBody : QByteArray("{}")));
        _farm->backend.on(route.method, route.path, replies);

        const auto run = runOnClock(runOperation(operation, repository()), _farm->clock);
        const QList<std::chrono::milliseconds> waits = run.waits;
        const QString answer = run.value;

        QCOMPARE(answer, expected);
        // Cuts the full sequence to the number of waits the row expects: 2 gives 8 s and 16 s, 0
        // gives an empty list.
        const QList<std::chrono::milliseconds> expectedWaits = QList<std::chrono::milliseconds>{8000ms, 16000ms}.first(waitsCount);
        QCOMPARE(waits, expectedWaits);
        // Each wait lies between two requests, so there is one request more than there are waits:
        // 2 waits mean 3 requests, 0 waits mean 1.
        QCOMPARE(_farm->backend.requestsTo(route.method, route.path).size(), waitsCount + 1);
    }

    // A request stopped by its token answers TaskRequestCancelled, so a screen can drop a
    // superseded request instead of showing a failure.
    void cancellation_data()
    {
        QTest::addColumn<QString>("operation");
        // These are exactly the operations to which runOperation hands its token. Adding one that
        // ignores the token would let it finish normally and fail the test.
        for (const char *operation : {"getTasks", "updateTask", "updateTaskImages", "deleteTask", "closeTask", "openTask"})
            QTest::newRow(operation) << QString::fromLatin1(operation);
    }

    void cancellation()
    {
        QFETCH(QString, operation);
        const Route route = routeOf(operation);
        // The reply is a success held back for 5 s, so the cancellation comes first. Were the
        // token ignored, the late reply would produce a different outcome.
        _farm->backend.on(route.method, route.path, FakeReply::json(200, QJsonObject()).delayed(5s));
        CancelToken token;
        Started<QString> started(runOperation(operation, repository(), token));
        // Waits until the backend has seen the request, so the token stops a request already under
        // way and not one that has yet to be sent.
        QVERIFY(QTest::qWaitFor([&] { return !_farm->backend.requests().isEmpty(); }));

        token.cancel(QStringLiteral("superseded"));

        QVERIFY(started.wait());
        // The text given to cancel() does not show up in the outcome; a caller recognises a
        // cancelled request by its type.
        QCOMPARE(started.value(), QStringLiteral("TaskRequestCancelled RequestCancel"));
        QCOMPARE(_farm->clock.pendingTimerCount(), 0); // no retry waits
    }

    void requestAddresses_data()
    {
        QTest::addColumn<QString>("operation");
        // Pairs are compared as an ordered list, so the order of the parameters counts too, for
        // example task_id before deadline.
        QTest::addColumn<QList<std::pair<QString, QString>>>("query");
        using Query = QList<std::pair<QString, QString>>;
        QTest::newRow("getTasks") << "getTasks" << Query{{"growing_area_id", "a1"}};
        QTest::newRow("createTask") << "createTask" << Query{};
        QTest::newRow("updateTask") << "updateTask" << Query{{"task_id", "t1"}};
        QTest::newRow("updateTaskImages") << "updateTaskImages" << Query{};
        QTest::newRow("deleteTask") << "deleteTask" << Query{{"task_id", "t1"}};
        QTest::newRow("closeTask") << "closeTask" << Query{{"task_id", "t1"}, {"deadline", deadline}};
        QTest::newRow("openTask") << "openTask" << Query{{"task_id", "t1"}, {"deadline", deadline}};
        QTest::newRow("rescheduleTaskDeadline") << "rescheduleTaskDeadline"
                                                << Query{{"task_id", "t1"}, {"deadline", deadline}};
        QTest::newRow("generateTasks") << "generateTasks" << Query{};
    }

    // The path (the deadline text as one segment) and the query each operation sends.
    void requestAddresses()
    {
        QFETCH(QString, operation);
        using Query = QList<std::pair<QString, QString>>;
        // The alias is needed because QFETCH is a macro and would split the full type at the comma
        // inside std::pair. It names the same type as the column declared in
        // requestAddresses_data.
        QFETCH(Query, query);
        const Route route = routeOf(operation);
        // The outcome does not matter here, and 404 is an answer that no operation repeats, so
        // exactly one request is expected for every row, the photo upload included.
        _farm->backend.on(route.method, route.path, FakeReply::json(404, QJsonObject()));

        run(operation);

        const QList<RecordedRequest> sent = _farm->backend.requestsTo(route.method, route.path);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().query, query);
    }

    // Covers the case with an assignee. The case without one is covered by requestAddresses, where
    // getTasks runs with std::nullopt and its query holds growing_area_id alone.
    void listSendsTheAssigneeOnlyWhenGiven()
    {
        _farm->backend.on("GET", areaTasksPath, FakeReply::raw(200, wrapped("tasks", "[]"), "application/json"));

        const auto result = runTask(repository().getTasks(QStringLiteral("a1"), QStringLiteral("u7")));

        QVERIFY(result.isSuccess());
        QCOMPARE(_farm->backend.requests().first().queryValue(QStringLiteral("assignee_id")), QStringLiteral("u7"));
    }

    void bodiesSent()
    {
        _farm->backend.on("POST", schedulePath, FakeReply::raw(201, taskJson(), "application/json"));
        _farm->backend.on("PUT", taskPath, FakeReply::raw(200, taskJson(), "application/json"));
        const TaskCreate edited = Task::fromJson(jsonObject(taskReply)).toCreateObject();

        // The argument order differs from the other operations: body first, then the current
        // deadline, and the task id last. Both the deadline and the id are plain strings, so
        // swapping them would still compile.
        runTask(repository().rescheduleTaskDeadline(TaskRescheduleBody{u"2024-05-03T20:59:59.000Z"_qs}, deadline, u"t1"_qs));
        runTask(repository().updateTask(QStringLiteral("t1"), edited));

        QCOMPARE(_farm->backend.requestsTo("POST", schedulePath).first().json(),
                 QJsonValue(QJsonObject{{"new_deadline", "2024-05-03T20:59:59.000Z"}}));
        // The update body is compared with toJson(), whereas runOperation passes toCreateJson() to
        // createTask.
        QCOMPARE(_farm->backend.requestsTo("PUT", taskPath).first().json(), QJsonValue(edited.toJson()));
    }

    void updateReadsTaskAndCopy()
    {
        _farm->backend.on("PUT", taskPath,
                          FakeReply::raw(200, "{\"task\": " + taskJson() + ", \"copied_task\": " + taskJson("t2") + '}',
                                         "application/json"));

        // An empty TaskCreate is enough, because the scripted reply does not depend on the body
        // sent; only the reading of the two returned tasks is under test.
        const auto result = runTask(repository().updateTask(QStringLiteral("t1"), TaskCreate{}));

        QVERIFY(result.isSuccess());
        QCOMPARE(result.value().task.id, QStringLiteral("t1"));
        QVERIFY(result.value().copiedTask);
        QCOMPARE(result.value().copiedTask->id, QStringLiteral("t2"));
    }

    void photosFromImagesResponse()
    {
        const QList<TaskPhoto> photos = TasksRepository::taskPhotosFromImagesResponse(
            jsonObject(R"({"images": [{"original_url": "a.jpg", "thumbnail_url": "a_s.jpg"}, {"original_url": "b.jpg"}]})"));

        QCOMPARE(photos.size(), 2);
        QCOMPARE(photos.at(0).thumbnailUrl, std::optional<QString>("a_s.jpg"));
        QCOMPARE(photos.at(1).originalUrl, std::optional<QString>("b.jpg"));
        // A null "images" counts as no photos, while a response that is not an object at all
        // throws, as the next check shows.
        QVERIFY(TasksRepository::taskPhotosFromImagesResponse(jsonObject(R"({"images": null})")).isEmpty());
        QVERIFY_THROWS_EXCEPTION(std::exception, TasksRepository::taskPhotosFromImagesResponse(QJsonArray()));
    }

    // The form as the server received it: one "image_urls" field per kept address, in
    // order, then one "new_images" file part per file under the file's name.
    void uploadForm_data()
    {
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("kept and new") << QStringList{"tasks/1.jpg", "tasks/2.jpg"} << QStringList{"leaf.jpg", "root.png"};
        QTest::newRow("two kept, no file") << QStringList{"tasks/1.jpg", "tasks/2.jpg"} << QStringList{};
        QTest::newRow("only new") << QStringList{} << QStringList{"leaf.jpg"};
    }

    void uploadForm()
    {
        QFETCH(QStringList, kept);
        QFETCH(QStringList, files);
        QTemporaryDir directory;
        QList<UniversalFile> newFiles;
        // The content is derived from the file name, so a part holding another file's bytes is
        // noticed. The files are not real pictures, and the test expects their bytes to arrive
        // unchanged.
        for (const QString &name : files)
            newFiles.append(UniversalFile::fromMobile(writeFile(directory.filePath(name), "bytes of " + name.toUtf8())));
        _farm->backend.on("POST", taskPath + u"/images"_qs, FakeReply::json(200, QJsonObject{{"images", QJsonArray()}}));

        runTask(repository().updateTaskImages(QStringLiteral("t1"), kept, newFiles));

        const QList<MultipartPart> parts = _farm->backend.requests().first().multipartParts();
        QCOMPARE(parts.size(), kept.size() + files.size());
        for (qsizetype i = 0; i < kept.size(); ++i) {
            QCOMPARE(parts.at(i).name, QByteArray("image_urls"));
            QVERIFY(!parts.at(i).isFile());
            QCOMPARE(parts.at(i).body, kept.at(i).toUtf8());
        }
        for (qsizetype i = 0; i < files.size(); ++i) {
            // File parts follow all the kept addresses, hence the shift: with two kept addresses
            // the first file is part 2.
            const MultipartPart &part = parts.at(kept.size() + i);
            QCOMPARE(part.name, QByteArray("new_images"));
            QCOMPARE(part.fileName, files.at(i).toUtf8());
            QCOMPARE(part.body, "bytes of " + files.at(i).toUtf8());
        }
    }

    // Every attempt of a repeated upload sends the whole form again.
    void repeatedUploadSendsTheFilesAgain()
    {
        QTemporaryDir directory;
        const UniversalFile file = UniversalFile::fromMobile(writeFile(directory.filePath("leaf.jpg"), "leaf"));
        _farm->backend.on("POST", taskPath + u"/images"_qs,
                          QList<FakeReply>{FakeReply::empty(503), FakeReply::json(201, QJsonObject())});

        // Runs on the fake clock because the 503 brings on a retry wait of 8 s, which should not
        // pass in real time.
        const auto result = runOnClock(repository().updateTaskImages(QStringLiteral("t1"), {"tasks/1.jpg"}, {file}),
                                       _farm->clock).value;

        QVERIFY(result.isSuccess());
        const QList<RecordedRequest> sent = _farm->backend.requests();
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.at(1).multipartParts().size(), 2);
        // Part 0 is the kept address and part 1 the file. Checking the bytes of the second request
        // shows that the file is read afresh, since a source already used up by the first attempt
        // would give an empty part.
        QCOMPARE(sent.at(1).multipartParts().at(1).body, QByteArray("leaf"));
    }

    // A recompressed copy in the temporary directory goes once the server holds the image;
    // after a failed upload it stays for the next try; the picked file always stays.
    void recompressedCopyIsDeletedAfterTheUpload_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("copyKept");
        QTest::newRow("uploaded") << 200 << false;
        QTest::newRow("refused") << 404 << true;
    }

    void recompressedCopyIsDeletedAfterTheUpload()
    {
        QFETCH(int, status);
        QFETCH(bool, copyKept);
        QTemporaryDir directory;
        const UniversalFile picked = UniversalFile::fromMobile(writeLargeImage(directory.path()));
        const UniversalFile copy = runTask(picked.compressToMax5mb(), 60000);
        // Makes sure that recompression really took place; without a temporary copy the checks
        // below would say nothing about its deletion.
        QVERIFY(copy.isTemporaryCopy());
        // The empty object is enough for the 200 row, since an upload answer without "images"
        // counts as a success.
        _farm->backend.on("POST", taskPath + u"/images"_qs, FakeReply::json(status, QJsonObject()));

        runTask(repository().updateTaskImages(QStringLiteral("t1"), {}, {copy}));

        QCOMPARE(QFile::exists(copy.path()), copyKept);
        QVERIFY(QFile::exists(picked.path()));
        // Clears away the copy that the refused upload leaves behind. In the other row the file is
        // already gone and the call simply returns false.
        QFile::remove(copy.path());
    }

    // With a company selected, every confirmed change leaves the task's snapshot in the
    // local database; without one nothing is written and the call still succeeds.
    void snapshotAfterChange_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("company");
        QTest::addColumn<int>("rows");
        // Each operation is paired with the status it accepts as success. Photos and deletion are
        // missing because they do not store a returned task; they have tests of their own below.
        for (const auto &[operation, status] : QList<std::pair<const char *, int>>{
                 {"createTask", 201}, {"updateTask", 200}, {"closeTask", 200}, {"openTask", 200},
                 {"rescheduleTaskDeadline", 201}}) {
            QTest::newRow(QByteArray(operation) + " with company") << QString::fromLatin1(operation) << status << "c1" << 1;
            QTest::newRow(QByteArray(operation) + " without company") << QString::fromLatin1(operation) << status << "" << 0;
        }
    }

    void snapshotAfterChange()
    {
        QFETCH(QString, operation);
        QFETCH(int, status);
        QFETCH(QString, company);
        QFETCH(int, rows);
        NetworkStatusGetter::currentCompanyId() = company;
        runTask(SQLiteDatabaseV2::instance().database()); // the tables exist either way
        const Route route = routeOf(operation);
        _farm->backend.on(route.method, route.path, FakeReply::raw(status, taskJson(), "application/json"));

        QCOMPARE(run(operation), QStringLiteral("Success"));

        DatabaseFile file;
        QCOMPARE(file.rows("SELECT ID, COMPANY_ID, DESCRIPTION, PRIORITY, TARGET_SECTION_ID FROM OFF_TASKS WHERE ID = 't1'").size(),
                 rows);
        if (rows == 0)
            return;
        // No WHERE clause this time, so the comparison also proves that the table holds this one
        // row and nothing else.
        QCOMPARE(file.rows("SELECT ID, COMPANY_ID, DESCRIPTION, PRIORITY, TARGET_GROWING_AREA_ID, TARGET_SECTION_ID, "
                           "TARGET_STAGE_ID FROM OFF_TASKS"),
                 (QList<QVariantList>{{"t1", "c1", "Tie up the tomatoes", "high", "a1", "s1", "st2"}}));
        // The two empty values are stored differently: a deadline without an assignee has an empty
        // text, while one not yet closed has NULL, which is read back as a null QVariant of type
        // QString.
        QCOMPARE(file.rows("SELECT DEADLINE, ASSIGNEE_ID, CLOSED_AT FROM OFF_TASK_SCHEDULE ORDER BY DEADLINE"),
                 (QList<QVariantList>{{"2024-05-01T20:59:59.000Z", "u2", "2024-05-01T12:00:00.000Z"},
                                      {"2024-05-02T20:59:59.000Z", "", QVariant(QMetaType::fromType<QString>())}}));
    }

    void snapshotOfUpdateWithCopyAndOfDeletion()
    {
        NetworkStatusGetter::currentCompanyId() = QStringLiteral("c1");
        _farm->backend.on("PUT", taskPath,
                          FakeReply::raw(200, "{\"task\": " + taskJson() + ", \"copied_task\": " + taskJson("t2") + '}',
                                         "application/json"));
        _farm->backend.on("DELETE", taskPath, FakeReply::empty(204));

        // A single update writes two snapshots, the task and the copy the server made of it.
        QVERIFY(runTask(repository().updateTask(QStringLiteral("t1"), TaskCreate{})).isSuccess());
        QCOMPARE(DatabaseFile().rows("SELECT ID FROM OFF_TASKS ORDER BY ID"), (QList<QVariantList>{{"t1"}, {"t2"}}));

        QVERIFY(runTask(repository().deleteTask(QStringLiteral("t1"))).isSuccess());
        QCOMPARE(DatabaseFile().rows("SELECT ID FROM OFF_TASKS"), (QList<QVariantList>{{"t2"}}));
        // Each of the two tasks brought two deadlines, four rows in all. The two left belong to
        // t2, so deleting t1 removes its schedule as well.
        QCOMPARE(DatabaseFile().count("OFF_TASK_SCHEDULE"), 2);
    }

    void snapshotOfPhotos()
    {
        NetworkStatusGetter::currentCompanyId() = QStringLiteral("c1");
        _farm->backend.on("PATCH", schedulePath + u"/close"_qs, FakeReply::raw(200, taskJson(), "application/json"));
        _farm->backend.on("POST", taskPath + u"/images"_qs,
                          FakeReply::raw(200, R"({"images": [{"original_url": "tasks/9.jpg", "thumbnail_url": "tasks/9s.jpg"}]})",
                                         "application/json"));
        // Stores t1 first, so that the photos written next belong to a task that is already in the
        // database.
        run(QStringLiteral("closeTask"));

        // Nothing is kept and nothing is uploaded, so the stored photo can come only from the
        // server's answer.
        QVERIFY(runTask(repository().updateTaskImages(QStringLiteral("t1"), {}, {})).isSuccess());

        // The addresses gain a leading slash on the way into the database: tasks/9.jpg is stored
        // as /tasks/9.jpg.
        QCOMPARE(DatabaseFile().rows("SELECT TASK_ID, ORIGINAL_URL, THUMBNAIL_URL FROM OFF_TASK_IMAGES"),
                 (QList<QVariantList>{{"t1", "/tasks/9.jpg", "/tasks/9s.jpg"}}));
    }

    // The backend has made the change: a snapshot that cannot be written is logged and
    // the call answers Success, so the user does not repeat it.
    void snapshotFailureStillSucceeds()
    {
        NetworkStatusGetter::currentCompanyId() = QStringLiteral("c1");
        _farm->backend.on("PATCH", schedulePath + u"/close"_qs, FakeReply::raw(200, taskJson(), "application/json"));
        _farm->backend.on("DELETE", taskPath, FakeReply::empty(204));
        run(QStringLiteral("closeTask")); // creates the database
        // A store that refuses every write of a task.
        DatabaseFile().exec("CREATE TRIGGER refuse_schedule BEFORE INSERT ON OFF_TASK_SCHEDULE "
                            "BEGIN SELECT RAISE(FAIL, 'disk full'); END");
        // SQLite fires this trigger for each row being deleted, so it needs a row to act on. The
        // first closeTask has left t1 in the table; on an empty table the deletion would pass
        // without an error.
        DatabaseFile().exec("CREATE TRIGGER refuse_delete BEFORE DELETE ON OFF_TASKS "
                            "BEGIN SELECT RAISE(FAIL, 'disk full'); END");

        // Has to be set up before the call that logs. Qt Test also fails the test if the expected
        // message does not appear, so this line checks the logging as well as silencing it.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^closeTask snapshot not written taskId=t1 error=.+"));
        QCOMPARE(run(QStringLiteral("closeTask")), QStringLiteral("Success"));
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^deleteTask snapshot not written taskId=t1 error=.+"));
        QCOMPARE(run(QStringLiteral("deleteTask")), QStringLiteral("Success"));
    }

    // A task as its snapshot row: the ids its target gives, and a schedule whose deadlines
    // are stored as texts the backend reads.
    void snapshotFlattening_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QStringList>("ids"); // growing area, section, stage
        // An id that the target lacks is expected as an empty text, not as an error.
        QTest::newRow("growing-area target") << QByteArray(R"({"growing_area_id": "a1"})") << QStringList{"a1", "", ""};
        QTest::newRow("section without stage") << QByteArray(R"({"section_id": "s1", "growing_area_id": "a1"})")
                                               << QStringList{"a1", "s1", ""};
        QTest::newRow("section without growing area") << QByteArray(R"({"section_id": "s1", "stage_id": "st1"})")
                                                      << QStringList{"", "s1", "st1"};
    }

    void snapshotFlattening()
    {
        QFETCH(QByteArray, target);
        QFETCH(QStringList, ids);
        Task task = Task::fromJson(with(jsonObject(taskReply), QStringLiteral("target"), jsonObject(target)));
        // The sample task has its instruction removed to show that a missing one becomes an empty
        // text in the snapshot.
        task.instruction.reset();
        TaskDeadline onScreen;
        // A deadline as local wall-clock time, 09:00 on 3 May, unlike the two from the reply. It
        // checks the conversion to UTC.
        onScreen.deadline = DateTime::wallClock(2024, 5, 3, 9);
        onScreen.closedAt = DateTime::wallClock(2024, 5, 3, 10, 30);
        task.schedule.append(onScreen);
        task.schedule.append(TaskDeadline{}); // no date at all: cannot be stored

        const OfflineTaskSnapshot snapshot = OfflineTaskSnapshot::fromTask(QStringLiteral("c1"), task);

        QCOMPARE((QStringList{snapshot.targetGrowingAreaId, snapshot.targetSectionId, snapshot.targetStageId}), ids);
        QCOMPARE(snapshot.instruction, QString());
        QCOMPARE(snapshot.priority, QStringLiteral("high"));
        // Two deadlines from the reply plus the one made here; the fourth, without a date, is
        // dropped.
        QCOMPARE(snapshot.schedule.size(), 3);
        QCOMPARE(snapshot.schedule.at(0).deadline, QStringLiteral("2024-05-01T20:59:59.000Z"));
        QCOMPARE(snapshot.schedule.at(0).closedAt, std::optional<QString>("2024-05-01T12:00:00.000Z"));
        QCOMPARE(snapshot.schedule.at(1).assigneeId, QString());
        QCOMPARE(snapshot.schedule.at(1).closedAt, std::nullopt);
        // The 09:00 is not kept: a deadline is stored as the end of its local day, 23:59:59 at
        // +03:00, which is 20:59:59 UTC. The closing time below keeps its hour, so 10:30 becomes
        // 07:30 UTC.
        QCOMPARE(snapshot.schedule.at(2).deadline, QStringLiteral("2024-05-03T20:59:59.000Z"));
        QCOMPARE(snapshot.schedule.at(2).closedAt, std::optional<QString>("2024-05-03T07:30:00.000Z"));
    }

    // The repository built without arguments goes through ApiClient's shared client.
    void defaultRepositoryUsesTheSharedClient()
    {
        _farm->backend.on("GET", areaTasksPath, FakeReply::raw(200, wrapped("tasks", "[]"), "application/json"));

        // No client is passed in, yet the request must reach the fixture's backend. This holds
        // only while the fixture is alive and has the shared client pointed at it.
        const auto result = runTask(TasksRepository().getTasks(QStringLiteral("a1")));

        QVERIFY(result.isSuccess());
        QCOMPARE(_farm->backend.requests().size(), 1);
    }
};

ZELVANE_TEST_MAIN(TasksTest)

} // namespace tasks_test

#include "tasks_test.moc"
