/*
 * Checks creating, updating and deleting task templates and replacing their images. The status
 * table holds answers that end a call after one request, and the retries test holds those that are
 * repeated, with the waits read from the manual clock. Both go through routeOf and runOperation,
 * linked by the operation's name. The request test calls the repository directly, because it needs
 * its own arguments and a real file to upload.
 */
#include "async_test.h"
#include "farm_fixture.h"
#include "test_main.h"

#include "common/domain/task_templates/task_templates_repository.h"

#include <QApplication>
#include <QJsonArray>
#include <QTemporaryDir>

namespace task_templates_test {

using namespace std::chrono_literals;

namespace {

const QString templatesPath = QStringLiteral("/farm/api/v1/task-templates");
const QString templatePath = templatesPath + u"/tt1"_qs;
// Image changes go to a path of their own below the template, by POST, while the template's texts
// are saved by PUT.
const QString imagesPath = templatePath + u"/images"_qs;

// Has exactly one image, which matters in the retries test, where this body also answers the image
// upload.
const QByteArray templateJson =
    R"({"id": "tt1", "stage_id": "st1", "description": "Tie plants", "instruction": "Soft twine",
        "images": [{"original_url": "/a.jpg", "thumbnail_url": "/a_s.jpg"}]})";
// Valid JSON in which "images" is a number instead of a list, so reading it must fail on the type.
const QByteArray templateWithBadImages = R"({"id": "tt1", "stage_id": "st1", "images": 5})";

// Names the route to script for an operation; an unknown name gives an empty one.
Route routeOf(const QString &operation)
{
    static const QHash<QString, Route> routes{
        {"createTemplate", {"POST", templatesPath}},
        {"updateTemplate", {"PUT", templatePath}},
        {"updateTemplateImages", {"POST", imagesPath}},
        {"deleteTemplate", {"DELETE", templatePath}},
    };
    return routes.value(operation);
}

// Starts the named call with fixed arguments and turns its result into text. The repository is
// taken by value, so callers can pass a temporary.
QCoro::Task<QString> runOperation(QString operation, TaskTemplatesRepository repository)
{
    const TaskTemplateUpsert upsert{u"st1"_qs, u"Tie plants"_qs, u"Soft twine"_qs};
    if (operation == u"createTemplate")
        return outcomeOf(repository.createTemplate(upsert));
    if (operation == u"updateTemplate")
        return outcomeOf(repository.updateTemplate(u"tt1"_qs, upsert));
    // A success carries the number of images in the reply. The one URL sent here does not decide
    // it: a reply without images gives "Success 0".
    if (operation == u"updateTemplateImages")
        return outcomeOf(repository.updateTemplateImages(u"tt1"_qs, {u"/a.jpg"_qs}, {}),
                         [](const auto &images) { return QString::number(images.size()); });
    // The last branch also catches every name not matched above.
    return outcomeOf(repository.deleteTemplate(u"tt1"_qs));
}

} // namespace

// Keeps the fixture for the running test in _farm; init and cleanup replace it around each test
// and table row.
class TaskTemplatesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FarmFixture> _farm;

    // Reads _farm at the time of the call, so it must not be used before init.
    TaskTemplatesRepository repository()
    {
        return TaskTemplatesRepository(TaskTemplatesProvider(_farm->client(), _farm->retryOptions()));
    }

private slots:
    void init() { _farm = std::make_unique<FarmFixture>(); }
    void cleanup() { _farm.reset(); }

    void statusTable_data()
    {
        addStatusColumns();

        QTest::newRow("create 201") << "createTemplate" << 201 << templateJson << "Success" << 1;
        QTest::newRow("create 200") << "createTemplate" << 200 << templateJson << "TaskTemplateServerError" << 1;
        // A missing body is a server error, while the unreadable bodies in the next rows give
        // TaskTemplateInvalidResponse.
        QTest::newRow("create 201 without body") << "createTemplate" << 201 << QByteArray() << "TaskTemplateServerError" << 1;
        QTest::newRow("create 201 images of the wrong type")
            << "createTemplate" << 201 << templateWithBadImages << "TaskTemplateInvalidResponse" << 1;
        QTest::newRow("create 201 not json") << "createTemplate" << 201 << notJson << "TaskTemplateInvalidResponse" << 1;
        QTest::newRow("create 201 a list") << "createTemplate" << 201 << QByteArray("[]") << "TaskTemplateInvalidResponse" << 1;
        // Creation is sent once even after a 500 or 503, the answers that make an update repeat in
        // retries_data.
        QTest::newRow("create 500, not repeated") << "createTemplate" << 500 << QByteArray("{}") << "TaskTemplateServerError" << 1;
        QTest::newRow("create 503, not repeated") << "createTemplate" << 503 << QByteArray("{}") << "TaskTemplateServerError" << 1;

        QTest::newRow("update 200") << "updateTemplate" << 200 << templateJson << "Success" << 1;
        // A 201, a 404 and a truncated reply each end the update after one request.
        QTest::newRow("update 201") << "updateTemplate" << 201 << templateJson << "TaskTemplateServerError" << 1;
        QTest::newRow("update 404, not repeated") << "updateTemplate" << 404 << QByteArray("{}") << "TaskTemplateNotFound" << 1;
        QTest::newRow("update 200 truncated") << "updateTemplate" << 200 << truncatedJson << "TaskTemplateInvalidResponse" << 1;

        QTest::newRow("images 200") << "updateTemplateImages" << 200 << QByteArray(R"({"images": [{"original_url": "/b.jpg"}]})")
                                    << "Success 1" << 1;
        // Null and, in the next row, an absent "images" both read as an empty list, and both 200
        // and 201 are accepted. Only a value of the wrong type is an error.
        QTest::newRow("images 201 null") << "updateTemplateImages" << 201 << QByteArray(R"({"images": null})") << "Success 0" << 1;
        QTest::newRow("images 200 absent") << "updateTemplateImages" << 200 << QByteArray("{}") << "Success 0" << 1;
        QTest::newRow("images 200 of the wrong type")
            << "updateTemplateImages" << 200 << QByteArray(R"({"images": "a.jpg"})") << "TaskTemplateInvalidResponse" << 1;
        // The image upload reports a 404 as a general server error, whereas updating and deleting
        // have TaskTemplateNotFound for it.
        QTest::newRow("images 404, not repeated") << "updateTemplateImages" << 404 << QByteArray("{}")
                                                  << "TaskTemplateServerError" << 1;

        QTest::newRow("delete 204") << "deleteTemplate" << 204 << QByteArray() << "Success" << 1;
        QTest::newRow("delete 404") << "deleteTemplate" << 404 << QByteArray("{}") << "TaskTemplateNotFound" << 1;
        QTest::newRow("delete 409") << "deleteTemplate" << 409 << QByteArray("{}") << "TaskTemplateServerError" << 1;
        QTest::newRow("delete 503, not repeated") << "deleteTemplate" << 503 << QByteArray() << "TaskTemplateServerError" << 1;
    }

    void statusTable()
    {
        checkStatusTableRow(*_farm, routeOf, [&](const QString &operation) { return runOperation(operation, repository()); });
    }

    // The replacement is repeated after every failure but a cancellation, the image upload
    // after transport failures: up to three requests, 8 s and then 16 s apart.
    void retries_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("waitsCount");
        // Two failures cost two waits, 8 s and 16 s, and the third request succeeds.
        QTest::newRow("update 503, 503, 200") << "updateTemplate" << QList<int>{503, 503, 200} << "Success" << 2;
        // The single scripted 500 has to answer all three requests. Two waits are still expected,
        // as no wait follows the last attempt.
        QTest::newRow("update always 500") << "updateTemplate" << QList<int>{500} << "TaskTemplateServerError" << 2;
        // "Success 1" comes from the one image in templateJson, which retries sends for any status
        // below 300.
        QTest::newRow("images 502, 201") << "updateTemplateImages" << QList<int>{502, 201} << "Success 1" << 1;
        QTest::newRow("images always 503") << "updateTemplateImages" << QList<int>{503} << "TaskTemplateServerError" << 2;
    }

    void retries()
    {
        QFETCH(QString, operation);
        QFETCH(QList<int>, statuses);
        QFETCH(QString, expected);
        QFETCH(int, waitsCount);
        const Route route = routeOf(operation);
        QList<FakeReply> replies;
        // One body fits both operations: the update reads the whole record, the upload only its
        // "images".
        for (int status : statuses)
            replies.append(scripted(status, status < 300 ? templateJson : QByteArray("{}")));
        _farm->backend.on(route.method, route.path, replies);

        // Moves the manual clock through the waits and records them, so the 24 s of the longest
        // case do not pass in real time.
        const auto run = runOnClock(runOperation(operation, repository()), _farm->clock);
        const QList<std::chrono::milliseconds> waits = run.waits;
        QCOMPARE(run.value, expected);

        // The expected waits are a prefix of the full series: a count of 1 gives just 8000 ms. The
        // outer parentheses keep the commas in the braces from splitting the macro's arguments.
        QCOMPARE(waits, (QList<std::chrono::milliseconds>{8000ms, 16000ms}.first(waitsCount)));
        // Each wait is followed by one more request, hence two waits mean three requests.
        QCOMPARE(_farm->backend.requestsTo(route.method, route.path).size(), waitsCount + 1);
    }

    void requestsSent()
    {
        // Removed with its content at the end of the test, so it must outlive the upload that
        // reads the file.
        QTemporaryDir directory;
        QFile file(directory.filePath(QStringLiteral("leaf.jpg")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("leaf") == 4);
        // Closing writes out the buffered bytes; before that, the upload could find the file
        // empty.
        file.close();
        _farm->backend.on("PUT", templatePath, FakeReply::raw(200, templateJson, "application/json"));
        // An empty object is enough of an answer, since it reads as no images.
        _farm->backend.on("POST", imagesPath, FakeReply::json(200, QJsonObject()));
        _farm->backend.on("DELETE", templatePath, FakeReply::empty(204));

        runTask(repository().updateTemplate(u"tt1"_qs, TaskTemplateUpsert{u"st1"_qs, u"Tie"_qs, u"Soft"_qs}));
        // Two kept URLs and one new file make the three parts checked below.
        runTask(repository().updateTemplateImages(u"tt1"_qs, {u"/a.jpg"_qs, u"/b.jpg"_qs},
                                                  {UniversalFile::fromMobile(file.fileName())}));
        runTask(repository().deleteTemplate(u"tt1"_qs));

        const RecordedRequest update = _farm->backend.requestsTo("PUT", templatePath).first();
        QCOMPARE(update.queryValue(u"task_template_id"_qs), u"tt1"_qs);
        QCOMPARE(update.json(), QJsonValue(TaskTemplateUpsert{u"st1"_qs, u"Tie"_qs, u"Soft"_qs}.toJson()));
        QCOMPARE(_farm->backend.requestsTo("DELETE", templatePath).first().queryValue(u"task_template_id"_qs), u"tt1"_qs);
        const QList<MultipartPart> parts = _farm->backend.requestsTo("POST", imagesPath).first().multipartParts();
        // Also guards the at() calls, which need an existing index, because a mismatch leaves the
        // slot here.
        QCOMPARE(parts.size(), 3);
        QCOMPARE(parts.at(0).name, QByteArray("image_urls"));
        // The URLs come first, one part each and in the order given, so the second part holds
        // "/b.jpg".
        QCOMPARE(parts.at(1).body, QByteArray("/b.jpg"));
        QCOMPARE(parts.at(2).name, QByteArray("new_images"));
        // Only the file's own name is sent, not the path of the temporary directory.
        QCOMPARE(parts.at(2).fileName, QByteArray("leaf.jpg"));
        QCOMPARE(parts.at(2).body, QByteArray("leaf"));
    }
};

ZELVANE_TEST_MAIN(TaskTemplatesTest)

} // namespace task_templates_test

#include "task_templates_test.moc"
