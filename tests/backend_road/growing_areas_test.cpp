/*
 * Drives GrowingAreasRepository against a fake backend and checks what a caller gets for good,
 * refused, malformed and cancelled requests. A table row names an operation and carries one
 * prepared reply; the name is turned into a route, a query and a call, and the outcome comes back
 * as one line of text, such as "Success a1", to compare with the row's expectation. Separate tests
 * cover what one line cannot show: the decoded records and their log lines, the answering address,
 * the body sent, cancellation in flight and the replay after a token refresh. The tests work
 * through the base class's _fixture, where a route has to be set up before the call that uses it.
 */
#include "async_test.h"
#include "backend_fixture.h"
#include "log_capture.h"
#include "reply_table.h"
#include "../models/record_fixtures.h"

#include "common/data/log_redactor.h"
#include "common/data/token_storage.h"
#include "common/domain/growing_areas/growing_areas_repository.h"
#include "platform/http/http_response.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <functional>

using namespace std::chrono_literals;

namespace {

// The well-formed records that the rows start from. They are const and shared by the whole file,
// so a malformed variant is made as a changed copy with withValue or withoutKey.
const QJsonObject area = jsonOf(growingAreaReply);
const QJsonObject section = jsonOf(sectionReply);
// The area is a string here on purpose: the company list takes "37.5" and refuses the number 37.5,
// which a row below checks.
const QJsonObject simpleArea{{"id", "a1"}, {"area", "37.5"}, {"name", "North"}, {"company_id", "c1"}};

// Builds a new model from the same record at each call, so the model sent and the one compared
// with it later have equal contents.
CreateGrowingAreaModel createModel()
{
    return CreateGrowingAreaModel::fromBase(GrowingAreaModel::fromJson(area), std::nullopt);
}

GrowingAreaMeteoIndicators indicators(QList<QString> codes)
{
    return GrowingAreaMeteoIndicators{.indicators = std::move(codes)};
}

// One repository operation: its route, its query, and the call with its result in one line.
struct Operation {
    // Together with the path this forms the route on which the prepared answer is served.
    QByteArray method;
    QString path;
    // Expected query pairs, kept apart from the path; empty when the operation has no id to
    // repeat.
    QList<std::pair<QString, QString>> query;
    // Whether the recorded request must carry a JSON object; compared for equality, so a body
    // where none belongs fails too.
    bool sendsBody;
    // Runs the operation to its end and returns the outcome line. The repository comes in as an
    // argument, so the lambdas capture nothing and can be returned and stored freely.
    std::function<QString(const GrowingAreasRepository &)> call;
};

// Tells outcome() what to print after "Success" for calls that return an area: the area with id a1
// gives "Success a1".
QString areaId(const GrowingAreaModel &model)
{
    return model.id;
}

// Turns the operation name of a table row into its route and call. The braces fill Operation in
// field order: method, path, query, sendsBody, call. A new operation needs a branch here as well
// as its rows.
Operation operation(const QString &name)
{
    const QString byId = u"/farm/api/v1/growing-areas/a1"_qs;
    const QList<std::pair<QString, QString>> areaQuery{{u"growing_area_id"_qs, u"a1"_qs}};
    if (name == u"createGrowingArea")
        return {"POST", u"/farm/api/v1/growing-areas"_qs, {}, true, [](const GrowingAreasRepository &repository) {
                    return outcome(runTask(repository.createGrowingArea(createModel())), areaId);
                }};
    if (name == u"updateGrowingArea")
        return {"PUT", byId, areaQuery, true, [](const GrowingAreasRepository &repository) {
                    return outcome(runTask(repository.updateGrowingArea(u"a1"_qs, createModel())), areaId);
                }};
    if (name == u"getGrowingArea")
        return {"GET", byId, areaQuery, false, [](const GrowingAreasRepository &repository) {
                    return outcome(runTask(repository.getGrowingArea(u"a1"_qs)), areaId);
                }};
    if (name == u"getSections")
        return {"GET", byId + u"/sections"_qs, areaQuery, false, [](const GrowingAreasRepository &repository) {
                    // Only the count is printed, so two sections give "Success 2"; the contents
                    // are compared in sectionsReadAsWritten.
                    return outcome(runTask(repository.getSections(u"a1"_qs)), [](const QList<SectionModel> &list) {
                        return QString::number(list.size());
                    });
                }};
    if (name == u"getGrowingAreaMeteoIndicators")
        return {"GET", u"/scada/api/v1/growing-areas/a1/meteo-indicators"_qs, areaQuery, false,
                [](const GrowingAreasRepository &repository) {
                    return outcome(runTask(repository.getGrowingAreaMeteoIndicators(u"a1"_qs)),
                                    [](const GrowingAreaMeteoIndicators &value) { return value.indicators.join(u','); });
                }};
    if (name == u"getGrowingAreasByCompany")
        return {"GET", u"/farm/api/v1/companies/c1/growing-areas"_qs, {{u"company_id"_qs, u"c1"_qs}}, false,
                [](const GrowingAreasRepository &repository) {
                    return outcome(runTask(repository.getGrowingAreasByCompany(u"c1"_qs)),
                                    [](const QList<SimpleGrowingAreaModel> &list) { return QString::number(list.size()); });
                }};
    if (name == u"deleteGrowingArea")
        return {"DELETE", byId, areaQuery, false, [](const GrowingAreasRepository &repository) {
                    // There is no value to print, so no printer is passed and a success reads just
                    // "Success".
                    return outcome(runTask(repository.deleteGrowingArea(u"a1"_qs)));
                }};
    if (name == u"updateGrowingAreaMeteoIndicators")
        return {"PUT", u"/scada/api/v1/growing-areas/a1/meteo-indicators"_qs, areaQuery, true,
                [](const GrowingAreasRepository &repository) {
                    // The code "sent" marks the caller's own value. An outcome of "Success sent"
                    // therefore shows that the result came from the argument, and "Success wind"
                    // that it came from the reply.
                    return outcome(runTask(repository.updateGrowingAreaMeteoIndicators(u"a1"_qs, indicators({u"sent"_qs}))),
                                    [](const GrowingAreaMeteoIndicators &value) { return value.indicators.join(u','); });
                }};
    if (name == u"requestConsultation")
        return {"POST", byId + u"/consultation-request"_qs, areaQuery, false,
                [](const GrowingAreasRepository &repository) {
                    return outcome(runTask(repository.requestConsultation(u"a1"_qs)));
                }};
    // A misspelt name in a row stops the whole run here. Since qFatal does not return, the
    // function needs no value after it.
    qFatal("unknown operation %s", qPrintable(name));
}

// Wraps the records as the backend does, in an object with the key "sections". The compact form
// puts the first key directly after the brace.
QByteArray growingAreasSectionsBody(const QList<QJsonObject> &sections)
{
    QJsonArray list;
    for (const QJsonObject &item : sections)
        list.append(item);
    return QJsonDocument(QJsonObject{{"sections", list}}).toJson(QJsonDocument::Compact);
}

// The body with a number QJsonDocument reads and the strict byte reader leaves to it ("1.").
QByteArray growingAreasOnlyQtReads(QByteArray body)
{
    // Inserts behind the opening brace: {"sections":[]} becomes {"total": 1., "sections":[]}. The
    // body must be an object with at least one key, or the trailing comma would spoil it for Qt as
    // well. It is taken by value, so the caller's bytes stay as they were.
    return body.insert(1, R"("total": 1., )");
}

} // namespace

// Qt Test runs the private slots and feeds each one from the slot of the same name ending in
// _data, if there is one. Several tests count requests exactly or read the first one, so they rely
// on starting with an empty request record.
class GrowingAreasTest : public BackendTestCase {
    Q_OBJECT

public:
    GrowingAreasTest()
        : BackendTestCase(true)
    {
    }

private slots:
    // Expected lines are "Success" with an optional value, or the error's type followed by its
    // message. Both parts are compared, so a changed message text fails a row just as a changed
    // error type does.
    void operations_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<FakeReply>("answer");
        QTest::addColumn<QString>("expected");

        // Expected where the status is right but the payload cannot be read as the record asked
        // for.
        const QString invalid = u"GrowingAreaInvalidResponse Неверный формат данных"_qs;
        // A success status with a body that is not JSON. Most reads must refuse it, while the
        // update of the meteo indicators accepts it.
        const FakeReply text = FakeReply::raw(200, "Service temporarily unavailable");
        // The first name labels the row in the test output; the second one selects the operation
        // and must match a branch of operation().
        auto row = [](const char *name, const char *operation, const FakeReply &answer, const QString &expected) {
            QTest::newRow(name) << QString::fromLatin1(operation) << answer << expected;
        };

        const QString createFailed = u"GrowingAreaServerError Ошибка при создании зоны выращивания"_qs;
        row("create 201", "createGrowingArea", reply(201, area), u"Success a1"_qs);
        // The body is a valid area, so only the status can make this fail: creation takes 201, and
        // 200 counts as a server error.
        row("create 200 is no creation", "createGrowingArea", reply(200, area), createFailed);
        row("create 400", "createGrowingArea", reply(400, QJsonObject{{"detail", "bad"}}), createFailed);
        row("create 500", "createGrowingArea", reply(500, area), createFailed);
        row("create without id", "createGrowingArea", reply(201, withoutKey(area, u"id"_qs)), invalid);
        row("create with an unknown type", "createGrowingArea", reply(201, withValue(area, u"type"_qs, u"castle"_qs)),
            invalid);
        row("create with counts of another type", "createGrowingArea",
            reply(201, withValue(area, u"tiers_count"_qs, u"two"_qs)), invalid);
        row("create answered with text", "createGrowingArea", FakeReply::raw(201, "created"), invalid);
        // The first 40 bytes of the document, still declared as JSON, so the reply breaks off
        // inside the object.
        row("create answered with cut-off JSON", "createGrowingArea",
            FakeReply::raw(201, QJsonDocument(area).toJson().left(40), "application/json"), invalid);

        const QString updateFailed = u"GrowingAreaServerError Ошибка при обновлении зоны выращивания"_qs;
        row("update 200", "updateGrowingArea", reply(200, area), u"Success a1"_qs);
        row("update 400 never reaches the repository", "updateGrowingArea", reply(400, area), updateFailed);
        // The mirror of creation: an update takes 200 and treats 201 as a failure.
        row("update 201", "updateGrowingArea", reply(201, area), updateFailed);
        row("update answered with text", "updateGrowingArea", text, invalid);

        const QString getFailed = u"GrowingAreaServerError Ошибка при получении зоны выращивания"_qs;
        row("get 200", "getGrowingArea", reply(200, area), u"Success a1"_qs);
        row("get 404", "getGrowingArea", reply(404, QJsonObject{}), getFailed);
        row("get 503", "getGrowingArea", reply(503, area), getFailed);
        // An empty body or a list gives the operation's own failure, whereas an object with a
        // wrong field gives the invalid-format error. The next two rows hold the other sides of
        // that line.
        row("get 200 without body", "getGrowingArea", FakeReply::empty(200), getFailed);
        row("get 200 with a list", "getGrowingArea", reply(200, QJsonArray{area}), getFailed);
        row("get 200 with a subtype of another type", "getGrowingArea",
            reply(200, withValue(area, u"subtype"_qs, 3)), invalid);

        const QString sectionsFailed = u"GrowingAreaServerError Ошибка при получении секций"_qs;
        row("sections 200", "getSections", reply(200, QJsonObject{{"sections", QJsonArray{section, section}}}),
            u"Success 2"_qs);
        row("sections empty", "getSections", reply(200, QJsonObject{{"sections", QJsonArray{}}}), u"Success 0"_qs);
        // One bad element fails the whole list: a good and a bad section give the invalid-format
        // error, not "Success 1".
        row("sections with one malformed element", "getSections",
            reply(200, QJsonObject{{"sections", QJsonArray{section, withoutKey(section, u"techmap"_qs)}}}), invalid);
        row("sections with an element that is no object", "getSections",
            reply(200, QJsonObject{{"sections", QJsonArray{section, 7}}}), invalid);
        // A missing key is an error, unlike the empty list above, which is a success with 0
        // sections.
        row("sections missing", "getSections", reply(200, QJsonObject{}), invalid);
        row("sections not a list", "getSections", reply(200, QJsonObject{{"sections", QJsonObject{}}}), invalid);
        row("sections 500", "getSections", reply(500, QJsonObject{}), sectionsFailed);
        row("sections answered with text", "getSections", text, invalid);
        row("sections answered with cut-off JSON", "getSections",
            FakeReply::raw(200, growingAreasSectionsBody({section, section}).left(60), "application/json"), invalid);
        // Valid JSON whose top level is a list or a string gives the operation's failure, while
        // plain text and cut-off JSON above give the invalid-format error.
        row("sections 200 with a list", "getSections", reply(200, QJsonArray{section}), sectionsFailed);
        row("sections 200 with a JSON text", "getSections", FakeReply::raw(200, "\"sections\"", "application/json"),
            sectionsFailed);
        // The sections are well formed, so this shows that the status decides before the body is
        // used.
        row("sections 404 with sections", "getSections",
            reply(404, QJsonObject{{"sections", QJsonArray{section}}}), sectionsFailed);
        row("sections in JSON only Qt reads", "getSections",
            FakeReply::raw(200, growingAreasOnlyQtReads(growingAreasSectionsBody({section, section})), "application/json"),
            u"Success 2"_qs);

        row("meteo 200", "getGrowingAreaMeteoIndicators",
            reply(200, QJsonObject{{"indicators", QJsonArray{"air_temperature", "wind"}}}),
            u"Success air_temperature,wind"_qs);
        row("meteo 502", "getGrowingAreaMeteoIndicators", reply(502, QJsonObject{}),
            u"GrowingAreaServerError Ошибка при получении метео-индикаторов зоны выращивания"_qs);

        const QString byCompanyFailed = u"GrowingAreaServerError Ошибка при получении зон по компании"_qs;
        row("by company 200", "getGrowingAreasByCompany",
            reply(200, QJsonObject{{"growing_areas", QJsonArray{simpleArea, simpleArea}}}), u"Success 2"_qs);
        row("by company empty", "getGrowingAreasByCompany", reply(200, QJsonObject{{"growing_areas", QJsonArray{}}}),
            u"Success 0"_qs);
        row("by company without the key", "getGrowingAreasByCompany", reply(200, QJsonObject{}), invalid);
        row("by company not a list", "getGrowingAreasByCompany",
            reply(200, QJsonObject{{"growing_areas", u"none"_qs}}), invalid);
        row("by company with a numeric area", "getGrowingAreasByCompany",
            reply(200, QJsonObject{{"growing_areas", QJsonArray{withValue(simpleArea, u"area"_qs, 37.5)}}}), invalid);
        row("by company with an item without id", "getGrowingAreasByCompany",
            reply(200, QJsonObject{{"growing_areas", QJsonArray{withoutKey(simpleArea, u"id"_qs)}}}), invalid);
        row("by company 403", "getGrowingAreasByCompany", reply(403, QJsonObject{}),
            u"GrowingAreaUnauthorizedError Доступ к зонам выращивания запрещен"_qs);
        // The type is the same as for a malformed reply, but the message is its own, so callers
        // can tell a 404 from bad data only by the text.
        row("by company 404", "getGrowingAreasByCompany", reply(404, QJsonObject{}),
            u"GrowingAreaInvalidResponse Не удалось получить зоны по компании"_qs);
        row("by company 500", "getGrowingAreasByCompany", reply(500, QJsonObject{}), byCompanyFailed);
        row("by company 503", "getGrowingAreasByCompany", reply(503, QJsonObject{}), byCompanyFailed);
        row("by company 200 with a list", "getGrowingAreasByCompany", reply(200, QJsonArray{simpleArea}),
            byCompanyFailed);
        row("by company answered with text", "getGrowingAreasByCompany", text, invalid);

        row("delete 204", "deleteGrowingArea", FakeReply::empty(204), u"Success"_qs);
        row("delete 200", "deleteGrowingArea", reply(200, QJsonObject{}),
            u"GrowingAreaServerError Ошибка при удалении зоны выращивания"_qs);

        const QString meteoUpdateFailed =
            u"GrowingAreaServerError Ошибка при обновлении метео-индикаторов зоны выращивания"_qs;
        // With 200 and no usable value in the reply, the caller gets back the indicators it sent;
        // the row with "wind" shows that a readable reply takes precedence.
        row("meteo update 200 empty", "updateGrowingAreaMeteoIndicators", FakeReply::empty(200), u"Success sent"_qs);
        row("meteo update 200 with text", "updateGrowingAreaMeteoIndicators", text, u"Success sent"_qs);
        row("meteo update 200 with a value", "updateGrowingAreaMeteoIndicators",
            reply(200, QJsonObject{{"indicators", QJsonArray{"wind"}}}), u"Success wind"_qs);
        row("meteo update 201", "updateGrowingAreaMeteoIndicators", reply(201, QJsonObject{}), meteoUpdateFailed);
        row("meteo update 504", "updateGrowingAreaMeteoIndicators", reply(504, QJsonObject{}), meteoUpdateFailed);

        row("consultation 204", "requestConsultation", FakeReply::empty(204), u"Success"_qs);
        row("consultation 403", "requestConsultation", reply(403, QJsonObject{}),
            u"GrowingAreaUnauthorizedError Доступ к запросу консультации запрещен"_qs);
        row("consultation 200", "requestConsultation", reply(200, QJsonObject{}),
            u"GrowingAreaServerError Ошибка при отправке запроса консультации"_qs);
    }
    // Each call sends exactly one request with the id again in the query, and maps the
    // answer as its table says.
    void operations()
    {
        QFETCH(QString, operation);
        QFETCH(FakeReply, answer);
        QFETCH(QString, expected);
        // The leading :: is needed because the fetched string of the same name hides the function.
        const Operation op = ::operation(operation);
        const ReplyRow row{.route = {op.method, op.path}, .answers = {answer}, .expected = expected, .query = op.query};
        checkReplyRow(_fixture->backend, row, [&] { return op.call(GrowingAreasRepository()); });
        // A failed check inside the helper returns only from the helper. Without this stop the
        // test would go on to read a request that may not exist.
        if (QTest::currentTestFailed())
            return;

        // Also proves that error replies such as 500 or 503 are not retried. It has to precede the
        // next check, which takes the first request.
        QCOMPARE(_fixture->backend.requests().size(), 1);
        QCOMPARE(_fixture->backend.requests().first().json().isObject(), op.sendsBody);
    }

    void sectionsReadAsWritten_data()
    {
        QTest::addColumn<QByteArray>("body");
        // The second section differs in id and name, so swapped or repeated records are noticed,
        // and the "ü" checks that text beyond ASCII survives both ways of reading.
        const QList<QJsonObject> sections{section, withValue(withValue(section, u"id"_qs, u"s2"_qs), u"name"_qs, u"Süd"_qs)};
        QTest::newRow("read from the bytes") << growingAreasSectionsBody(sections);
        QTest::newRow("decoded, the bytes being left to Qt") << growingAreasOnlyQtReads(growingAreasSectionsBody(sections));
    }
    // The records are those of the sections as sent, and the log shows the reply's body as
    // it did when every body was decoded.
    void sectionsReadAsWritten()
    {
        QFETCH(QByteArray, body);
        _fixture->backend.on("GET", u"/farm/api/v1/growing-areas/a1/sections"_qs, FakeReply::raw(200, body, "application/json"));
        // Has to exist before the call, since the lines checked below are written while the call
        // runs.
        const LogCapture log(LogCapture::Options{.category = "zelvane.growingarea", .allZelvaneLines = true});
        const auto result = runTask(GrowingAreasRepository().getSections(u"a1"_qs));
        QVERIFY(result.isSuccess());

        // The expectation is decoded from the same bytes by Qt's own parser, independently of the
        // reader under test.
        const QJsonArray sent = QJsonDocument::fromJson(body).object().value(u"sections"_qs).toArray();
        QCOMPARE(result.value().size(), sent.size());
        for (qsizetype i = 0; i < sent.size(); ++i)
            QCOMPARE(result.value().at(i).toJson(), SectionModel::fromJson(sent.at(i).toObject()).toJson());
        // The expected log text goes through the redactor too, so the comparison holds for what
        // may be shown and not for the raw body. Each prefix must yield exactly one line, as a
        // list of one entry is compared.
        const QString shown = LogRedactor::body(HttpResponse::decodeBody(body));
        QCOMPARE(log.linesAfter(u"getSections response.data "_qs), QStringList{shown});
        QCOMPARE(log.linesAfter(u"getSections data "_qs), QStringList{shown});
    }

    // The list of a company names the address that answered, query included.
    void theCompanyListReportsTheAnsweringAddress()
    {
        _fixture->backend.on("GET", u"/farm/api/v1/companies/c1/growing-areas"_qs,
                             reply(200, QJsonObject{{"growing_areas", QJsonArray{}}}));
        // Calls the provider beneath the repository, because the address is part of its reply and
        // not of the repository's result.
        const ProviderReply answer = runTask(GrowingAreasProvider(_fixture->api().httpClient()).getGrowingAreas(u"c1"_qs));
        QCOMPARE(answer.realUri,
                 std::optional<QString>(_fixture->backend.baseUrl() + u"/farm/api/v1/companies/c1/growing-areas?company_id=c1"_qs));
    }

    void aCreationSendsTheModel()
    {
        _fixture->backend.on("POST", u"/farm/api/v1/growing-areas"_qs, reply(201, area));
        // The result is dropped on purpose: only the request matters here. Comparing parsed
        // objects keeps key order and spacing out of the check.
        runTask(GrowingAreasRepository().createGrowingArea(createModel()));
        QCOMPARE(_fixture->backend.requests().first().json().toObject(), createModel().toJson());
    }

    // The two operations report the same event differently: the company list has an error type for
    // cancellation, while the meteo update gives a network error with a cancellation message.
    void cancellations_data()
    {
        QTest::addColumn<bool>("meteo");
        QTest::addColumn<QString>("expected");
        QTest::newRow("areas of a company") << false << u"GrowingAreaRequestCancelled RequestCancel"_qs;
        QTest::newRow("meteo update") << true << u"GrowingAreaNetworkError request_cancelled"_qs;
    }
    void cancellations()
    {
        QFETCH(bool, meteo);
        QFETCH(QString, expected);
        // Both routes are set up although a row uses one of them. The five seconds keep the answer
        // away long enough for the cancellation to arrive first.
        _fixture->backend.on("GET", u"/farm/api/v1/companies/c1/growing-areas"_qs,
                             reply(200, QJsonObject{{"growing_areas", QJsonArray{}}}).delayed(5s));
        _fixture->backend.on("PUT", u"/scada/api/v1/growing-areas/a1/meteo-indicators"_qs,
                             FakeReply::empty(200).delayed(5s));
        CancelToken token;
        // Token and repository are declared before the running call, so they are destroyed after
        // it and stay valid while it is suspended.
        const GrowingAreasRepository repository;
        Started<QString> running(meteo ? outcomeOf(repository.updateGrowingAreaMeteoIndicators(u"a1"_qs, indicators({u"x"_qs}), token))
                                       : outcomeOf(repository.getGrowingAreasByCompany(u"c1"_qs, token)));
        // Waits until the backend has the request. Cancelling earlier could end the call before
        // anything was sent, which is a different case.
        QTRY_COMPARE(_fixture->backend.requests().size(), 1);
        token.cancel(u"A newer request"_qs);
        QVERIFY(running.wait());
        QCOMPARE(running.value(), expected);
    }

    // The main road: an expired access token is refreshed and the area comes on the replay.
    void aGrowingAreaLoadsAfterARefresh()
    {
        const QByteArray fresh = "Bearer " + secret("new-access").toUtf8();
        // Accepts only the new token and refuses any other with 401, so the area can arrive only
        // after the refreshed token is in use. The expected header is captured by value because
        // the handler is stored in the backend.
        _fixture->backend.on("GET", u"/farm/api/v1/growing-areas/a1"_qs, [fresh](const RecordedRequest &request) {
            return request.header("Authorization") == fresh ? reply(200, area) : FakeReply::empty(401);
        });
        _fixture->backend.on("POST", u"/auth/api/v1/users/refresh"_qs,
                             reply(201, QJsonObject{{"access_token", secret("new-access")}}));
        const auto result = runTask(GrowingAreasRepository().getGrowingArea(u"a1"_qs));
        QCOMPARE(outcome(result, areaId), u"Success a1"_qs);
        // The refused GET, the POST for the refresh and the repeated GET. A higher count would
        // mean an extra refresh or replay.
        QCOMPARE(_fixture->backend.requests().size(), 3);
    }
};

// Returns the result of qExec, which is 0 when all tests pass and otherwise reflects the failures,
// so the caller can use it for the exit status.
int runGrowingAreasTest(int argc, char **argv)
{
    GrowingAreasTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "growing_areas_test.moc"
