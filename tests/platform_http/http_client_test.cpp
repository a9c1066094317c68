/*
 * Drives HttpClient against local peers: FakeBackend answers by route and records what it
 * received, and SilentServer accepts requests without answering. The tests send through attempt,
 * which turns a thrown HttpError into one side of an Outcome, so success and failure are inspected
 * the same way; sendNow runs that to its end, while the tests that destroy the client hold the
 * running attempt in a Started. The helper interceptors write to a journal owned by the test or
 * send again through the client that called them. Most tests check both ends, the outcome and the
 * requests the backend saw.
 */
#include "async_test.h"
#include "fake_backend.h"
#include "log_capture.h"
#include "test_certificates.h"
#include "test_main.h"

#include "platform/http/http_client.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <algorithm>
#include <variant>

namespace http_client_test {

using namespace std::chrono_literals;

namespace {

using Outcome = std::variant<HttpResponse, HttpError>;

// An exception other than HttpError is not turned into an outcome and leaves through the task. The
// client pointer is used just to start the send, so this coroutine can still finish after the
// client has been destroyed.
QCoro::Task<Outcome> attempt(HttpClient *client, HttpRequest request)
{
    try {
        HttpResponse response = co_await client->send(std::move(request));
        co_return Outcome(std::move(response));
    } catch (const HttpError &error) {
        co_return Outcome(error);
    }
}

Outcome sendNow(HttpClient &client, HttpRequest request)
{
    return runTask(attempt(&client, std::move(request)));
}

// Gives failed checks a readable text, such as "response 201" or "bad response: Status 500 is not
// accepted". backendAnswersInSequence compares these texts word for word, so a change of wording
// shows there.
QString describe(const Outcome &outcome)
{
    if (const auto *error = std::get_if<HttpError>(&outcome))
        return error->toString();
    return QStringLiteral("response %1").arg(std::get<HttpResponse>(outcome).statusCode);
}

// Writes what it sees into a shared journal and can change or stop what passes.
class JournalInterceptor : public HttpInterceptor {
public:
    // The journal is held by reference and must outlive the client that keeps this interceptor;
    // the tests declare it before the client for that reason.
    JournalInterceptor(QString name, QStringList &journal)
        : _name(std::move(name))
        , _journal(journal)
    {
    }

    // An unset hook lets the message pass unchanged. A set one decides the step and can return an
    // HttpError in place of the message, which refuses it.
    std::function<RequestStep(HttpRequest)> request;
    std::function<ResponseStep(HttpResponse)> response;

    QCoro::Task<RequestStep> onRequest(HttpRequest outgoing) override
    {
        // Written before the hook runs, so an interceptor that refuses still appears in the
        // journal.
        _journal.append(QStringLiteral("request ") + _name);
        co_return request ? request(std::move(outgoing)) : RequestStep(std::move(outgoing));
    }
    QCoro::Task<ResponseStep> onResponse(HttpResponse incoming) override
    {
        _journal.append(QStringLiteral("response ") + _name);
        co_return response ? response(std::move(incoming)) : ResponseStep(std::move(incoming));
    }
    QCoro::Task<ErrorStep> onError(HttpError error) override
    {
        // The kind is part of the entry, as in "error A (cancelled)", so a journal shows why the
        // error chain ran and not just that it did.
        _journal.append(QStringLiteral("error ") + _name + QStringLiteral(" (") + HttpError::kindName(error.kind())
                        + QLatin1Char(')'));
        co_return ErrorStep(std::move(error));
    }

private:
    QString _name;
    QStringList &_journal;
};

// The shape of the later 401 handling: on a refused 401, send the same request again once
// with a new credential and resolve the error with that response.
class ReplayInterceptor : public HttpInterceptor {
public:
    // The client shares ownership of its interceptors, so this one keeps a plain reference back; a
    // shared pointer in both directions would keep both alive.
    explicit ReplayInterceptor(HttpClient &client)
        : _client(client)
    {
    }
    // One entry for each request that passes here. A replay goes through the whole chain again, so
    // a single replay leaves false, then true.
    QList<bool> retriesSeen;

    QCoro::Task<RequestStep> onRequest(HttpRequest request) override
    {
        retriesSeen.append(request.extra.value(QStringLiteral("isRetry")).toBool());
        co_return RequestStep(std::move(request));
    }
    QCoro::Task<ErrorStep> onError(HttpError error) override
    {
        // Passes on errors without a response, those with another status and those of a request
        // that is itself a replay. Without the last condition a server that keeps answering 401
        // would be asked again without end.
        if (!error.response() || error.response()->statusCode != 401
            || error.request().extra.value(QStringLiteral("isRetry")).toBool())
            co_return ErrorStep(std::move(error));
        // A copy of the failed request with its method, address and body; just the credential is
        // replaced and the mark added that stops a second replay.
        HttpRequest replay = error.request();
        replay.headers.set("Authorization", "Bearer fresh");
        replay.extra.insert(QStringLiteral("isRetry"), true);
        try {
            HttpResponse response = co_await _client.send(std::move(replay));
            // A response returned from onError resolves the error: the original caller receives it
            // as a success, and interceptors further down are not told of the first failure.
            co_return ErrorStep(std::move(response));
        } catch (const HttpError &replayError) {
            // The caller gets the failure of the replay, not the 401 that led to it.
            co_return ErrorStep(replayError);
        }
    }

private:
    HttpClient &_client;
};

// The shape of a token refresh that goes through the same client: on a refused status it
// sends another request first, and once more when that one fails.
class SendAgainInterceptor : public HttpInterceptor {
public:
    SendAgainInterceptor(HttpClient &client, QString url)
        : _client(client)
        , _url(std::move(url))
    {
    }
    QList<Outcome> sent;

    QCoro::Task<ErrorStep> onError(HttpError error) override
    {
        // An error without a response, such as a lost or cancelled request, passes straight on, so
        // a send from the loop below that fails this way does not set off more sends.
        if (!error.response())
            co_return ErrorStep(std::move(error));
        // The second pass matters when the client closes: the first send is ended by the closing,
        // and the next one is then attempted on a client that is already shutting down.
        for (int i = 0; i < 2; ++i) {
            HttpRequest request{.url = _url};
            auto sending = attempt(&_client, std::move(request));
            Outcome outcome = co_await std::move(sending);
            // Stored as a copy, because the response may be moved out of outcome just below.
            sent.append(outcome);
            if (auto *response = std::get_if<HttpResponse>(&outcome))
                co_return ErrorStep(std::move(*response));
        }
        // Both sends failed, so the error that started all this goes on unchanged, and the caller
        // still sees the refused status.
        co_return ErrorStep(std::move(error));
    }

private:
    HttpClient &_client;
    QString _url;
};

// A peer that takes connections and requests and never answers.
class SilentServer {
public:
    // No port is given, so the system picks a free one, which url() reads back. A constructor
    // cannot report through QVERIFY, hence qFatal.
    SilentServer()
    {
        if (!_server.listen(QHostAddress::LocalHost))
            qFatal("the silent server cannot listen");
    }

    QString url() const { return QStringLiteral("http://127.0.0.1:%1/never").arg(_server.serverPort()); }

    // Spins the event loop until this many requests have arrived, each on a connection of
    // its own (as the network layer sends requests that run at the same time).
    bool waitForRequests(qsizetype count)
    {
        // Polls until the condition holds or the default time limit of qWaitFor runs out, which
        // gives false. The count must match exactly, so an unexpected extra connection fails the
        // wait as well.
        return QTest::qWaitFor([&] {
            while (_server.hasPendingConnections())
                _connections.append(_server.nextPendingConnection());
            // An open connection alone does not show that a request went out; some of its bytes
            // must have arrived.
            const auto written = [](QTcpSocket *socket) { return socket->bytesAvailable() > 0; };
            return _connections.size() == count && std::all_of(_connections.cbegin(), _connections.cend(), written);
        });
    }

private:
    QTcpServer _server;
    // Qt makes accepted sockets children of their server, so this list just points at them and
    // they go when _server goes.
    QList<QTcpSocket *> _connections;
};

// A failed check in here returns from this helper alone. The calling test is marked as failed but
// runs on.
void verifyClosedByTheClient(const Outcome &outcome)
{
    const auto *error = std::get_if<HttpError>(&outcome);
    QVERIFY2(error, qPrintable(describe(outcome)));
    QCOMPARE(error->kind(), HttpError::Kind::Cancelled);
    QCOMPARE(error->message(), HttpClient::closedReason());
}

// The file is closed, and with that flushed, when the function returns, so the content is on disk
// before the client opens the path.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(file.fileName()));
    file.write(content);
    return file.fileName();
}

// The data tables name an acceptance rule by text, and this turns the name into the function.
std::function<bool(int)> rule(const QString &name)
{
    if (name == QLatin1String("below 500, not 401"))
        return [](int status) { return status < 500 && status != 401; };
    if (name == QLatin1String("up to 500"))
        return [](int status) { return status <= 500; };
    // A name not listed above, the empty one included, gives an empty function, which leaves the
    // client to its default rule.
    return {};
}

} // namespace

// The slots do not depend on each other, since each builds its own client along with the peers it
// needs. A slot ending in _data fills a table, and QtTest runs the slot of the same name once for
// each row.
class HttpClientTest : public QObject {
    Q_OBJECT
private slots:
    void fullUrl_data()
    {
        QTest::addColumn<QString>("baseUrl");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("expected");
        // This row and the next two differ just in who brings the slash, both sides, one or
        // neither, and must end in the same address with a single slash at the joint.
        QTest::newRow("path after base") << "https://api.test/v1" << "/users" << "https://api.test/v1/users";
        QTest::newRow("slashes meet") << "https://api.test/v1/" << "/users" << "https://api.test/v1/users";
        QTest::newRow("no slash at all") << "https://api.test/v1" << "users" << "https://api.test/v1/users";
        QTest::newRow("full address ignores base") << "https://api.test/v1" << "https://unit.test/key"
                                                   << "https://unit.test/key";
        // The plus sign of the value has to arrive as %2B, because a bare plus in a query is
        // commonly read as a space. The parameter already in the address stays in front of the
        // added one.
        QTest::newRow("no base") << "" << "https://api.test/x?a=1" << "https://api.test/x?a=1&b=%2B";
    }

    void fullUrl()
    {
        QFETCH(QString, baseUrl);
        QFETCH(QString, url);
        QFETCH(QString, expected);
        HttpClient client(HttpClientOptions{.baseUrl = baseUrl});
        HttpRequest request{.url = url};
        // True for the "no base" row alone, which thereby also tests that query parameters are
        // added to those the address already has.
        if (url.contains(QLatin1Char('?')))
            request.query = {{"b", "+"}};
        // Compared in fully encoded form, since a decoded form could hide whether the plus sign
        // was escaped.
        QCOMPARE(client.fullUrl(request).toString(QUrl::FullyEncoded), expected);
    }

    void serverReceivesTheRequestAsGiven()
    {
        FakeBackend backend;
        backend.on("POST", "/api/areas", FakeReply::json(201, QJsonObject{{"id", 7}}).withHeader("X-Served", "yes"));
        // The base ends in a path of its own, so "/areas" must be appended to "/api" and not
        // replace it.
        HttpClient client(HttpClientOptions{.baseUrl = backend.baseUrl() + "/api", .headers = {{"Accept", "application/json"}}});

        HttpRequest request{.method = "POST", .url = "/areas"};
        // The search value holds characters that would split or change the query if they went out
        // bare. The repeated tag must arrive twice and in order, which a map keyed by name would
        // lose.
        request.query = {{"growing_area_id", "12"}, {"search", "a+b &c=d/ü"}, {"tag", "x"}, {"tag", "y"}};
        request.headers.set("X-Client", "tests");
        request.body = QJsonObject{{"name", "Теплица"}, {"rows", 3}};
        const Outcome outcome = sendNow(client, request);

        const auto *response = std::get_if<HttpResponse>(&outcome);
        QVERIFY2(response, qPrintable(describe(outcome)));
        QCOMPARE(response->statusCode, 201);
        QCOMPARE(response->data, QJsonValue(QJsonObject{{"id", 7}}));
        // Asked for in lower case although the server sent "X-Served": header names are matched
        // without regard to case.
        QCOMPARE(response->headers.value("x-served"), QByteArray("yes"));
        QCOMPARE(response->realUrl.path(), QStringLiteral("/api/areas"));

        QCOMPARE(backend.requests().size(), 1);
        const RecordedRequest &received = backend.requests().first();
        QCOMPARE(received.method, QByteArray("POST"));
        QCOMPARE(received.path, QStringLiteral("/api/areas"));
        const QList<std::pair<QString, QString>> query = {
            {"growing_area_id", "12"}, {"search", "a+b &c=d/ü"}, {"tag", "x"}, {"tag", "y"}};
        QCOMPARE(received.query, query);
        // Accept comes from the client's options and X-Client from the request, so the two sets
        // are merged. The test sets no Content-Type; the client derives it from the JSON body.
        QCOMPARE(received.header("Accept"), QByteArray("application/json"));
        QCOMPARE(received.header("X-Client"), QByteArray("tests"));
        QCOMPARE(received.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(received.json(), QJsonValue(QJsonObject{{"name", "Теплица"}, {"rows", 3}}));
    }

    // A route's replies come in turn and the last one repeats.
    void backendAnswersInSequence()
    {
        FakeBackend backend;
        backend.on("GET", "/seq", QList<FakeReply>{FakeReply::json(500, QJsonObject{}), FakeReply::raw(200, "first"),
                                                   FakeReply::raw(201, "last")});
        HttpClient client(HttpClientOptions{.baseUrl = backend.baseUrl()});
        QStringList seen;
        // Four requests for three replies: the fourth must get the 201 again. The 500 appears as
        // an error because the default rule does not accept it.
        for (int i = 0; i < 4; ++i)
            seen.append(describe(sendNow(client, HttpRequest{.url = "/seq"})));
        QCOMPARE(seen, QStringList({"bad response: Status 500 is not accepted", "response 200", "response 201",
                                    "response 201"}));
    }

    void decodesTheBody_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QJsonValue>("expected");
        // From here on, a body that is exactly one JSON value is decoded, with blanks around it
        // ignored; an empty or blank body gives null. Anything else comes back whole as text, so
        // "{},{}" is not cut down to its first object.
        QTest::newRow("object") << QByteArray(R"({"a":[1,2]})") << QJsonValue(QJsonObject{{"a", QJsonArray{1, 2}}});
        QTest::newRow("array") << QByteArray("[true]") << QJsonValue(QJsonArray{true});
        QTest::newRow("plain value") << QByteArray("42") << QJsonValue(42);
        QTest::newRow("text") << QByteArray("not json") << QJsonValue(QStringLiteral("not json"));
        QTest::newRow("empty") << QByteArray() << QJsonValue(QJsonValue::Null);
        QTest::newRow("blanks only") << QByteArray(" \r\n\t") << QJsonValue(QJsonValue::Null);
        QTest::newRow("object after blanks") << QByteArray("\n  {\"a\": 1}\n") << QJsonValue(QJsonObject{{"a", 1}});
        QTest::newRow("object cut off") << QByteArray(R"({"a": )") << QJsonValue(QStringLiteral(R"({"a": )"));
        QTest::newRow("two objects") << QByteArray("{},{}") << QJsonValue(QStringLiteral("{},{}"));
        QTest::newRow("two lists") << QByteArray("[1],[2]") << QJsonValue(QStringLiteral("[1],[2]"));
        QTest::newRow("object and more") << QByteArray(R"({"a": 1} x)") << QJsonValue(QStringLiteral(R"({"a": 1} x)"));
        QTest::newRow("quoted text") << QByteArray(R"( "text" )") << QJsonValue(QStringLiteral("text"));
    }

    void decodesTheBody()
    {
        QFETCH(QByteArray, body);
        QFETCH(QJsonValue, expected);
        FakeBackend backend;
        backend.on("GET", "/body", FakeReply::raw(200, body));
        HttpClient client;
        const Outcome outcome = sendNow(client, HttpRequest{.url = backend.baseUrl() + "/body"});
        const auto *response = std::get_if<HttpResponse>(&outcome);
        QVERIFY2(response, qPrintable(describe(outcome)));
        QCOMPARE(response->data, expected);
        // The raw bytes stay as they were sent, whichever way the body was decoded.
        QCOMPARE(response->rawBody, body);
    }

    void statusAcceptance_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("200, default") << 200 << "" << true;
        QTest::newRow("204, default") << 204 << "" << true;
        QTest::newRow("404, default") << 404 << "" << false;
        QTest::newRow("404, below 500 not 401") << 404 << "below 500, not 401" << true;
        QTest::newRow("401, below 500 not 401") << 401 << "below 500, not 401" << false;
        QTest::newRow("500, below 500 not 401") << 500 << "below 500, not 401" << false;
        QTest::newRow("500, up to 500") << 500 << "up to 500" << true;
        QTest::newRow("502, up to 500") << 502 << "up to 500" << false;
    }

    void statusAcceptance()
    {
        QFETCH(int, status);
        QFETCH(QString, rule);
        QFETCH(bool, accepted);
        FakeBackend backend;
        const QJsonObject body{{"detail", "from the server"}};
        // A 204 reply has no body, so it gets the empty form; that is also why the body checks at
        // the end are skipped for it.
        backend.on("GET", "/status", status == 204 ? FakeReply::empty(204) : FakeReply::json(status, body));
        HttpClient client;
        // A request that keeps its accepted body raw gets the bytes alone; a refused status
        // comes decoded all the same, for the error interceptors.
        for (const bool keepRaw : {false, true}) {
            // The fetched text named rule hides the function of the same name, hence the qualified
            // call.
            const Outcome outcome = sendNow(client, HttpRequest{.url = backend.baseUrl() + "/status",
                                                                .acceptStatus = http_client_test::rule(rule),
                                                                .keepAcceptedBodyRaw = keepRaw});

            // Accepted or not, the response is there with its status and body.
            const HttpResponse *response = std::get_if<HttpResponse>(&outcome);
            // Both branches leave response pointing into outcome, so the checks after them serve
            // accepted and refused replies alike.
            if (accepted) {
                QVERIFY2(response, qPrintable(describe(outcome)));
            } else {
                const auto *error = std::get_if<HttpError>(&outcome);
                QVERIFY2(error, qPrintable(describe(outcome)));
                QCOMPARE(error->kind(), HttpError::Kind::BadResponse);
                QVERIFY(error->response().has_value());
                response = &*error->response();
            }
            QCOMPARE(response->statusCode, status);
            if (status == 204)
                continue;
            // data stays null just for an accepted reply that was asked to be kept raw. With 404
            // under the default rule it holds the decoded body in both passes, while decodedData()
            // gives the decoded body in all cases.
            QCOMPARE(response->data, keepRaw && accepted ? QJsonValue() : QJsonValue(body));
            QCOMPARE(response->decodedData(), QJsonValue(body));
            QCOMPARE(QJsonDocument::fromJson(response->rawBody).object(), body);
        }
    }

    void interceptorsRunInOrderAndPassChangesOn()
    {
        FakeBackend backend;
        backend.on("GET", "/ok", FakeReply::json(200, QJsonObject{}));
        backend.on("GET", "/missing", FakeReply::json(404, QJsonObject{}));
        QStringList journal;
        HttpClient client(HttpClientOptions{.baseUrl = backend.baseUrl()});
        for (const QString name : {"A", "B", "C"}) {
            auto interceptor = std::make_shared<JournalInterceptor>(name, journal);
            // The name is captured by value, because the loop variable is gone by the time the
            // hook runs.
            interceptor->request = [name](HttpRequest request) {
                // Empty for A, then "A" for B and "AB" for C, so the header ends as "ABC" only if
                // each interceptor received what the one before it had changed.
                const QByteArray trail = request.headers.value("X-Trail");
                request.headers.set("X-Trail", trail + name.toLatin1());
                return RequestStep(std::move(request));
            };
            client.addInterceptor(interceptor);
        }

        // Responses pass the interceptors in the same order as requests, A to C, not in reverse.
        Outcome outcome = sendNow(client, HttpRequest{.url = "/ok"});
        QVERIFY2(std::holds_alternative<HttpResponse>(outcome), qPrintable(describe(outcome)));
        QCOMPARE(journal, QStringList({"request A", "request B", "request C", "response A", "response B", "response C"}));
        QCOMPARE(backend.requests().last().header("X-Trail"), QByteArray("ABC"));
        // The response carries the request as it went out.
        QCOMPARE(std::get<HttpResponse>(outcome).request.headers.value("X-Trail"), QByteArray("ABC"));

        // Emptied so that the second journal shows the failing request alone. No interceptor
        // resolves the error, so it visits all three.
        journal.clear();
        outcome = sendNow(client, HttpRequest{.url = "/missing"});
        QVERIFY(std::holds_alternative<HttpError>(outcome));
        QCOMPARE(journal, QStringList({"request A", "request B", "request C", "error A (bad response)",
                                       "error B (bad response)", "error C (bad response)"}));
    }

    void interceptorsCanReject_data()
    {
        QTest::addColumn<bool>("atRequest");
        QTest::addColumn<int>("requestsSent");
        QTest::addColumn<QStringList>("expectedJournal");
        // A refuses the request, so B is not asked about it and nothing is sent. The error still
        // starts at A, the very interceptor that raised it, and then goes on to B.
        QTest::newRow("request refused before it goes out")
            << true << 0 << QStringList({"request A", "error A (request failure)", "error B (request failure)"});
        // Here the request went out and was answered; A refuses the answer, so "response B" is
        // missing while both error entries are there.
        QTest::newRow("response refused")
            << false << 1
            << QStringList({"request A", "request B", "response A", "error A (request failure)", "error B (request failure)"});
    }

    void interceptorsCanReject()
    {
        QFETCH(bool, atRequest);
        QFETCH(int, requestsSent);
        QFETCH(QStringList, expectedJournal);
        FakeBackend backend;
        backend.on("GET", "/ok", FakeReply::json(200, QJsonObject{}));
        QStringList journal;
        HttpClient client(HttpClientOptions{.baseUrl = backend.baseUrl()});
        auto first = std::make_shared<JournalInterceptor>("A", journal);
        if (atRequest) {
            first->request = [](HttpRequest request) {
                return RequestStep(HttpError(HttpError::Kind::Other, "refused", std::move(request)));
            };
        } else {
            first->response = [](HttpResponse response) {
                // The refused response travels inside the error together with its request, so
                // later error handlers can still look at both.
                return ResponseStep(HttpError(HttpError::Kind::Other, "refused", response.request, response));
            };
        }
        client.addInterceptor(first);
        client.addInterceptor(std::make_shared<JournalInterceptor>("B", journal));

        const Outcome outcome = sendNow(client, HttpRequest{.url = "/ok"});
        const auto *error = std::get_if<HttpError>(&outcome);
        QVERIFY2(error, qPrintable(describe(outcome)));
        QCOMPARE(error->kind(), HttpError::Kind::Other);
        QCOMPARE(error->message(), QStringLiteral("refused"));
        QCOMPARE(backend.requests().size(), requestsSent);
        QCOMPARE(journal, expectedJournal);
    }

    // A refused 401 is resolved by sending the same request again with a new credential;
    // a form body is read again for the second sending.
    void errorInterceptorResolvesWithAReplay()
    {
        FakeBackend backend;
        // The reply depends on the credential, so a replay that kept the old header would be
        // answered with 401 again and the test would fail.
        backend.on("POST", "/upload", [](const RecordedRequest &request) {
            return request.header("Authorization") == "Bearer fresh" ? FakeReply::json(201, QJsonObject{{"stored", true}})
                                                                     : FakeReply::json(401, QJsonObject{});
        });
        // Has to live until the second sending is over, since the photo is read from its path both
        // times.
        QTemporaryDir dir;
        FormData form;
        form.addField("kind", "photo");
        form.addFile("file", writeFile(dir, "leaf.jpg", "JPEG bytes"), {}, "image/jpeg");

        QStringList journal;
        HttpClient client(HttpClientOptions{.baseUrl = backend.baseUrl()});
        auto replay = std::make_shared<ReplayInterceptor>(client);
        client.addInterceptor(replay);
        // Placed behind the replaying interceptor, so it would record the first error if that one
        // were passed on instead of resolved.
        client.addInterceptor(std::make_shared<JournalInterceptor>("after", journal));

        HttpRequest request{.method = "POST", .url = "/upload", .body = form};
        request.headers.set("Authorization", "Bearer stale");
        const Outcome outcome = sendNow(client, request);

        const auto *response = std::get_if<HttpResponse>(&outcome);
        QVERIFY2(response, qPrintable(describe(outcome)));
        QCOMPARE(response->statusCode, 201);
        // The second entry shows that the replay went through the interceptors like any other
        // request and carried its mark.
        QCOMPARE(replay->retriesSeen, QList<bool>({false, true}));
        // The first sending's error stopped at the replaying interceptor.
        QVERIFY(!journal.contains("error after (bad response)"));

        const auto sent = backend.requestsTo("POST", "/upload");
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[1].header("Authorization"), QByteArray("Bearer fresh"));
        QCOMPARE(sent[1].multipartParts().size(), 2);
        QCOMPARE(sent[1].multipartParts()[1].body, QByteArray("JPEG bytes"));
        // Byte for byte the same, which covers the boundary between the parts as well as their
        // content.
        QCOMPARE(sent[1].body, sent[0].body);
    }

    void cancelBeforeSending()
    {
        FakeBackend backend;
        backend.on("GET", "/slow", FakeReply::json(200, QJsonObject{}));
        QStringList journal;
        HttpClient client(HttpClientOptions{.baseUrl = backend.baseUrl()});
        client.addInterceptor(std::make_shared<JournalInterceptor>("A", journal));
        CancelToken token;
        // Cancelled before the send starts, so the request interceptors are skipped too: the
        // journal holds just the error entry, and the reason given here becomes the message.
        token.cancel("page closed");

        const Outcome outcome = sendNow(client, HttpRequest{.url = "/slow", .cancelToken = token});
        const auto *error = std::get_if<HttpError>(&outcome);
        QVERIFY2(error, qPrintable(describe(outcome)));
        QCOMPARE(error->kind(), HttpError::Kind::Cancelled);
        QCOMPARE(error->message(), QStringLiteral("page closed"));
        QCOMPARE(backend.requests().size(), 0);
        QCOMPARE(journal, QStringList({"error A (cancelled)"}));
    }

    // One token stops every request that carries it, as soon as it is cancelled.
    void cancelWhileRunning()
    {
        FakeBackend backend;
        // The delay is longer than the 3 s allowed below, so finishing in time shows that the
        // cancel ended the requests and not their replies.
        backend.on("GET", "/slow", FakeReply::json(200, QJsonObject{}).delayed(5s));
        HttpClient client(HttpClientOptions{.baseUrl = backend.baseUrl()});
        CancelToken token;
        // Waits for the second request to arrive, so both are truly under way. A cancel at the
        // first one could catch the other before it was sent, which cancelBeforeSending covers.
        connect(&backend, &FakeBackend::requestReceived, this, [&] {
            if (backend.requests().size() == 2)
                token.cancel("superseded");
        });

        QElapsedTimer clock;
        clock.start();
        // Both attempts are started before the first is awaited, so they run side by side.
        // Awaiting the first straight away would leave the backend at one request, and the token
        // would not be cancelled.
        const auto both = [](HttpClient *http, CancelToken cancel) -> QCoro::Task<QList<Outcome>> {
            auto first = attempt(http, HttpRequest{.url = "/slow", .cancelToken = cancel});
            auto second = attempt(http, HttpRequest{.url = "/slow", .cancelToken = cancel});
            Outcome a = co_await std::move(first);
            Outcome b = co_await std::move(second);
            co_return QList<Outcome>{a, b};
        };
        const QList<Outcome> outcomes = runTask(both(&client, token));
        QVERIFY(clock.elapsed() < 3000);
        for (const Outcome &outcome : outcomes) {
            const auto *error = std::get_if<HttpError>(&outcome);
            QVERIFY2(error, qPrintable(describe(outcome)));
            QCOMPARE(error->kind(), HttpError::Kind::Cancelled);
            QCOMPARE(error->message(), QStringLiteral("superseded"));
        }
    }

    // Requests still waiting for their answers when the client goes end inside its
    // destructor, as cancelled, and the closing client's interceptors are not asked (their
    // owner may be gone before the client).
    void destroyingTheClientEndsItsPendingRequests()
    {
        SilentServer silent;
        QStringList journal;
        // Held by pointer so that the test chooses the moment of destruction while both attempts
        // are still running.
        auto client = std::make_unique<HttpClient>();
        client->addInterceptor(std::make_shared<JournalInterceptor>("A", journal));
        CancelToken token;
        // This request carries a token and the POST below does not, so the closing is shown to end
        // requests with and without one.
        const Started<Outcome> get(attempt(client.get(), HttpRequest{.url = silent.url(), .cancelToken = token}));
        const Started<Outcome> post(
            attempt(client.get(), HttpRequest{.method = "POST", .url = silent.url(), .body = QJsonObject{{"a", 1}}}));
        // Without this wait the client could close before the requests are on the wire, and the
        // test would cover another case.
        QVERIFY(silent.waitForRequests(2));

        client.reset();
        // Checked right after reset() with no turn of the event loop between, so the attempts must
        // have ended inside the destructor.
        QVERIFY(get.done());
        QVERIFY(post.done());
        verifyClosedByTheClient(get.value());
        verifyClosedByTheClient(post.value());
        // Two request entries and no error entry: the interceptor saw both go out but was not
        // asked about their end.
        QCOMPARE(journal, QStringList({"request A", "request A"}));
        token.cancel("after the client"); // the ended request no longer listens
    }

    // An interceptor that sends through the client again from onError, while the client
    // closes, gets a failure at once instead of a request that could outlive the client.
    void sendingThroughAClosingClientFailsAtOnce()
    {
        FakeBackend backend;
        backend.on("GET", "/denied", FakeReply::json(401, QJsonObject{}));
        // The interceptor sends to this peer by its full address, which bypasses the client's
        // base. Its request therefore hangs while the 401 has already been answered.
        SilentServer silent;
        auto client = std::make_unique<HttpClient>(HttpClientOptions{.baseUrl = backend.baseUrl()});
        // Kept here as well as in the client, so its list of outcomes can be read after the client
        // is gone.
        auto again = std::make_shared<SendAgainInterceptor>(*client, silent.url());
        client->addInterceptor(again);
        const Started<Outcome> denied(attempt(client.get(), HttpRequest{.url = "/denied"}));
        // A request at the silent peer means that the 401 has come back and onError is waiting for
        // its first send.
        QVERIFY(silent.waitForRequests(1));

        // The closing ends the first send of the interceptor, which then tries its second send on
        // the closing client and is refused at once. With both failed it passes the 401 on, and
        // denied ends before reset() returns.
        client.reset();
        QVERIFY(denied.done());
        const auto *error = std::get_if<HttpError>(&denied.value());
        QVERIFY2(error, qPrintable(describe(denied.value())));
        // The attempt ends with the 401 it had already received, not as cancelled; the closing
        // shows just in the two sends made by the interceptor.
        QCOMPARE(error->kind(), HttpError::Kind::BadResponse);
        QCOMPARE(error->response()->statusCode, 401);
        QCOMPARE(again->sent.size(), 2);
        for (const Outcome &outcome : std::as_const(again->sent))
            verifyClosedByTheClient(outcome);
    }

    void multipartBodyAsReceived()
    {
        QTemporaryDir dir;
        // Holds a zero byte, line breaks and text that looks like a boundary line, so the body
        // survives only if it is handled by length and split at the real boundary.
        static const char photoBytes[] = "\xFF\xD8 binary\0\r\n--not a boundary\r\n";
        // The length is given explicitly because the plain constructor would stop at the zero
        // byte; the 1 taken off is the terminator of the literal.
        const QByteArray photo(photoBytes, sizeof(photoBytes) - 1);
        const QString photoPath = writeFile(dir, "IMG_1.jpg", photo);
        const QString notesPath = writeFile(dir, "notes.txt", "plain");
        FormData form;
        // Two fields of one name must stay two parts in the order they were added.
        form.addField("tags", "tomato");
        form.addField("tags", "basil");
        // Quotes, a semicolon and non-Latin letters have a meaning or need an encoding in part
        // headers, but in a field's value they must arrive unchanged.
        form.addField("note", "Тепло; \"сухо\"");
        form.addFile("photo", photoPath, "фото 1.jpg", "image/jpeg");
        // Neither a name nor a type is given, so the part takes the name from the path and falls
        // back to the general binary type, as the last checks show.
        form.addFile("attachment", notesPath);

        FakeBackend backend;
        backend.on("POST", "/files", FakeReply::json(201, QJsonObject{}));
        HttpClient client(HttpClientOptions{.baseUrl = backend.baseUrl()});
        // The caller's content type has no boundary. The client must add it to the header, or the
        // receiver could not tell the parts apart.
        const Outcome outcome = sendNow(client, HttpRequest{.method = "POST", .url = "/files", .body = form,
                                                            .contentType = "multipart/form-data"});
        QVERIFY2(std::holds_alternative<HttpResponse>(outcome), qPrintable(describe(outcome)));

        const RecordedRequest received = backend.requests().first();
        QVERIFY(received.header("Content-Type").startsWith("multipart/form-data; boundary="));
        const QList<MultipartPart> parts = received.multipartParts();
        QCOMPARE(parts.size(), 5);
        const QList<QByteArray> names = {"tags", "tags", "note", "photo", "attachment"};
        for (int i = 0; i < parts.size(); ++i)
            QCOMPARE(parts[i].name, names[i]);
        QCOMPARE(parts[0].body, QByteArray("tomato"));
        QCOMPARE(parts[1].body, QByteArray("basil"));
        QCOMPARE(QString::fromUtf8(parts[2].body), QStringLiteral("Тепло; \"сухо\""));
        QVERIFY(!parts[2].isFile());
        QCOMPARE(QString::fromUtf8(parts[3].fileName), QStringLiteral("фото 1.jpg"));
        QCOMPARE(parts[3].contentType, QByteArray("image/jpeg"));
        QCOMPARE(parts[3].body, photo);
        QCOMPARE(parts[4].fileName, QByteArray("notes.txt"));
        QCOMPARE(parts[4].contentType, QByteArray("application/octet-stream"));
        QCOMPARE(parts[4].body, QByteArray("plain"));
    }

    void unreadableFileFailsBeforeSending()
    {
        FakeBackend backend;
        HttpClient client(HttpClientOptions{.baseUrl = backend.baseUrl()});
        FormData form;
        // Adding a missing file raises nothing here; the failure comes when the request is sent,
        // as an error of kind Other and before anything reaches the backend.
        form.addFile("photo", QStringLiteral("/nonexistent/photo.jpg"));
        const Outcome outcome = sendNow(client, HttpRequest{.method = "POST", .url = "/files", .body = form});
        const auto *error = std::get_if<HttpError>(&outcome);
        QVERIFY2(error, qPrintable(describe(outcome)));
        QCOMPARE(error->kind(), HttpError::Kind::Other);
        QCOMPARE(backend.requests().size(), 0);
    }

    void receiveTimeout()
    {
        FakeBackend backend;
        backend.on("GET", "/slow", FakeReply::json(200, QJsonObject{}).delayed(5s));
        // The connect limit of 2 s and the reply delay of 5 s both lie outside the window checked
        // below, so an end within it comes from the 150 ms.
        HttpClient client(HttpClientOptions{.baseUrl = backend.baseUrl(), .connectTimeout = 2s, .receiveTimeout = 150ms});
        QElapsedTimer clock;
        clock.start();
        const Outcome outcome = sendNow(client, HttpRequest{.url = "/slow"});
        const auto *error = std::get_if<HttpError>(&outcome);
        QVERIFY2(error, qPrintable(describe(outcome)));
        QCOMPARE(error->kind(), HttpError::Kind::Timeout);
        // The lower bound leaves 10 ms for a timer that fires slightly early, and the upper one
        // leaves room for a slow machine.
        QVERIFY(clock.elapsed() >= 140 && clock.elapsed() < 2000);
        // The request did arrive, so the time ran out while waiting for the reply.
        QCOMPARE(backend.requests().size(), 1);
    }

    // A peer that takes the connection but never answers the TLS handshake.
    void connectTimeout()
    {
        // The system completes the TCP connection for a listening socket even if nobody accepts
        // it, so the client gets as far as its TLS greeting and waits there. The connect limit has
        // to cover the handshake, not just the TCP part.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        // The limits are the reverse of receiveTimeout: an end near 150 ms can only come from the
        // connect limit, as the other one is 5 s.
        HttpClient client(HttpClientOptions{.connectTimeout = 150ms, .receiveTimeout = 5s});
        QElapsedTimer clock;
        clock.start();
        const Outcome outcome = sendNow(client, HttpRequest{.url = QStringLiteral("https://127.0.0.1:%1/").arg(silent.serverPort())});
        const auto *error = std::get_if<HttpError>(&outcome);
        QVERIFY2(error, qPrintable(describe(outcome)));
        QCOMPARE(error->kind(), HttpError::Kind::Timeout);
        QVERIFY(clock.elapsed() >= 140 && clock.elapsed() < 2000);
    }

    void connectionFailures_data()
    {
        QTest::addColumn<bool>("serverDrops");
        QTest::newRow("nobody listens") << false;
        QTest::newRow("server drops the connection") << true;
    }

    void connectionFailures()
    {
        QFETCH(bool, serverDrops);
        auto backend = std::make_unique<FakeBackend>();
        backend->on("POST", "/drop", FakeReply::dropped());
        // Read while the backend still exists; in the row where nobody listens it is destroyed
        // next, and its port then refuses the connection.
        const QString baseUrl = backend->baseUrl();
        if (!serverDrops)
            backend.reset();
        HttpClient client(HttpClientOptions{.baseUrl = baseUrl});
        const Outcome outcome = sendNow(client, HttpRequest{.method = "POST", .url = "/drop", .body = QJsonObject{}});
        const auto *error = std::get_if<HttpError>(&outcome);
        QVERIFY2(error, qPrintable(describe(outcome)));
        // Callers see one kind of error whether the connection was refused or dropped after it
        // opened, and without a response in both cases.
        QCOMPARE(error->kind(), HttpError::Kind::Connection);
        QVERIFY(!error->response().has_value());
    }

    // A kept-alive connection that closes after the request went out and before any answer
    // came: the network layer sends a GET or a PUT again on a fresh connection by itself, but
    // never a POST, which the peer may have carried out already (a task made twice); the POST
    // fails as a lost connection with its request sent, and bodies go whole as before.
    void closedKeptAliveConnection_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<int>("sent");
        QTest::newRow("POST, once") << QByteArray("POST") << 1;
        QTest::newRow("PUT, sent again") << QByteArray("PUT") << 2;
        QTest::newRow("GET, sent again") << QByteArray("GET") << 2;
    }

    void closedKeptAliveConnection()
    {
        QFETCH(QByteArray, method);
        QFETCH(int, sent);
        FakeBackend backend;
        backend.on("GET", "/warm", FakeReply::json(200, QJsonObject{}));
        // The first request is dropped and a second would be answered with 200, so a method that
        // is sent again ends in success with two requests recorded.
        backend.on(method, "/drop", QList{FakeReply::dropped(), FakeReply::json(200, QJsonObject{{"again", true}})});
        HttpClient client(HttpClientOptions{.baseUrl = backend.baseUrl()});
        // Leaves an open connection behind in the client for the next request to reuse, which is
        // the condition this test is about.
        QVERIFY(std::holds_alternative<HttpResponse>(sendNow(client, HttpRequest{.url = "/warm"})));

        const QJsonObject body{{"description", QStringLiteral("Tie up the tomatoes")}};
        HttpRequest request{.method = method, .url = "/drop"};
        if (method != "GET")
            request.body = body;
        const Outcome outcome = sendNow(client, request);
        const QList<RecordedRequest> received = backend.requestsTo(method, "/drop");
        QCOMPARE(received.size(), sent);
        // The first sending is the one that was dropped, and its body must have arrived whole all
        // the same.
        if (method != "GET")
            QCOMPARE(received.first().json().toObject(), body);
        if (sent == 1) {
            const auto *error = std::get_if<HttpError>(&outcome);
            QVERIFY2(error, qPrintable(describe(outcome)));
            QCOMPARE(error->kind(), HttpError::Kind::Connection);
            // The backend has recorded the POST, so the error must tell its caller that the work
            // may be done already and that a blind repeat could do it twice.
            QVERIFY(error->requestSent());
            QVERIFY(error->mayHaveBeenCarriedOut());
        } else {
            QVERIFY2(std::holds_alternative<HttpResponse>(outcome), qPrintable(describe(outcome)));
        }
    }

    void pinnedRoot_data()
    {
        QTest::addColumn<QString>("trustedRoot");
        QTest::addColumn<QString>("serverCertificate");
        QTest::addColumn<QString>("serverKey");
        QTest::addColumn<bool>("reached");
        QTest::newRow("server under the trusted root")
            << TestCertificates::testCa() << TestCertificates::server() << TestCertificates::serverKey() << true;
        QTest::newRow("server under another root")
            << TestCertificates::testCa() << TestCertificates::otherServer() << TestCertificates::otherServerKey() << false;
        // The server here is the one the first row reaches. A root file that cannot be read must
        // therefore end in a refused connection and not in a fall back to other roots.
        QTest::newRow("trusted root cannot be read")
            << QStringLiteral("/nonexistent/root.pem") << TestCertificates::server() << TestCertificates::serverKey() << false;
    }

    void pinnedRoot()
    {
        QFETCH(QString, trustedRoot);
        QFETCH(QString, serverCertificate);
        QFETCH(QString, serverKey);
        QFETCH(bool, reached);
        // Given a certificate and its key, the backend speaks TLS, and its base address is used as
        // it stands.
        FakeBackend unit(serverCertificate, serverKey);
        unit.on("GET", "/api/v1/wifi/wlans", FakeReply::json(200, QJsonObject{{"wlans", QJsonArray{"farm"}}}));
        HttpClient client(HttpClientOptions{.connectTimeout = 5s, .receiveTimeout = 5s,
                                            .headers = {{"Content-Type", "application/json"}},
                                            .trustedRootCertificate = trustedRoot});

        const Outcome outcome = sendNow(client, HttpRequest{.url = unit.baseUrl() + "/api/v1/wifi/wlans"});
        if (reached) {
            const auto *response = std::get_if<HttpResponse>(&outcome);
            QVERIFY2(response, qPrintable(describe(outcome)));
            QCOMPARE(response->data.toObject().value("wlans"), QJsonValue(QJsonArray{"farm"}));
            QCOMPARE(unit.requests().size(), 1);
        } else {
            const auto *error = std::get_if<HttpError>(&outcome);
            QVERIFY2(error, qPrintable(describe(outcome)));
            QCOMPARE(error->kind(), HttpError::Kind::Connection);
            // The handshake fails before any request is written, so the server does not get to see
            // headers or path.
            QCOMPARE(unit.requests().size(), 0);
        }
    }

    // The roots every other client trusts (here widened by the test root) are not the
    // pinned client's: it trusts its one root only.
    void pinnedRootIgnoresTheDefaultTrust()
    {
        // The default configuration belongs to the whole process. The guard puts it back on each
        // way out, also when a failed QVERIFY returns early, so later slots do not inherit the
        // widened trust.
        const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
        const auto restore = qScopeGuard([&] { QSslConfiguration::setDefaultConfiguration(saved); });
        QSslConfiguration widened = saved;
        QVERIFY(widened.addCaCertificates(TestCertificates::testCa()));
        QSslConfiguration::setDefaultConfiguration(widened);

        FakeBackend unit(TestCertificates::server(), TestCertificates::serverKey());
        unit.on("GET", "/api/v1/registration-key", FakeReply::json(200, QJsonObject{{"key", "k"}}));
        const QString url = unit.baseUrl() + "/api/v1/registration-key";

        // The counter-check: an ordinary client does reach this server through the widened
        // default. Without it, the failure of the pinned client could have some other cause.
        HttpClient ordinary;
        Outcome outcome = sendNow(ordinary, HttpRequest{.url = url});
        QVERIFY2(std::holds_alternative<HttpResponse>(outcome), qPrintable(describe(outcome)));

        // Pinned to the other root, while the server's certificate lies under the test root that
        // the default now includes. Success here would mean that the default roots were consulted.
        HttpClient pinned(HttpClientOptions{.trustedRootCertificate = TestCertificates::otherCa()});
        outcome = sendNow(pinned, HttpRequest{.url = url});
        const auto *error = std::get_if<HttpError>(&outcome);
        QVERIFY2(error, qPrintable(describe(outcome)));
        QCOMPARE(error->kind(), HttpError::Kind::Connection);
        // The one request is that of the ordinary client.
        QCOMPARE(unit.requests().size(), 1);
    }

    // The network layer would send a redirected request again with every header, a bearer
    // token among them: only a target of the request's own origin is followed.
    void redirectsStayWithinTheOrigin_data()
    {
        QTest::addColumn<QString>("target"); // "other" for another port, else a path of the backend
        QTest::addColumn<bool>("followed");
        QTest::newRow("same origin, a path") << "/moved" << true;
        QTest::newRow("same origin, the full address") << "self/moved" << true;
        QTest::newRow("another port") << "other" << false;
        // Names under .invalid are reserved and do not resolve, so the row cannot touch a real
        // host. The expected kind is BadResponse, which shows that the target was refused and not
        // tried.
        QTest::newRow("another host") << "https://elsewhere.invalid/moved" << false;
        QTest::newRow("plain http of another port") << "http://127.0.0.1:1/moved" << false;
        QTest::newRow("user info") << "userinfo" << false;
    }
    void redirectsStayWithinTheOrigin()
    {
        QFETCH(QString, target);
        QFETCH(bool, followed);
        FakeBackend backend;
        FakeBackend other;
        other.on("GET", "/moved", FakeReply::raw(200, "elsewhere"));
        backend.on("GET", "/moved", FakeReply::raw(200, "moved"));
        QString location = target;
        // The backends get their ports at run time, so the table holds placeholders that are
        // turned into full addresses here; targets that match none are used as they are.
        if (target == u"other")
            location = other.baseUrl() + "/moved";
        else if (target == u"self/moved")
            location = backend.baseUrl() + "/moved";
        else if (target == u"userinfo")
            location = QUrl(backend.baseUrl()).adjusted(QUrl::RemovePath).toString().replace("://", "://name:pass@")
                + "/moved";
        backend.on("GET", "/start", FakeReply::empty(302).withHeader("Location", location.toUtf8()));
        HttpClient client(HttpClientOptions{.baseUrl = backend.baseUrl()});

        HttpRequest request{.url = "/start"};
        request.headers.set("Authorization", "Bearer secret-token");
        const Outcome outcome = sendNow(client, request);

        // Holds for all rows: the second backend, which would have recorded the credential, is not
        // contacted at all.
        QVERIFY(other.requests().isEmpty());
        if (followed) {
            const auto *response = std::get_if<HttpResponse>(&outcome);
            QVERIFY2(response, qPrintable(describe(outcome)));
            QCOMPARE(response->rawBody, QByteArray("moved"));
            QCOMPARE(response->realUrl.path(), QStringLiteral("/moved"));
            // Within the origin the redirected request keeps its credential.
            QCOMPARE(backend.requests().last().header("Authorization"), QByteArray("Bearer secret-token"));
            return;
        }
        const auto *error = std::get_if<HttpError>(&outcome);
        QVERIFY2(error, qPrintable(describe(outcome)));
        // The refusal is reported as a bad response but without a response object, unlike a
        // refused status, so handlers must check for one before they use it.
        QCOMPARE(error->kind(), HttpError::Kind::BadResponse);
        QVERIFY(!error->response());
        QVERIFY2(error->message().contains("redirect"), qPrintable(error->message()));
        // Matters most for the user info row, whose target is this same backend: had the redirect
        // been followed, the request would be recorded here.
        QCOMPARE(backend.requestsTo("GET", "/moved").size(), 0);
    }

    // A reply body over the client's limit is refused, whether its length is announced or
    // not; one at the limit is read.
    void replyBodiesOverTheLimitAreRefused_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("accepted");
        // The sizes are chosen around the 4096 bytes set for the client below: the limit itself
        // still passes, and one byte more is the smallest body refused.
        QTest::newRow("at the limit") << 4096 << true;
        QTest::newRow("one byte over") << 4097 << false;
        QTest::newRow("far over") << 400000 << false;
    }
    void replyBodiesOverTheLimitAreRefused()
    {
        QFETCH(int, size);
        QFETCH(bool, accepted);
        FakeBackend backend;
        backend.on("GET", "/big", FakeReply::raw(200, QByteArray(size, 'x')));
        backend.on("GET", "/small", FakeReply::raw(200, "small"));
        HttpClient client(HttpClientOptions{.baseUrl = backend.baseUrl(), .maxReplyBytes = 4096});

        const Outcome outcome = sendNow(client, HttpRequest{.url = "/big"});
        if (accepted) {
            const auto *response = std::get_if<HttpResponse>(&outcome);
            QVERIFY2(response, qPrintable(describe(outcome)));
            QCOMPARE(response->rawBody.size(), size);
        } else {
            const auto *error = std::get_if<HttpError>(&outcome);
            QVERIFY2(error, qPrintable(describe(outcome)));
            QCOMPARE(error->kind(), HttpError::Kind::BadResponse);
            // No part of the oversized body is handed out.
            QVERIFY(!error->response());
        }
        // The client goes on serving requests.
        QCOMPARE(describe(sendNow(client, HttpRequest{.url = "/small"})), QStringLiteral("response 200"));
    }

    // A body sent without a length, in chunks of any size and at any pace, is counted as it
    // arrives: one over the limit is refused every time, however its last bytes fall between
    // the network layer's progress reports (at most one every 100 ms, the last one after the
    // reply finished); one at the limit is read whole. Each row is sent many times, since a
    // count that misses a path lets a body through only now and then.
    void chunkedBodiesOverTheLimitAreRefusedEveryTime_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("chunk");
        QTest::addColumn<int>("pauseMs");
        QTest::addColumn<int>("runs");
        QTest::addColumn<bool>("accepted");
        // Must stay equal to maxReplyBytes in the test below and to the number in the message it
        // looks for.
        const int limit = 4096;
        // Sizes on both sides of the limit move the point where the body crosses it. A body of
        // 4097 bytes in chunks of 4095 ends with 2 bytes, in chunks of 4096 with a single one, and
        // in chunks of 4097 it arrives in one piece.
        for (const int chunk : {1, 7, 1000, limit - 1, limit, limit + 1, 10 * limit}) {
            QTest::addRow("one byte over, chunks of %d at once", chunk) << limit + 1 << chunk << 0 << 20 << false;
            QTest::addRow("ten times the limit, chunks of %d at once", chunk) << 10 * limit << chunk << 0 << 20 << false;
        }
        QTest::newRow("at the limit, one-byte chunks") << limit << 1 << 0 << 5 << true;
        // Two chunks of 2048 bytes with a pause longer than the 100 ms between progress reports,
        // so a report can fall between them; the full 4096 bytes must still be accepted.
        QTest::newRow("at the limit, two chunks 120 ms apart") << limit << limit / 2 << 120 << 2 << true;
        // Five chunks, four of 1000 bytes and one of 97, all within one report interval. Only the
        // last chunk goes over the limit.
        QTest::newRow("one byte over, 1,000 bytes every 5 ms") << limit + 1 << 1000 << 5 << 5 << false;
        // The first chunk fills the limit exactly, so a report made during the pause finds nothing
        // wrong. The single byte that follows must still be counted at the end.
        QTest::newRow("one byte over, the last byte 120 ms late") << limit + 1 << limit << 120 << 3 << false;
        // 12288 bytes in six chunks: the limit is reached with the second and passed with the
        // third, while more data is still to come.
        QTest::newRow("three times over, half the limit every 120 ms") << 3 * limit << limit / 2 << 120 << 2 << false;
    }
    void chunkedBodiesOverTheLimitAreRefusedEveryTime()
    {
        QFETCH(int, size);
        QFETCH(int, chunk);
        QFETCH(int, pauseMs);
        QFETCH(int, runs);
        QFETCH(bool, accepted);
        FakeBackend backend;
        backend.on("GET", "/big", FakeReply::raw(200, QByteArray(size, 'x')).inChunks(chunk, std::chrono::milliseconds(pauseMs)));
        backend.on("GET", "/small", FakeReply::raw(200, "small").inChunks(2));
        HttpClient client(HttpClientOptions{.baseUrl = backend.baseUrl(), .maxReplyBytes = 4096});

        // One client serves all runs, so a refused body must not disturb the requests that follow
        // it.
        for (int run = 0; run < runs; ++run) {
            const Outcome outcome = sendNow(client, HttpRequest{.url = "/big"});
            if (accepted) {
                const auto *response = std::get_if<HttpResponse>(&outcome);
                QVERIFY2(response, qPrintable(QStringLiteral("run %1: %2").arg(run).arg(describe(outcome))));
                QCOMPARE(response->rawBody, QByteArray(size, 'x'));
                continue;
            }
            const auto *error = std::get_if<HttpError>(&outcome);
            QVERIFY2(error, qPrintable(QStringLiteral("run %1: %2").arg(run).arg(describe(outcome))));
            QCOMPARE(error->kind(), HttpError::Kind::BadResponse);
            QVERIFY(!error->response());
            QVERIFY2(error->message().contains(u"larger than 4096"), qPrintable(error->message()));
        }
        QCOMPARE(describe(sendNow(client, HttpRequest{.url = "/small"})), QStringLiteral("response 200"));
    }

    // Whatever an interceptor writes with the text forms of headers and errors, the
    // credential stays out of the log.
    void authorizationValueNeverLogged()
    {
        // Created before anything is sent, so it takes in what the interceptor writes for both
        // requests.
        const LogCapture log;

        // Writes headers and errors in each form a log line is likely to use: the debug operators,
        // toLogString() and what(), for the message itself and for the request kept inside a
        // response or error.
        class LoggingInterceptor : public HttpInterceptor {
        public:
            QCoro::Task<RequestStep> onRequest(HttpRequest request) override
            {
                qInfo() << "Request:" << request.method << request.headers;
                qInfo().noquote() << "Request headers" << request.headers.toLogString();
                co_return RequestStep(std::move(request));
            }
            QCoro::Task<ResponseStep> onResponse(HttpResponse response) override
            {
                qInfo() << "Response:" << response.statusCode << response.headers << response.request.headers;
                co_return ResponseStep(std::move(response));
            }
            QCoro::Task<ErrorStep> onError(HttpError error) override
            {
                qWarning() << "Error:" << error << error.what() << error.request().headers;
                // A lost connection has no response, so its headers are read only after this
                // check.
                if (error.response())
                    qWarning() << error.response()->headers << error.response()->request.headers;
                co_return ErrorStep(std::move(error));
            }
        };

        FakeBackend backend;
        backend.on("GET", "/ok", FakeReply::json(200, QJsonObject{}));
        backend.on("GET", "/denied", FakeReply::json(401, QJsonObject{}));
        HttpClient client(HttpClientOptions{.baseUrl = backend.baseUrl()});
        client.addInterceptor(std::make_shared<LoggingInterceptor>());
        // The first path takes the log through onRequest and onResponse, the second through
        // onRequest and onError, so all three hooks write.
        for (const QString path : {"/ok", "/denied"}) {
            HttpRequest request{.url = path};
            // Spelled in lower case on purpose for the check: hiding the value must not depend on
            // how the header name is written.
            request.headers.set("authorization", "Bearer s3cr3t-access-token");
            request.headers.set("X-Request-Id", "visible-42");
            sendNow(client, request);
        }
        const QString all = log.text();

        // These two checks show that headers and errors did reach the log; an empty log would pass
        // the third one without proving anything.
        QVERIFY2(all.contains("visible-42"), qPrintable(all));
        QVERIFY2(all.contains("bad response"), qPrintable(all));
        QVERIFY2(!all.contains("s3cr3t"), qPrintable(all));
        // The value is hidden in text forms alone: the server still receives it complete.
        QCOMPARE(backend.requests().last().header("Authorization"), QByteArray("Bearer s3cr3t-access-token"));
    }
};

ZELVANE_TEST_MAIN(HttpClientTest)

} // namespace http_client_test

#include "http_client_test.moc"
