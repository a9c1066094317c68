/*
 * Runs the four section operations of the repository against a fake backend and compares their
 * outcomes as short texts. A data row holds an operation's name, which is looked up to get its
 * route, query and call, together with the answer to give and the outcome expected. Two further
 * tests check the bodies sent and what a cancelled request reports. The expected texts separate a
 * refused answer (SectionServerError) from an accepted one whose body cannot be read
 * (SectionInvalidResponse).
 */
#include "async_test.h"
#include "backend_fixture.h"
#include "reply_table.h"
#include "../models/record_fixtures.h"

#include "common/domain/sections/sections_repository.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <functional>

using namespace std::chrono_literals;

namespace {

// These three stay in this order: objects at namespace scope in one file are initialised from top
// to bottom, and the last is built from the first two.
const QJsonObject sectionJson = jsonOf(sectionReply);
const QJsonObject techmap = jsonOf(techmapWithStageReply());
const QJsonObject copied{{"section", sectionJson}, {"techmap", techmap}};

// Both the model that is sent and the one the recorded bodies are compared with come from here, so
// a changed field changes both sides together.
CreateSectionModel createSectionModel()
{
    return CreateSectionModel{.varietyId = u"v1"_qs, .stageId = u"st1"_qs, .growingAreaId = u"a1"_qs,
                              .name = u"Row 1"_qs, .daytimeInterval = std::nullopt};
}

SectionsRepository repository(const BackendFixture &fixture)
{
    return SectionsRepository(SectionsProvider(fixture.api().httpClient()));
}

// Data rows carry only a name, and this holds what belongs to it. The repository is passed in at
// the call, so an entry is not tied to one test's fixture.
struct SectionOperation {
    QByteArray method;
    QString path;
    QList<std::pair<QString, QString>> query;
    std::function<QString(const SectionsRepository &)> call;
};

// Picks what a successful outcome shows after "Success", here the id read from the reply.
QString sectionId(const SectionModel &model)
{
    return model.id;
}

SectionOperation sectionOperation(const QString &name)
{
    // The operations on an existing section repeat its id as a query parameter beside the path.
    // Creating one has no id yet and sends no query.
    const QList<std::pair<QString, QString>> sectionQuery{{u"section_id"_qs, u"s1"_qs}};
    if (name == u"updateSection")
        return {"PUT", u"/farm/api/v1/sections/s1"_qs, sectionQuery, [](const SectionsRepository &sections) {
                    return outcome(runTask(sections.updateSection(u"s1"_qs, createSectionModel())), sectionId);
                }};
    if (name == u"copyTechmapFromSection")
        return {"POST", u"/farm/api/v1/sections/s1/techmap/copy"_qs, sectionQuery, [](const SectionsRepository &sections) {
                    return outcome(runTask(sections.copyTechmapFromSection(u"s1"_qs)),
                                    [](const SectionTechmapCopyResult &result) {
                                        // Joins both ids, giving "s1/m1", so the row fails if
                                        // either part of the reply is read wrongly.
                                        return result.section.id + u'/' + result.techmap.id;
                                    });
                }};
    if (name == u"createSection")
        return {"POST", u"/farm/api/v1/sections"_qs, {}, [](const SectionsRepository &sections) {
                    return outcome(runTask(sections.createSection(createSectionModel())), sectionId);
                }};
    if (name == u"deleteSection")
        return {"DELETE", u"/farm/api/v1/sections/s1"_qs, sectionQuery, [](const SectionsRepository &sections) {
                    return outcome(runTask(sections.deleteSection(u"s1"_qs)));
                }};
    // A mistyped name in a row ends the whole program here, since there is no operation to return.
    qFatal("unknown operation %s", qPrintable(name));
}

} // namespace

class SectionsTest : public BackendTestCase {
    Q_OBJECT

public:
    SectionsTest()
        : BackendTestCase(true)
    {
    }

private slots:
    void operations_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<FakeReply>("answer");
        QTest::addColumn<QString>("expected");
        const QString invalid = u"SectionInvalidResponse Неверный формат данных"_qs;
        const FakeReply text = FakeReply::raw(200, "<html>proxy error</html>", "text/html");
        auto row = [](const char *name, const char *operation, const FakeReply &answer, const QString &expected) {
            QTest::newRow(name) << QString::fromLatin1(operation) << answer << expected;
        };

        const QString updateFailed = u"SectionServerError Ошибка при обновлении секции"_qs;
        row("update 200", "updateSection", reply(200, sectionJson), u"Success s1"_qs);
        // An empty body under the right status counts as a server error, not as an invalid
        // response.
        row("update 200 with an empty body", "updateSection", FakeReply::empty(200), updateFailed);
        // An update succeeds with 200 only: the same complete body under 201 is reported as a
        // failure.
        row("update 201", "updateSection", reply(201, sectionJson), updateFailed);
        row("update 503 with a body reaches the repository", "updateSection", reply(503, QJsonObject{{"e", 1}}),
            updateFailed);
        row("update 505", "updateSection", reply(505, QJsonObject{}), updateFailed);
        row("update without variety", "updateSection", reply(200, withoutKey(sectionJson, u"variety"_qs)), invalid);
        row("update answered with text", "updateSection", text, invalid);

        const QString copyFailed = u"SectionServerError Ошибка при копировании техкарты из секции"_qs;
        row("copy 201", "copyTechmapFromSection", reply(201, copied), u"Success s1/m1"_qs);
        // Copying accepts both 200 and 201, unlike update and create, which take one status each.
        row("copy 200", "copyTechmapFromSection", reply(200, copied), u"Success s1/m1"_qs);
        row("copy 204", "copyTechmapFromSection", FakeReply::empty(204), copyFailed);
        row("copy without the map", "copyTechmapFromSection", reply(201, withoutKey(copied, u"techmap"_qs)), invalid);
        // The body is complete, so only the status can cause this failure.
        row("copy 500", "copyTechmapFromSection", reply(500, copied), copyFailed);

        const QString createFailed = u"SectionServerError Ошибка при создании секции"_qs;
        row("create 201", "createSection", reply(201, sectionJson), u"Success s1"_qs);
        // The mirror image of the update rows: creation needs 201, and 200 with a good body fails.
        row("create 200", "createSection", reply(200, sectionJson), createFailed);
        row("create without id", "createSection", reply(201, withoutKey(sectionJson, u"id"_qs)), invalid);
        // The status is accepted, so the unreadable text is reported as an invalid response with
        // the general message, not with the one for creation.
        row("create answered with text", "createSection", FakeReply::raw(201, "ok"), invalid);

        row("delete 204", "deleteSection", FakeReply::empty(204), u"Success"_qs);
        row("delete 200", "deleteSection", reply(200, QJsonObject{}),
            u"SectionServerError Ошибка при удалении секции"_qs);
    }
    void operations()
    {
        QFETCH(QString, operation);
        QFETCH(FakeReply, answer);
        QFETCH(QString, expected);
        const SectionOperation op = sectionOperation(operation);
        const ReplyRow row{.route = {op.method, op.path}, .answers = {answer}, .expected = expected, .query = op.query};
        checkReplyRow(_fixture->backend, row, [&] { return op.call(repository(*_fixture)); });
        // A failed QCOMPARE inside a helper leaves only that helper, so the test has to ask for
        // the failure and stop by itself.
        if (QTest::currentTestFailed())
            return;

        // Holds for the failing rows too, such as the 503: these operations are not sent a second
        // time.
        QCOMPARE(_fixture->backend.requests().size(), 1);
    }

    void updatesAndCreationsSendTheModel()
    {
        _fixture->backend.on("PUT", u"/farm/api/v1/sections/s1"_qs, reply(200, sectionJson));
        _fixture->backend.on("POST", u"/farm/api/v1/sections"_qs, reply(201, sectionJson));
        // The outcomes are dropped, because only the recorded requests matter here. Both
        // operations must send the model's full JSON, with the section's id in the path and not in
        // the body.
        runTask(repository(*_fixture).updateSection(u"s1"_qs, createSectionModel()));
        runTask(repository(*_fixture).createSection(createSectionModel()));
        for (const RecordedRequest &request : _fixture->backend.requests())
            QCOMPARE(request.json().toObject(), createSectionModel().toJson());
    }

    // Cancelled sectionJson requests report the server-error kind with "cancelled".
    void cancellations_data()
    {
        QTest::addColumn<bool>("copy");
        QTest::newRow("update") << false;
        QTest::newRow("copy") << true;
    }
    void cancellations()
    {
        QFETCH(bool, copy);
        // Both routes are set in either row, though only one is called, which keeps the test free
        // of a second branch.
        _fixture->backend.on("PUT", u"/farm/api/v1/sections/s1"_qs, reply(200, sectionJson).delayed(5s));
        _fixture->backend.on("POST", u"/farm/api/v1/sections/s1/techmap/copy"_qs, reply(201, copied).delayed(5s));
        CancelToken token;
        const SectionsRepository sections = repository(*_fixture);
        // The two operations give different result types. outcomeOf turns each into a text, so one
        // variable can hold whichever was started.
        Started<QString> running(copy ? outcomeOf(sections.copyTechmapFromSection(u"s1"_qs, token))
                                      : outcomeOf(sections.updateSection(u"s1"_qs, createSectionModel(), token)));
        // The cancellation has to meet a request the server already holds. The 5 s delay leaves
        // time for it before the answer comes.
        QTRY_COMPARE(_fixture->backend.requests().size(), 1);
        token.cancel(u"Page closed"_qs);
        QVERIFY(running.wait());
        // The text is "cancelled", not the operation's own failure message, and it is the same for
        // both operations. The reason given to the token does not appear in it.
        QCOMPARE(running.value(), u"SectionServerError cancelled"_qs);
    }
};

int runSectionsTest(int argc, char **argv)
{
    SectionsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "sections_test.moc"
