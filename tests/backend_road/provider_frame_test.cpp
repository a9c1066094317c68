/*
 * Sends single requests through a backend provider to a fake server and checks how each outcome is
 * turned into a reply. A case sets the fake replies for one path, performs an operation built from
 * its data row, and compares a one-line summary of the reply with the expected text, along with
 * the number of requests the server received. The tests cover status rules and body checks, the
 * resending of PUT and POST, bodies read from the bytes, cancellation, and the waits between
 * attempts. Late replies work as transport failures only because their 5 s delay exceeds the 1 s
 * limits given to the client, so those two values have to change together.
 */
#include "async_test.h"
#include "backend_fixture.h"
#include "log_capture.h"
#include "widget_helpers.h"

#include "common/data/backend_provider.h"
#include "common/data/url.h"
#include "common/models/json_fields.h"
#include "platform/async/manual_clock.h"
#include "platform/http/http_client.h"
#include "platform/http/http_error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace std::chrono_literals;

// Qt Test keeps column values in QVariant, so these enums must be known as metatypes before
// addColumn and QFETCH can use them. The declarations have to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(StatusRule)
Q_DECLARE_METATYPE(StatusCheck)
Q_DECLARE_METATYPE(BodyCheck)
Q_DECLARE_METATYPE(ReplyConversion)

namespace {

// Used both as the route registered with the fake backend and as the end of the request URL, so
// the two cannot drift apart.
const QString path = QStringLiteral("/farm/api/v1/frame");

// "status", then the body, then the marks: a reply in one line.
// A body read from the bytes shows as its decoded form would.
QString summary(const ProviderReply &reply)
{
    // The status is the one in the final reply, which may differ from what the server sent: a
    // refused 400 shows as 500.
    QString text = QString::number(reply.statusCode);
    // The tape is preferred when there is one and is turned into a QJsonValue, so one expected
    // text serves both ways of reading. With neither tape nor result the summary holds no body at
    // all, as in "204".
    const std::optional<QJsonValue> result = reply.tape ? reply.tape->root().toJsonValue() : reply.result;
    if (result) {
        const QJsonValue &body = *result;
        text += u' ';
        // QJsonObject keeps its keys sorted, so expected texts list keys alphabetically whatever
        // order the server sent them in.
        if (body.isObject())
            text += QString::fromUtf8(QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact));
        else if (body.isArray())
            text += QString::fromUtf8(QJsonDocument(body.toArray()).toJson(QJsonDocument::Compact));
        else
            text += body.isNull() ? u"null"_qs : body.toVariant().toString();
    }
    // The marks follow in a fixed order, cancelled, unreadable, transport, and expected texts have
    // to keep it.
    if (reply.cancelled)
        text += u" cancelled"_qs;
    if (reply.unreadableBody)
        text += u" unreadable"_qs;
    if (reply.transportError)
        text += u" transport"_qs;
    return text;
}

// Every case sends the same small body. Without an argument the request carries no cancel token,
// and only the cancellation test passes one.
ProviderRequest frameRequest(std::optional<CancelToken> cancelToken = {})
{
    return ProviderRequest{.url = Url::baseUrl() + path, .body = QJsonObject{{"x", 1}}, .cancelToken = cancelToken};
}

QJsonObject object(const char *key, int value)
{
    return QJsonObject{{QLatin1String(key), value}};
}

} // namespace

class ProviderFrameTest : public BackendTestCase {
    Q_OBJECT

public:
    ProviderFrameTest()
        // Short enough that the late replies (5 s) make the cases quick, long enough that a
        // prompt local reply on a loaded CI machine still comes in time.
        : BackendTestCase(false, ApiClientOptions{.connectTimeout = 1s, .receiveTimeout = 1s})
    {
    }

    // Builds a new provider for each call over the fixture's HTTP client. The 1 ms delay factor
    // keeps the real waits between attempts short. A test that measures those waits passes its own
    // options instead, which then replace all of these.
    BackendProvider provider(RetryOptions options = {.delayFactor = 1ms, .random = {}})
    {
        return BackendProvider(_fixture->api().httpClient(), std::move(options));
    }

private slots:
    // Each row names the rule, the provider's own status check, the body check and the conversion,
    // then what the server answers and what must come out. Neighbouring rows often differ in one
    // setting, so a failure points to the stage that changed.
    void replies_data()
    {
        QTest::addColumn<StatusRule>("rule");
        QTest::addColumn<StatusCheck>("check");
        QTest::addColumn<BodyCheck>("body");
        QTest::addColumn<ReplyConversion>("conversion");
        QTest::addColumn<QList<FakeReply>>("replies");
        QTest::addColumn<QString>("expected");
        // How many requests the server must have received. This tells a repeated attempt from a
        // single one where both would end in the same summary.
        QTest::addColumn<int>("requests");

        using R = StatusRule;
        using S = StatusCheck;
        using B = BodyCheck;
        using C = ReplyConversion;
        const FakeReply ok = FakeReply::json(200, object("id", 1));
        // A server that does not answer within the client's receive limit: a transport
        // failure that the network layer never sends again by itself.
        const FakeReply dropped = FakeReply::json(200, object("late", 1)).delayed(5s);
        // The body repeats the status, so a server's reply passed through can be told from one
        // made by the conversion: a 500 that passes would read "500 {"e":500}", a converted
        // failure reads just "500".
        auto status = [](int code) { return FakeReply::json(code, object("e", code)); };

        QTest::newRow("200 object") << R::below500Except401 << S::below500 << B::object << C::convert << QList{ok}
                                    << "200 {\"id\":1}" << 1;
        // The rule lets 500 through, but the own check wants less than 500. The bare "500" without
        // the server's body shows that the second stage refused it.
        QTest::newRow("500 accepted, refused by the own check")
            << R::upTo500Except401 << S::below500 << B::object << C::convert << QList{status(500)} << "500" << 1;
        QTest::newRow("400 refused by the rule") << R::upTo500Except400And401 << S::below500 << B::object << C::convert
                                                 << QList{status(400)} << "500" << 1;
        // The same 400 as in the row above under a rule that accepts it: status and body arrive
        // unchanged, since 400 is also below the own check's limit.
        QTest::newRow("400 reaches the repository") << R::below500Except401 << S::below500 << B::object << C::convert
                                                    << QList{status(400)} << "400 {\"e\":400}" << 1;
        QTest::newRow("502 refused, one request") << R::below500Except401 << S::below500 << B::object << C::convert
                                                  << QList{status(502)} << "500" << 1;
        // With the next row this pins the upper edge of the rule: 504 passes with its body, 505 is
        // refused and becomes a bare 500.
        QTest::newRow("504 without own check") << R::upTo504Except401 << S::none << B::object
                                               << C::convertMarkCancel << QList{status(504)} << "504 {\"e\":504}" << 1;
        QTest::newRow("505 beyond the rule") << R::upTo504Except401 << S::none << B::object << C::convertMarkCancel
                                             << QList{status(505)} << "500" << 1;
        // This rule has no exception for 401, so the reply arrives with its body after a single
        // request.
        QTest::newRow("401 as an ordinary reply") << R::upTo500 << S::below500 << B::object << C::convert
                                                  << QList{status(401)} << "401 {\"e\":401}" << 1;
        QTest::newRow("200 or 201 check refuses 202") << R::below500Except401 << S::exactly200Or201 << B::object
                                                      << C::convert << QList{status(202)} << "500" << 1;
        QTest::newRow("empty body where an object is needed")
            << R::below500Except401 << S::below500 << B::object << C::convert << QList{FakeReply::empty(200)} << "500"
            << 1;
        QTest::newRow("list where an object is needed")
            << R::below500Except401 << S::below500 << B::object << C::convert
            << QList{FakeReply::json(200, QJsonArray{1})} << "500" << 1;
        QTest::newRow("text where an object is needed")
            << R::below500Except401 << S::below500 << B::object << C::convert
            << QList{FakeReply::raw(200, "<html>oops</html>", "text/html")} << "500 unreadable" << 1;
        QTest::newRow("cut-off JSON") << R::below500Except401 << S::below500 << B::object << C::convert
                                      << QList{FakeReply::raw(200, "{\"id\": \"a", "application/json")}
                                      << "500 unreadable" << 1;
        // 404 passes both status checks and then fails as a body that is not an object. Unlike the
        // same kind of text under a 200, it carries no "unreadable" mark.
        QTest::newRow("text under a client-side status") << R::below500Except401 << S::below500 << B::object
                                                         << C::convert << QList{FakeReply::raw(404, "not found")}
                                                         << "500" << 1;
        QTest::newRow("list body") << R::below500Except401 << S::below500 << B::array << C::convert
                                   << QList{FakeReply::json(200, QJsonArray{1})} << "200 [1]" << 1;
        // This body check does not fail on the wrong shape: it replaces the list with an empty
        // object and keeps the status 200.
        QTest::newRow("object or empty given a list")
            << R::upTo504Except401 << S::below500 << B::objectOrEmpty << C::convertMarkCancel
            << QList{FakeReply::json(200, QJsonArray{1})} << "200 {}" << 1;
        QTest::newRow("status only") << R::below500Except401 << S::below500 << B::statusOnly << C::convert
                                     << QList{FakeReply::empty(204)} << "204" << 1;
        // The reply comes after 5 s and the client gives up after 1 s. The plain conversion
        // reports this without a transport mark, so a caller sees the same as for a refused
        // status.
        QTest::newRow("dropped connection equals a backend 500")
            << R::below500Except401 << S::below500 << B::object << C::convert << QList{dropped} << "500" << 1;
        // Two attempts time out and the third gets the good reply, which is the last attempt
        // allowed.
        QTest::newRow("transport failures repeated") << R::below500Except401 << S::below500 << B::object
                                                     << C::retryTransport << QList{dropped, dropped, ok}
                                                     << "200 {\"id\":1}" << 3;
        // One listed reply answers all three attempts. After the third failure there is no further
        // request and the result is the converted 500.
        QTest::newRow("transport failures until the last attempt")
            << R::below500Except401 << S::below500 << B::object << C::retryTransport << QList{dropped} << "500" << 3;
        // A status refused by the rule counts as a transport failure for retryTransport, so the
        // 503 is followed by a second PUT that succeeds.
        QTest::newRow("refused status repeated") << R::below500Except401 << S::below500 << B::object
                                                 << C::retryTransport << QList{status(503), ok} << "200 {\"id\":1}" << 2;
        // Here the rule accepts 500 and the own check refuses it, which retryTransport does not
        // repeat. The good reply queued behind it would turn a wrong repeat into "200 {"id":1}"
        // with two requests.
        QTest::newRow("own check failure not repeated by retryTransport")
            << R::upTo500Except401 << S::below500 << B::object << C::retryTransport << QList{status(500), ok}
            << "500" << 1;
        QTest::newRow("own check failure repeated by retryAllButCancel")
            << R::upTo500Except401 << S::below500 << B::object << C::retryAllButCancel << QList{status(500)} << "500"
            << 3;
        // Even the conversion that repeats the most stops at a body of the wrong shape: the server
        // did answer, and the first reply decides.
        QTest::newRow("bad body not repeated") << R::below500Except401 << S::below500 << B::object
                                               << C::retryAllButCancel << QList{FakeReply::json(200, QJsonArray{})}
                                               << "500" << 1;
        QTest::newRow("unreadable body not repeated, still marked")
            << R::below500Except401 << S::below500 << B::object << C::retryAllButCancel
            << QList{FakeReply::raw(200, "plain")} << "500 unreadable" << 1;
        // The diagnostic conversion keeps the server's real status and body where the others put a
        // bare 500, and adds the transport mark.
        QTest::newRow("diagnostic: refused status with its body")
            << R::below500Except401 << S::below500 << B::object << C::diagnostic << QList{status(503)}
            << "503 {\"e\":503} transport" << 1;
        QTest::newRow("diagnostic: no response") << R::below500Except401 << S::below500 << B::object << C::diagnostic
                                                 << QList{dropped} << "500 transport" << 1;
        // The mark belongs to failures below the own check. A 500 that passes the rule and fails
        // that check comes out bare, without body or mark.
        QTest::newRow("diagnostic: own check failure") << R::upTo500Except401 << S::below500 << B::object
                                                       << C::diagnostic << QList{status(500)} << "500" << 1;
    }
    void replies()
    {
        QFETCH(StatusRule, rule);
        QFETCH(StatusCheck, check);
        QFETCH(BodyCheck, body);
        QFETCH(ReplyConversion, conversion);
        QFETCH(QList<FakeReply>, replies);
        QFETCH(QString, expected);
        QFETCH(int, requests);
        // An operation that reads its body from the bytes answers every case alike. A PUT may
        // go again after any failure (a POST: postsGoAgainOnlyWhereNothingWasDone).
        for (const bool fromBytes : {false, true}) {
            // Set again in each pass, so the second pass starts from the first reply of the list
            // and not from where the first pass stopped.
            _fixture->backend.on("PUT", path, replies);
            // The backend keeps its record across both passes, so only the growth since this point
            // is compared with the expected count.
            const qsizetype sentBefore = _fixture->backend.requestsTo("PUT", path).size();
            const ProviderOperation operation{.name = "frame", .method = "PUT", .rule = rule, .statusCheck = check,
                                              .body = body, .conversion = conversion, .bodyFromBytes = fromBytes};

            const ProviderReply reply = runTask(provider().perform(operation, frameRequest()));
            QCOMPARE(summary(reply), expected);
            QCOMPARE(_fixture->backend.requestsTo("PUT", path).size() - sentBefore, requests);
        }
    }

    // A POST makes something each time the backend handles it, so the retrying conversions
    // send it again only where the backend answered that it refused it: not after a reply
    // that never came, a failing server or a status its own check refused, each of which may
    // follow a request the backend carried out.
    void postsGoAgainOnlyWhereNothingWasDone_data()
    {
        // No columns for the status check or the body check: these operations leave both at their
        // defaults.
        QTest::addColumn<StatusRule>("rule");
        QTest::addColumn<ReplyConversion>("conversion");
        QTest::addColumn<QList<FakeReply>>("replies");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("requests");

        using R = StatusRule;
        using C = ReplyConversion;
        const FakeReply ok = FakeReply::json(201, object("id", 1));
        const FakeReply late = FakeReply::json(201, object("late", 1)).delayed(5s);
        auto status = [](int code) { return FakeReply::json(code, object("e", code)); };
        // In the rows that expect a single request, the good second reply is bait: a wrong resend
        // would show as "201 {"id":1}" and two requests.
        QTest::newRow("no answer in time") << R::below500Except401 << C::retryTransport << QList{late, ok} << "500" << 1;
        QTest::newRow("connection closed") << R::below500Except401 << C::retryTransport << QList{FakeReply::dropped(), ok}
                                           << "500" << 1;
        // The same answer and conversion make a PUT go again in the replies test. Only the method
        // differs, and with a POST the failing server may already have done the work.
        QTest::newRow("503") << R::below500Except401 << C::retryTransport << QList{status(503), ok} << "500" << 1;
        // The operation sets no status check, so this row also relies on the default one refusing
        // 500.
        QTest::newRow("500 refused by the own check")
            << R::upTo500Except401 << C::retryAllButCancel << QList{status(500), ok} << "500" << 1;
        // 401 and 400 are refusals by the backend, so nothing was made and a second POST cannot
        // create a duplicate. Both rows must reach the queued 201 on the second request.
        QTest::newRow("401 still refused after the refresh")
            << R::below500Except401 << C::retryTransport << QList{status(401), ok} << "201 {\"id\":1}" << 2;
        QTest::newRow("400 refused by the rule") << R::upTo500Except400And401 << C::retryAllButCancel
                                                 << QList{status(400), ok} << "201 {\"id\":1}" << 2;
    }
    void postsGoAgainOnlyWhereNothingWasDone()
    {
        QFETCH(StatusRule, rule);
        QFETCH(ReplyConversion, conversion);
        QFETCH(QList<FakeReply>, replies);
        QFETCH(QString, expected);
        QFETCH(int, requests);
        _fixture->backend.on("POST", path, replies);
        const ProviderOperation operation{.name = "frame", .method = "POST", .rule = rule, .conversion = conversion};

        const ProviderReply reply = runTask(provider().perform(operation, frameRequest()));
        QCOMPARE(summary(reply), expected);
        // One operation runs per row, so the whole count is compared without a starting value.
        QCOMPARE(_fixture->backend.requestsTo("POST", path).size(), requests);
    }

    // Which bodies come as the tape: those it takes with the shape checked for; every other
    // body is decoded and checked as without the tape, to the same reply.
    void bodiesFromBytes_data()
    {
        QTest::addColumn<BodyCheck>("body");
        QTest::addColumn<FakeReply>("answer");
        QTest::addColumn<QString>("expected");
        // Whether the body must come as the tape when the operation reads from the bytes. In the
        // decoding pass no tape is expected whatever this says.
        QTest::addColumn<bool>("tape");
        const QByteArray type = "application/json";
        auto row = [](const char *name, BodyCheck check, const FakeReply &answer, const char *expected, bool tape) {
            QTest::newRow(name) << check << answer << QString::fromUtf8(expected) << tape;
        };
        // The escape in the JSON comes out as the character itself, and "a" moves before "b"
        // because the summary goes through QJsonObject.
        row("object", BodyCheck::object, FakeReply::raw(200, R"({"b": [1, "\u00e9"], "a": {}})", type),
            R"(200 {"a":{},"b":[1,"é"]})", true);
        row("object under a client-side status", BodyCheck::object, FakeReply::json(404, object("e", 404)),
            R"(404 {"e":404})", true);
        row("list", BodyCheck::array, FakeReply::json(200, QJsonArray{1, 2}), "200 [1,2]", true);
        // Valid JSON of the wrong shape gives no tape. It ends as a plain "500", without the
        // unreadable mark that text gets.
        row("list for an object", BodyCheck::object, FakeReply::json(200, QJsonArray{1}), "500", false);
        row("object for a list", BodyCheck::array, FakeReply::json(200, object("id", 1)), "500", false);
        // "1." is not a valid JSON number, but Qt's parser accepts it. The tape refuses it, the
        // body is decoded instead, and the reply still holds the value 1.
        row("object that only Qt takes", BodyCheck::object, FakeReply::raw(200, R"({"id": 1.})", type),
            R"(200 {"id":1})", false);
        // The client's decoding takes no byte order mark, so neither does the tape.
        row("object after a byte order mark", BodyCheck::object, FakeReply::raw(200, "\xef\xbb\xbf{\"id\": 1}", type),
            "500 unreadable", false);
        row("text", BodyCheck::object, FakeReply::raw(200, "Service temporarily unavailable"), "500 unreadable",
            false);
        row("cut-off object", BodyCheck::object, FakeReply::raw(200, R"({"id": [1, )", type), "500 unreadable", false);
        row("a JSON text", BodyCheck::object, FakeReply::raw(200, R"("id")", type), "500", false);
        row("empty", BodyCheck::object, FakeReply::empty(200), "500", false);
        // The unchanged check passes whatever came: an object or a list from the bytes, the rest
        // (a JSON null, which reads as "nothing there") decoded.
        row("unchanged, an object", BodyCheck::unchanged, FakeReply::json(200, object("id", 1)), R"(200 {"id":1})",
            true);
        row("unchanged, a list", BodyCheck::unchanged, FakeReply::json(200, QJsonArray{1, 2}), "200 [1,2]", true);
        // The result holds a JSON null, which the summary prints as "null". That differs from
        // having no result, which would print just "200".
        row("unchanged, null", BodyCheck::unchanged, FakeReply::raw(200, "null", type), "200 null", false);
    }
    void bodiesFromBytes()
    {
        QFETCH(BodyCheck, body);
        QFETCH(FakeReply, answer);
        QFETCH(QString, expected);
        QFETCH(bool, tape);
        _fixture->backend.on("POST", path, answer);
        // Both passes use the single answer set above and must give the same summary. Only the
        // carrier of the body may differ.
        for (const bool fromBytes : {false, true}) {
            const ProviderOperation operation{.name = "frame", .method = "POST", .body = body, .bodyFromBytes = fromBytes};
            const ProviderReply reply = runTask(provider().perform(operation, frameRequest()));
            QCOMPARE(summary(reply), expected);
            QCOMPARE(reply.tape != nullptr, fromBytes && tape);
            // A body comes either as the tape or as the decoded result. Code reading a reply may
            // rely on the two not being filled together.
            QVERIFY(!(reply.tape && reply.result));
        }
    }

    void cancellations_data()
    {
        QTest::addColumn<ReplyConversion>("conversion");
        QTest::addColumn<QString>("expected"); // "raised": the cancellation reaches the caller
        using C = ReplyConversion;
        // The conversions differ in how much of the cancellation survives: "500" hides it, "499"
        // keeps a status of its own, the mark adds a flag, and "raised" hands the error on.
        QTest::newRow("convert") << C::convert << "500";
        QTest::newRow("convert, mark cancel") << C::convertMarkCancel << "499 cancelled";
        QTest::newRow("convert, plain cancel") << C::convertPlainCancel << "499";
        QTest::newRow("pass cancel") << C::passCancel << "raised";
        QTest::newRow("retry transport") << C::retryTransport << "499";
        QTest::newRow("retry all but cancel") << C::retryAllButCancel << "499";
        QTest::newRow("diagnostic") << C::diagnostic << "499";
    }
    void cancellations()
    {
        QFETCH(ReplyConversion, conversion);
        QFETCH(QString, expected);
        // The long delay keeps the request open while it is cancelled. The cancel still has to
        // come within the client's 1 s limit, or a time-out would be tested instead.
        _fixture->backend.on("POST", path, FakeReply::json(200, object("id", 1)).delayed(5s));
        const ProviderOperation operation{.name = "frame", .method = "POST", .conversion = conversion};
        CancelToken token;
        Started<ProviderReply> running(provider().perform(operation, frameRequest(token)));
        // Waits until the server has the request, so the cancellation meets one in flight and not
        // one still to be sent.
        QTRY_COMPARE(_fixture->backend.requests().size(), 1);
        token.cancel(u"Superseded"_qs);
        QVERIFY(running.wait());
        // Both outcomes are checked against the same column. An unexpected error compares "raised"
        // with a status text and fails, and a reply where the error was expected fails in the line
        // below.
        try {
            QCOMPARE(summary(running.value()), expected);
        } catch (const HttpError &error) {
            QCOMPARE(u"raised"_qs, expected);
            QCOMPARE(error.kind(), HttpError::Kind::Cancelled);
            QCOMPARE(error.message(), u"Superseded"_qs);
        }
        QCOMPARE(_fixture->backend.requests().size(), 1); // a cancellation is never repeated
    }

    // The waits between attempts run on the clock: 8 s and 16 s with the default factor and
    // the middle of the random range; nothing is sent before they end.
    void retryWaitsOnTheClock()
    {
        // Only the waits between attempts use this clock. The client's receive limit still runs in
        // real time, so each late reply costs about a second.
        ManualClock clock;
        const FakeReply late = FakeReply::json(200, object("late", 1)).delayed(5s);
        _fixture->backend.on("PUT", path, QList{late, late, FakeReply::json(200, object("id", 1))});
        const ProviderOperation operation{
            .name = "frame", .method = "PUT", .conversion = ReplyConversion::retryTransport, .retryLine = "Retrying frame due to: "};
        const LogCapture log;
        Started<ProviderReply> running(
            provider(RetryOptions{.clock = &clock, .random = [] { return 0.5; }}).perform(operation, frameRequest()));
        auto sent = [this] { return _fixture->backend.requests().size(); };

        for (const auto wait : {8000ms, 16000ms}) {
            // A pending timer shows that the attempt has failed and its wait has begun. Advancing
            // earlier would move the clock before there was a timer to release.
            QTRY_COMPARE(clock.pendingTimerCount(), 1);
            const qsizetype attempts = sent();
            // Stops 1 ms short of the wait, at 7999 ms in the first round, and lets the event loop
            // settle, so a wait that is too short would show as an extra request. The last
            // millisecond then has to release exactly one.
            clock.advance(wait - 1ms);
            widget_helpers::settle();
            QCOMPARE(clock.pendingTimerCount(), 1); // still waiting: nothing was released
            QCOMPARE(sent(), attempts);
            clock.advance(1ms);
            QTRY_COMPARE(sent(), attempts + 1);
        }
        QVERIFY(running.wait());
        QCOMPARE(summary(running.value()), u"200 {\"id\":1}"_qs);
        const QStringList lines = log.lines();
        // Three attempts have two waits between them, and each writes the operation's retry line
        // with the reason.
        QCOMPARE(lines.filter(u"Retrying frame due to: time-out"_qs).size(), 2);
    }
};

// Called from main with the program's arguments. qExec returns nonzero when a test failed, and
// main counts that as one failure for the class.
int runProviderFrameTest(int argc, char **argv)
{
    ProviderFrameTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "provider_frame_test.moc"
