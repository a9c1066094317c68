/*
 * Checks how ApiClient attaches tokens, answers a 401 with one shared refresh and a replay, and
 * ends the session when no refresh succeeds. A test stores tokens through the fixture, scripts the
 * replies of a fake backend by method and path, starts requests as coroutines, waits for them and
 * then counts what the backend received. Replies have to be scripted before the request starts.
 * The end of a session comes on a later turn of the event loop, so a test lets the loop run before
 * it claims there was none.
 */
#include "async_test.h"
#include "backend_fixture.h"
#include "log_capture.h"
#include "widget_helpers.h"

#include "common/data/token_storage.h"
#include "common/data/url.h"
#include "platform/http/http_client.h"

#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <variant>

using namespace std::chrono_literals;

namespace {

using Outcome = std::variant<HttpResponse, HttpError>;

// Turns a thrown HttpError into a value, so a test can wait for a failure and inspect it like a
// success. The request is taken by value, because the coroutine outlives the call that starts it.
// The client is not touched after the send, which lets a test destroy it meanwhile.
QCoro::Task<Outcome> attempt(HttpClient *client, HttpRequest request)
{
    try {
        HttpResponse response = co_await client->send(std::move(request));
        co_return Outcome(std::move(response));
    } catch (const HttpError &error) {
        co_return Outcome(error);
    }
}

// Returns while the request is still running, so several can be under way before the first is
// waited for.
Started<Outcome> start(ApiClient &api, HttpRequest request)
{
    return Started<Outcome>(attempt(&api.httpClient(), std::move(request)));
}

// Which statuses count as success is set here: a 404 would come back as a response, while a 401 or
// a 503 ends in an HttpError.
HttpRequest get(const QString &path)
{
    return HttpRequest{.url = Url::baseUrl() + path, .acceptStatus = [](int s) { return s < 500 && s != 401; }};
}

// Folds an outcome into one number: 200 for a response, -401 for a failure with that status, 0 for
// a failure without a response, such as a timeout. A 401 wrongly let through as a success would
// give 401 and not pass for -401.
int statusOf(const Outcome &outcome)
{
    if (const auto *error = std::get_if<HttpError>(&outcome))
        return error->response() ? -error->response()->statusCode : 0; // negative: a failure with that status
    return std::get<HttpResponse>(outcome).statusCode;
}

const QString refreshPath = QStringLiteral("/auth/api/v1/users/refresh");
const QString areaPath = QStringLiteral("/farm/api/v1/growing-areas/");

} // namespace

class ApiClientTest : public BackendTestCase {
    Q_OBJECT

public:
    ApiClientTest()
        : BackendTestCase()
    {
    }

    FakeBackend &backend() { return _fixture->backend; }
    ApiClient &api() { return _fixture->api(); }
    // Counts what reached the backend, so a refresh posted by a test itself is included.
    int refreshCount() { return backend().requestsTo("POST", refreshPath).size(); }

    // Areas answer 200 with their path to the new access token and 401 to anything else.
    void serveAreasTo(const QString &acceptedToken)
    {
        // Copied into the handlers, which run long after this function has returned. A token that
        // is never handed out, like "nobody", makes the areas answer 401 even after a refresh.
        const QByteArray accepted = "Bearer " + acceptedToken.toUtf8();
        for (const QString &id : {u"a1"_qs, u"a2"_qs, u"a3"_qs}) {
            backend().on("GET", areaPath + id, [accepted, id](const RecordedRequest &request) {
                return request.header("Authorization") == accepted ? FakeReply::json(200, QJsonObject{{"id", id}})
                                                                   : FakeReply::empty(401);
            });
        }
    }

    // All three are started before any is waited for, so their 401 answers can meet the same
    // refresh.
    QList<Started<Outcome>> startThreeAreaRequests()
    {
        QList<Started<Outcome>> running;
        for (const QString &id : {u"a1"_qs, u"a2"_qs, u"a3"_qs})
            running.append(start(api(), get(areaPath + id)));
        return running;
    }

private slots:
    // An empty expected value stands for a request without the header. The last row is signed in
    // like the first, so only the host can be the reason that the token stays away.
    void bearerGoesOnlyToTheBackend_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QByteArray>("ownHeader");
        QTest::addColumn<bool>("otherHost");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray bearer = "Bearer " + secret("access").toUtf8();
        QTest::newRow("backend, signed in") << true << QByteArray() << false << bearer;
        QTest::newRow("backend, signed out") << false << QByteArray() << false << QByteArray();
        QTest::newRow("caller's own header") << true << QByteArray("Token own") << false << QByteArray("Token own");
        QTest::newRow("another host") << true << QByteArray() << true << QByteArray();
    }
    void bearerGoesOnlyToTheBackend()
    {
        QFETCH(bool, signedIn);
        QFETCH(QByteArray, ownHeader);
        QFETCH(bool, otherHost);
        QFETCH(QByteArray, expected);
        if (signedIn)
            _fixture->signIn(secret("access"), secret("refresh"));
        FakeBackend files; // another port: another origin, like a picture's address
        FakeBackend &target = otherHost ? files : backend();
        target.on("GET", u"/image.png"_qs, FakeReply::raw(200, "png", "image/png"));

        HttpRequest request{.url = target.baseUrl() + u"/image.png"_qs};
        // Set only when the row has a value, since an empty header would already count as the
        // caller's own.
        if (!ownHeader.isEmpty())
            request.headers.set("Authorization", ownHeader);
        auto running = start(api(), std::move(request));
        QVERIFY(running.wait());
        QCOMPARE(statusOf(running.value()), 200);
        QCOMPARE(target.requests().size(), 1);
        QCOMPARE(target.requests().first().header("Authorization"), expected);
    }

    // The refresh is held back for 300 ms so that the three 401 answers arrive while it runs. All
    // three then have to wait for that one refresh and be replayed with the token it brings.
    void threeUnauthorizedRequestsShareOneRefresh()
    {
        _fixture->signIn(secret("old-access"), secret("old-refresh"));
        serveAreasTo(secret("new-access"));
        backend().on("POST", refreshPath,
                     FakeReply::json(201, QJsonObject{{"access_token", secret("new-access")},
                                                      {"refresh_token", secret("new-refresh")}})
                         .delayed(300ms));

        const auto running = startThreeAreaRequests();
        for (const auto &request : running)
            QVERIFY(request.wait());

        QCOMPARE(refreshCount(), 1);
        // The refresh call carries the refresh token, not the access token that was just refused.
        QCOMPARE(backend().requestsTo("POST", refreshPath).first().header("Authorization"),
                 "Bearer " + secret("old-refresh").toUtf8());
        // Each caller gets the answer to its own request: the first "a1", the second "a2", the
        // third "a3". Waiters resumed with one another's replay would fail here.
        for (int i = 0; i < running.size(); ++i) {
            const auto &response = std::get<HttpResponse>(running[i].value());
            QCOMPARE(response.statusCode, 200);
            QCOMPARE(response.data.toObject().value("id").toString(), u"a%1"_qs.arg(i + 1));
        }
        // The journal marks replays, which keeps the three first attempts with the old token out
        // of the check.
        QList<SentRequest> replays;
        for (const SentRequest &sent : _fixture->journal->sent) {
            if (sent.isRetry)
                replays.append(sent);
        }
        QCOMPARE(replays.size(), 3);
        for (const SentRequest &replay : replays)
            QCOMPARE(replay.authorization, "Bearer " + secret("new-access").toUtf8());
        QCOMPARE(TokenStorage::token(), std::optional<QString>(secret("new-access")));
        QCOMPARE(TokenStorage::refreshToken(), std::optional<QString>(secret("new-refresh")));
        widget_helpers::settle(); // a session end would run on the next turn
        QCOMPARE(_fixture->sessionEnds, 0);
    }

    // A redirect from the backend is followed only within the backend's origin: the access
    // token of a call, and the refresh token of the refresh, never reach another one.
    void tokensNeverFollowARedirectToAnotherOrigin_data()
    {
        QTest::addColumn<bool>("refresh");
        QTest::addColumn<bool>("sameOrigin");
        QTest::newRow("call, within the backend") << false << true;
        QTest::newRow("call, to another origin") << false << false;
        QTest::newRow("refresh, to another origin") << true << false;
    }
    void tokensNeverFollowARedirectToAnotherOrigin()
    {
        QFETCH(bool, refresh);
        QFETCH(bool, sameOrigin);
        _fixture->signIn(secret("access"), secret("refresh"));
        FakeBackend collector; // another port: another origin
        // The other origin answers both methods with success, so a redirect that was followed
        // would look like a good result and be caught by the checks below.
        collector.on("GET", u"/collect"_qs, FakeReply::json(200, QJsonObject{{"id", "a1"}}));
        collector.on("POST", u"/collect"_qs, FakeReply::json(201, QJsonObject{{"access_token", "forged"}}));
        backend().on("GET", u"/moved"_qs, FakeReply::json(200, QJsonObject{{"id", "a1"}}));
        const QByteArray location = (sameOrigin ? backend().baseUrl() + u"/moved"_qs
                                                : collector.baseUrl() + u"/collect"_qs).toUtf8();

        if (refresh) {
            // A 307 keeps method and body, so a client following it would post to the other
            // origin. The refresh must instead report failure and leave the stored token alone.
            backend().on("POST", refreshPath, FakeReply::empty(307).withHeader("Location", location));
            QVERIFY(!runTask(api().refreshNow()));
            QCOMPARE(TokenStorage::token(), std::optional<QString>(secret("access")));
        } else {
            backend().on("GET", areaPath + u"a1"_qs, FakeReply::empty(302).withHeader("Location", location));
            auto running = start(api(), get(areaPath + u"a1"_qs));
            QVERIFY(running.wait());
            if (sameOrigin) {
                QCOMPARE(statusOf(running.value()), 200);
                QCOMPARE(backend().requestsTo("GET", u"/moved"_qs).first().header("Authorization"),
                         "Bearer " + secret("access").toUtf8());
            } else {
                const auto *error = std::get_if<HttpError>(&running.value());
                QVERIFY(error);
                // get() accepts a 302 as a status, yet the redirect that is not followed comes out
                // as a failed request and not as a response.
                QCOMPARE(error->kind(), HttpError::Kind::BadResponse);
            }
        }
        QVERIFY(collector.requests().isEmpty());
    }

    // The refresh succeeds, but its token is refused as well. The backend sees two GETs, the first
    // attempt and one replay, and a single refresh; a second one could go on without end. As the
    // refresh itself worked, the session stays.
    void aReplayAnswered401FailsWithoutASecondRefresh()
    {
        _fixture->signIn(secret("old-access"), secret("old-refresh"));
        serveAreasTo(u"nobody"_qs);
        backend().on("POST", refreshPath, FakeReply::json(201, QJsonObject{{"access_token", secret("new-access")}}));

        auto running = start(api(), get(areaPath + u"a1"_qs));
        QVERIFY(running.wait());
        QCOMPARE(statusOf(running.value()), -401);
        QCOMPARE(refreshCount(), 1);
        QCOMPARE(backend().requestsTo("GET", areaPath + u"a1"_qs).size(), 2);
        widget_helpers::settle(); // a session end would run on the next turn
        QCOMPARE(_fixture->sessionEnds, 0);
    }

    // Only a 201 with a text as access token counts as a refresh. Several rows carry usable tokens
    // under another status, so the status has to decide as well as the body.
    void aFailedRefreshFailsEveryWaiterAndEndsTheSessionOnce_data()
    {
        QTest::addColumn<FakeReply>("refreshReply");
        const QJsonObject tokens{{"access_token", secret("new-access")}, {"refresh_token", secret("new-refresh")}};
        QTest::newRow("200 with tokens") << FakeReply::json(200, tokens);
        QTest::newRow("201 without access token") << FakeReply::json(201, QJsonObject{{"refresh_token", secret("r")}});
        QTest::newRow("201 with a null access token") << FakeReply::json(201, QJsonObject{{"access_token", QJsonValue()}});
        QTest::newRow("201 with a numeric access token") << FakeReply::json(201, QJsonObject{{"access_token", 7}});
        QTest::newRow("201 that is not JSON") << FakeReply::raw(201, "{\"access_token\": \"cut");
        QTest::newRow("401") << FakeReply::empty(401);
        QTest::newRow("501") << FakeReply::json(501, tokens);
        QTest::newRow("503") << FakeReply::json(503, tokens);
    }
    void aFailedRefreshFailsEveryWaiterAndEndsTheSessionOnce()
    {
        QFETCH(FakeReply, refreshReply);
        _fixture->signIn(secret("old-access"), secret("old-refresh"));
        serveAreasTo(secret("new-access"));
        // The delay keeps the refresh open until all three requests wait for it, so one failure
        // has to reach each of them.
        backend().on("POST", refreshPath, refreshReply.delayed(200ms));

        const auto running = startThreeAreaRequests();
        for (const auto &request : running) {
            QVERIFY(request.wait());
            QCOMPARE(statusOf(request.value()), -401);
        }
        QCOMPARE(refreshCount(), 1);
        QCOMPARE(backend().requests().size(), 4); // three requests and the refresh, no replay
        // Waits for the first end; the settle and the second comparison then catch another one
        // that comes a turn later.
        QTRY_COMPARE(_fixture->sessionEnds, 1);
        widget_helpers::settle(); // a session end would run on the next turn
        QCOMPARE(_fixture->sessionEnds, 1);
        // The failed refresh leaves the stored token as it was, also in the rows whose reply
        // carried a new one.
        QCOMPARE(TokenStorage::token(), std::optional<QString>(secret("old-access")));
    }

    // A reply without a refresh token must not clear the stored one, or the next 401 would find
    // nothing to refresh with.
    void aRefreshWithOnlyAnAccessTokenKeepsTheRefreshToken()
    {
        _fixture->signIn(secret("old-access"), secret("old-refresh"));
        backend().on("POST", refreshPath, FakeReply::json(201, QJsonObject{{"access_token", secret("new-access")}}));
        QVERIFY(runTask(api().refreshNow()));
        QCOMPARE(TokenStorage::token(), std::optional<QString>(secret("new-access")));
        QCOMPARE(TokenStorage::refreshToken(), std::optional<QString>(secret("old-refresh")));
        // Looks into the secret store itself, so the new token is known to be written there and
        // not just returned by TokenStorage.
        QCOMPARE(_fixture->secrets->entries().value(TokenStorage::accessTokenKey), secret("new-access"));
    }

    // The refresh takes 300 ms, so the area request and the second call both start while it is
    // running. Each must join it: one POST serves all three, and both calls of refreshNow() report
    // success.
    void refreshNowJoinsTheRunningRefresh()
    {
        _fixture->signIn(secret("old-access"), secret("old-refresh"));
        serveAreasTo(secret("new-access"));
        backend().on("POST", refreshPath,
                     FakeReply::json(201, QJsonObject{{"access_token", secret("new-access")}}).delayed(300ms));

        Started<bool> first(api().refreshNow());
        auto request = start(api(), get(areaPath + u"a1"_qs));
        Started<bool> second(api().refreshNow());
        QVERIFY(first.wait());
        QVERIFY(second.wait());
        QVERIFY(request.wait());
        QVERIFY(first.value());
        QVERIFY(second.value());
        QCOMPARE(statusOf(request.value()), 200);
        QCOMPARE(refreshCount(), 1);
    }

    void withoutTokensA401EndsTheSessionWithoutRefresh_data()
    {
        QTest::addColumn<bool>("hasAccessToken");
        QTest::newRow("signed out") << false;
        QTest::newRow("no refresh token") << true;
    }
    void withoutTokensA401EndsTheSessionWithoutRefresh()
    {
        QFETCH(bool, hasAccessToken);
        // Stores the access token alone; signIn() would add the refresh token whose absence this
        // row is about.
        if (hasAccessToken)
            runTask(TokenStorage::setToken(secret("access")));
        serveAreasTo(secret("new-access"));
        auto running = start(api(), get(areaPath + u"a1"_qs));
        QVERIFY(running.wait());
        QCOMPARE(statusOf(running.value()), -401);
        // With no refresh token there is nothing to send, so the 401 goes straight to the caller
        // and the session ends.
        QCOMPARE(refreshCount(), 0);
        QTRY_COMPARE(_fixture->sessionEnds, 1);
    }

    // A 401 from the refresh address must not start a refresh, which would call the same address
    // again. The caller gets the failure, and the session is left alone.
    void aRefusedRefreshAddressIsPassedOn()
    {
        _fixture->signIn(secret("access"), secret("refresh"));
        backend().on("POST", refreshPath, FakeReply::empty(401));
        HttpRequest request{.method = "POST", .url = Url::usersRefresh()};
        auto running = start(api(), std::move(request));
        QVERIFY(running.wait());
        QCOMPARE(statusOf(running.value()), -401);
        QCOMPARE(refreshCount(), 1); // the request itself, no refresh of its own
        widget_helpers::settle(); // a session end would run on the next turn
        QCOMPARE(_fixture->sessionEnds, 0);
    }

    // The refresh has the client's limits: a refresh that never answers ends the wait.
    void theRefreshHasTheClientTimeouts()
    {
        // The old fixture goes first. With the assignment alone, the new one would be built while
        // the old one was still alive.
        _fixture.reset();
        _fixture = std::make_unique<BackendFixture>(ApiClientOptions{.connectTimeout = 150ms, .receiveTimeout = 150ms});
        _fixture->signIn(secret("old-access"), secret("old-refresh"));
        serveAreasTo(secret("new-access"));
        // The reply takes 5 s, the limit is 150 ms, and the test waits 3 s at most. The request
        // can therefore only end in time through the limit, not through the late reply.
        backend().on("POST", refreshPath, FakeReply::json(201, QJsonObject{{"access_token", secret("x")}}).delayed(5s));
        auto running = start(api(), get(areaPath + u"a1"_qs));
        QVERIFY(running.wait(3000));
        QCOMPARE(statusOf(running.value()), -401);
        QTRY_COMPARE(_fixture->sessionEnds, 1);
    }

    // A multipart body is built anew for the replay, files read again.
    void aReplayedFormCarriesItsPartsAgain()
    {
        _fixture->signIn(secret("old-access"), secret("old-refresh"));
        const QByteArray accepted = "Bearer " + secret("new-access").toUtf8();
        backend().on("POST", u"/farm/api/v1/tasks/t1/images"_qs, [accepted](const RecordedRequest &request) {
            return request.header("Authorization") == accepted ? FakeReply::json(200, QJsonObject{})
                                                               : FakeReply::empty(401);
        });
        backend().on("POST", refreshPath, FakeReply::json(201, QJsonObject{{"access_token", secret("new-access")}}));
        QTemporaryDir dir;
        QFile photo(dir.filePath(u"photo.jpg"_qs));
        QVERIFY(photo.open(QIODevice::WriteOnly));
        photo.write("jpeg bytes");
        // Closed before the request starts, so the bytes are on disk when the form reads the file.
        // The folder lives to the end of the test, as the replay reads it a second time.
        photo.close();
        FormData form;
        form.addField(u"image_urls"_qs, u"tasks/1.jpg"_qs);
        form.addFile(u"new_images"_qs, photo.fileName());

        HttpRequest request{.method = "POST", .url = Url::baseUrl() + u"/farm/api/v1/tasks/t1/images"_qs, .body = form};
        auto running = start(api(), std::move(request));
        QVERIFY(running.wait());
        QCOMPARE(statusOf(running.value()), 200);
        const auto sent = backend().requestsTo("POST", u"/farm/api/v1/tasks/t1/images"_qs);
        // The first attempt, answered with 401, and the replay. Both must carry the field first
        // and the file second, with the full content.
        QCOMPARE(sent.size(), 2);
        for (const RecordedRequest &each : sent) {
            const auto parts = each.multipartParts();
            QCOMPARE(parts.size(), 2);
            QCOMPARE(parts[0].body, QByteArray("tasks/1.jpg"));
            QCOMPARE(parts[1].body, QByteArray("jpeg bytes"));
        }
    }

    void logLinesLeaveOutQueryValuesAndCredentials()
    {
        _fixture->signIn(secret("access"), secret("refresh"));
        backend().on("GET", u"/auth/api/v1/me"_qs, FakeReply::json(200, QJsonObject{}));
        const LogCapture log;
        HttpRequest request{.url = Url::baseUrl() + u"/auth/api/v1/me"_qs,
                            .query = {{u"change_email_code"_qs, secret("otp")}}};
        auto running = start(api(), std::move(request));
        QVERIFY(running.wait());
        const QStringList lines = log.lines();
        // The name of the query parameter stays in the line and its value is replaced by "*".
        const QString address = backend().baseUrl() + u"/auth/api/v1/me?change_email_code=*"_qs;
        // contains() looks for a whole line of the list, so a token or a query value added to this
        // line would make the check fail.
        QVERIFY2(lines.contains(u"📤 Request: GET "_qs + address + u" {}"_qs), qPrintable(lines.join(u'\n')));
        QVERIFY2(lines.contains(u"✅ Response: 200 "_qs + address + u' '), qPrintable(lines.join(u'\n')));
    }

    // The refresh client ends its request as the backend client goes, and the request that
    // waited for the refresh resumes into the backend client: its members must still be there.
    void aBackendClientGoesWhileARefreshWaits()
    {
        _fixture->signIn(secret("old-access"), secret("old-refresh"));
        serveAreasTo(secret("new-access"));
        backend().on("POST", refreshPath, FakeReply::json(201, QJsonObject{}).delayed(5s));
        // A client apart from the fixture's, so the test can destroy it while the fixture and its
        // backend go on.
        auto own = std::make_unique<ApiClient>();
        // Destroys the client at the moment the refresh reaches the backend, when the area request
        // is already waiting for it. The path is checked because the area request fires the same
        // signal earlier.
        QObject::connect(&backend(), &FakeBackend::requestReceived, [this, &own] {
            if (backend().requests().last().path == refreshPath)
                own.reset();
        });

        auto running = start(*own, get(areaPath + u"a1"_qs));
        QVERIFY(running.wait());
        // The waiting request must end with its own 401 and not hang, though the client that sent
        // it is gone.
        QCOMPARE(statusOf(running.value()), -401);
        // Shows that the client really was destroyed on the way; without this the test could pass
        // with the case never reached.
        QVERIFY(!own);
    }
};

// A plain function in place of a main(), so a caller can run this class. The result is 0 when all
// tests passed, as QTest::qExec() returns it.
int runApiClientTest(int argc, char **argv)
{
    ApiClientTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "api_client_test.moc"
