/*
 * Checks the repository that talks to a control unit on the local network, using a fake TLS server
 * and a manual clock. Each test scripts a server, builds a repository for its port, drives one
 * call with runOnClock and compares the failure kind with the requests, pop-ups, log lines or
 * waits it left. The reads and the Wi-Fi command are judged by different rules: a 201 or a
 * connection closed after sending is a success for the command, while a 201 fails the key read.
 * Trust in the certificate root is tested with a second server whose certificate comes from
 * another root.
 */
#include "common/domain/control_unit_local/control_unit_local_repository.h"

#include "async_test.h"
#include "fake_backend.h"
#include "scada_test_support.h"
#include "test_certificates.h"
#include "test_main.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>

namespace control_unit_local_test {

using namespace std::chrono_literals;
using Kind = LocalClientFailureKind;

namespace {

const QString keyPath = QStringLiteral("/api/v1/registration-key");
const QString wlansPath = QStringLiteral("/api/v1/wifi/wlans");
const QString wifiPath = QStringLiteral("/api/v1/wifi/connection");

// A unit with a certificate under the test root, as the shipped root stands for.
struct Unit {
    // The server presents a certificate that the default root of repository() vouches for, so a
    // connection fails only in tests that pass another root or another server.
    FakeBackend server{TestCertificates::server(), TestCertificates::serverKey()};
    ManualClock clock;

    ControlUnitLocalRepository repository(QString root = TestCertificates::testCa());
};

// The clock given here must be the one later passed to runOnClock, because the waits between
// attempts are counted on it. With the factor of 2 s the two waits are 4 s and 8 s, which is where
// the 12 s in the tests comes from.
ControlUnitLocalRepository repositoryAt(quint16 port, ManualClock &clock, QString root = TestCertificates::testCa())
{
    return ControlUnitLocalRepository(ControlUnitLocalProvider(ControlUnitLocalSettings{
        .address = QStringLiteral("127.0.0.1:%1").arg(port),
        .rootCertificate = std::move(root),
        .timeout = 3s,
        .retryOptions = exactRetry(clock, 2s),
    }));
}

ControlUnitLocalRepository Unit::repository(QString root)
{
    return repositoryAt(server.port(), clock, std::move(root));
}

// Folds a result into one comparable value: nullopt means success, so a single data column can
// hold both the expected failures and the expected successes.
std::optional<Kind> kindOf(const auto &result)
{
    if (result.isSuccess())
        return std::nullopt;
    return result.failure().kind();
}

} // namespace

// QTest runs the private slots as tests and calls the slot with the same name plus _data first to
// get the rows. Q_OBJECT in a source file is the reason for the .moc include at the end.
class ControlUnitLocalTest : public QObject {
    Q_OBJECT

private slots:
    void registrationKeyReplies_data();
    void registrationKeyReplies();
    void wlansReplies_data();
    void wlansReplies();
    void aUnitOutsideTheShippedRootIsNeverReached();
    void anUnreadableRootFailsEveryAttempt();
    void wifiCommandOutcomes_data();
    void wifiCommandOutcomes();
    void wifiCommandToAnUnreachableUnitFails();
    void wifiCommandToAUnitOutsideTheRootFails();
    void noLogLineCarriesTheKeyOrThePassword();
};

// The requests column separates final answers from retried ones. A 200 of the wrong shape and a
// 403 end the call after one request, while 401, 201, 500 and 503 are asked three times before the
// call gives up.
void ControlUnitLocalTest::registrationKeyReplies_data()
{
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<std::optional<Kind>>("kind");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("popups");

    const auto none = std::optional<Kind>();
    QTest::newRow("200 with the key") << FakeReply::json(200, QJsonObject{{"key", "K-1"}}) << none << "K-1" << 1 << 0;
    // A null or absent key is still a success and reads as an empty text, so callers have to
    // expect an empty key.
    QTest::newRow("200 with a null key") << FakeReply::json(200, QJsonObject{{"key", QJsonValue()}}) << none << "" << 1 << 0;
    QTest::newRow("200 without a key") << FakeReply::json(200, QJsonObject{}) << none << "" << 1 << 0;
    QTest::newRow("200 with a list") << FakeReply::json(200, QJsonArray{1, 2}) << std::optional(Kind::invalidResponse)
                                     << "" << 1 << 0;
    QTest::newRow("200 with a text") << FakeReply::raw(200, "not json") << std::optional(Kind::invalidResponse) << ""
                                     << 1 << 0;
    QTest::newRow("200 cut off") << FakeReply::raw(200, R"({"key": "K-)", "application/json")
                                 << std::optional(Kind::invalidResponse) << "" << 1 << 0;
    // An empty 200 is reported as serverError like the 5xx answers, yet it is not retried: one
    // request, no wait.
    QTest::newRow("200 without a body") << FakeReply::empty(200) << std::optional(Kind::serverError) << "" << 1 << 0;
    QTest::newRow("403") << FakeReply::json(403, QJsonObject{}) << std::optional(Kind::forbiddenAccess) << "" << 1 << 1;
    QTest::newRow("401 is no reason to refresh") << FakeReply::json(401, QJsonObject{})
                                                 << std::optional(Kind::serverError) << "" << 3 << 0;
    QTest::newRow("201") << FakeReply::json(201, QJsonObject{{"key", "K"}}) << std::optional(Kind::serverError) << ""
                         << 3 << 0;
    QTest::newRow("500") << FakeReply::empty(500) << std::optional(Kind::serverError) << "" << 3 << 0;
    QTest::newRow("503") << FakeReply::empty(503) << std::optional(Kind::serverError) << "" << 3 << 0;
}

void ControlUnitLocalTest::registrationKeyReplies()
{
    QFETCH(FakeReply, reply);
    QFETCH(std::optional<Kind>, kind);
    PopupCounter popups;
    Unit unit;
    unit.server.on("GET", keyPath, reply);

    // The temporary repository lives to the end of this full expression and so outlasts the task
    // that runOnClock drives. The run is kept in a variable because result below refers into it.
    const auto run = runOnClock(unit.repository().getRegistrationKey(), unit.clock);
    const auto &result = run.value;
    const auto waited = run.waited();

    QCOMPARE(kindOf(result), kind);
    // The key can be read from a successful result only, so the key column of the failing rows is
    // not compared.
    if (result.isSuccess())
        QTEST(result.value().key, "key");
    QTEST(int(unit.server.requestsTo("GET", keyPath).size()), "requests");
    QTEST(popups.count(), "popups");
    // Waits of 4 s and 8 s before the second and third attempts.
    QCOMPARE(waited >= 12s, unit.server.requests().size() == 3);
}

void ControlUnitLocalTest::wlansReplies_data()
{
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<std::optional<Kind>>("kind");
    QTest::addColumn<QStringList>("wlans");

    QTest::newRow("names") << FakeReply::json(200, QJsonObject{{"wlans", QJsonArray{"home", "barn"}}})
                           << std::optional<Kind>() << QStringList{"home", "barn"};
    // An object without the list gives an empty list, whereas a value of another type under the
    // same name is an invalid response.
    QTest::newRow("no list") << FakeReply::json(200, QJsonObject{}) << std::optional<Kind>() << QStringList{};
    QTest::newRow("a text for the list") << FakeReply::json(200, QJsonObject{{"wlans", "home"}})
                                         << std::optional(Kind::invalidResponse) << QStringList{};
    QTest::newRow("403") << FakeReply::empty(403) << std::optional(Kind::forbiddenAccess) << QStringList{};
}

void ControlUnitLocalTest::wlansReplies()
{
    QFETCH(FakeReply, reply);
    PopupCounter popups;
    Unit unit;
    unit.server.on("GET", wlansPath, reply);

    const auto result = runOnClock(unit.repository().getWlans(), unit.clock).value;

    QTEST(kindOf(result), "kind");
    if (result.isSuccess())
        QTEST(QStringList(result.value().wlans), "wlans");
}

void ControlUnitLocalTest::aUnitOutsideTheShippedRootIsNeverReached()
{
    // The unit's certificate is issued under another root than the one the client trusts.
    FakeBackend stranger(TestCertificates::otherServer(), TestCertificates::otherServerKey());
    // The stranger has a valid answer ready, so a client that accepted its certificate would
    // succeed and the checks below would notice.
    stranger.on("GET", keyPath, FakeReply::json(200, QJsonObject{{"key", "K"}}));
    ManualClock clock;
    LogCapture log({.allZelvaneLines = true});

    const auto run = runOnClock(repositoryAt(stranger.port(), clock).getRegistrationKey(), clock);
    const auto &result = run.value;
    const auto waited = run.waited();

    QCOMPARE(kindOf(result), std::optional(Kind::serverError));
    QVERIFY(stranger.requests().isEmpty());
    // The refused connection counts as an ordinary failed attempt: all three are made, with waits
    // of 4 s and 8 s between them.
    QCOMPARE(waited >= 12s, true);
    QVERIFY(log.contains(QStringLiteral("🔁 [Provider] Retrying getRegistrationKey due to: ")));
    QVERIFY(log.contains(QStringLiteral("❌ [Provider] getRegistrationKey catchError: ")));
}

void ControlUnitLocalTest::anUnreadableRootFailsEveryAttempt()
{
    Unit unit;
    // The server is a good one with a good answer; the unreadable root file is the one thing that
    // can make this call fail. It must not fall back to connecting without that root.
    unit.server.on("GET", keyPath, FakeReply::json(200, QJsonObject{{"key", "K"}}));

    const auto result = runOnClock(unit.repository(QStringLiteral("/no/such/root.pem")).getRegistrationKey(),
                                   unit.clock).value;

    QCOMPARE(kindOf(result), std::optional(Kind::serverError));
    QVERIFY(unit.server.requests().isEmpty());
}

// Attempts are those of the client, not the requests seen by the unit, since a dropped connection
// can make the two differ. The command takes 200, 201 and 204 as done and stops at once on 403;
// 401, 500 and 502 are retried up to the third attempt.
void ControlUnitLocalTest::wifiCommandOutcomes_data()
{
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<std::optional<Kind>>("kind");
    QTest::addColumn<int>("attempts");
    QTest::addColumn<int>("popups");

    const auto none = std::optional<Kind>();
    QTest::newRow("200") << FakeReply::json(200, QJsonObject{{"status", "ok"}}) << none << 1 << 0;
    QTest::newRow("201") << FakeReply::json(201, QJsonObject{}) << none << 1 << 0;
    QTest::newRow("204 without a body") << FakeReply::empty(204) << none << 1 << 0;
    // A connection that closes once the command is sent counts as success and is not retried by
    // the provider.
    QTest::newRow("closed after the command") << FakeReply::dropped() << none << 1 << 0;
    QTest::newRow("403") << FakeReply::empty(403) << std::optional(Kind::forbiddenAccess) << 1 << 1;
    QTest::newRow("401") << FakeReply::empty(401) << std::optional(Kind::serverError) << 3 << 0;
    QTest::newRow("500") << FakeReply::empty(500) << std::optional(Kind::serverError) << 3 << 0;
    QTest::newRow("502") << FakeReply::empty(502) << std::optional(Kind::serverError) << 3 << 0;
}

void ControlUnitLocalTest::wifiCommandOutcomes()
{
    QFETCH(FakeReply, reply);
    PopupCounter popups;
    // The capture has to exist before the call, as the attempts are counted from its lines.
    LogCapture log({.allZelvaneLines = true});
    Unit unit;
    unit.server.on("POST", wifiPath, reply);

    const auto result = runOnClock(unit.repository().connectToWifi("pa55word", "barn"), unit.clock).value;

    QTEST(kindOf(result), "kind");
    QFETCH(int, attempts);
    // Each retry logs one such line and the first attempt logs none, so a 500 leaves two lines and
    // gives 1 + 2 = 3 attempts.
    QCOMPARE(1 + int(log.lines().filter(QStringLiteral("Retrying postWifiConnection")).size()), attempts);
    const auto requests = unit.server.requestsTo("POST", wifiPath);
    // The row is recognised by its tag, so the text here and the one in the data function must
    // change together.
    const bool dropped = QByteArray(QTest::currentDataTag()) == "closed after the command";
    // Qt's network layer itself sends a request again on a connection that closed before
    // any answer, so the unit may see a dropped command more than once.
    if (!dropped)
        QCOMPARE(int(requests.size()), attempts);
    QTEST(popups.count(), "popups");
    // connectToWifi takes the password first and the network name second; comparing the whole
    // object would show the two swapped.
    QCOMPARE(requests.first().json().toObject(), (QJsonObject{{"wlan", "barn"}, {"password", "pa55word"}}));
    QCOMPARE(requests.first().header("Content-Type"), QByteArray("application/json"));
    QCOMPARE(log.contains(QStringLiteral("closed the connection after the whole command was sent")), dropped);
}

void ControlUnitLocalTest::wifiCommandToAnUnreachableUnitFails()
{
    ManualClock clock;
    LogCapture log({.allZelvaneLines = true});

    // Nothing listens on this port, so the command cannot have been sent. This is the counterpart
    // of the dropped row above: a failure before sending must stay a failure and be retried.
    const auto run = runOnClock(repositoryAt(closedPort(), clock).connectToWifi("pw", "barn"), clock);
    const auto &result = run.value;
    const auto waited = run.waited();

    QCOMPARE(kindOf(result), std::optional(Kind::serverError));
    QCOMPARE(waited >= 12s, true);
    QVERIFY(log.contains(QStringLiteral("🔁 [Provider] Retrying postWifiConnection due to: ")));
    QVERIFY(!log.contains(QStringLiteral("closed the connection after the whole command was sent")));
}

void ControlUnitLocalTest::wifiCommandToAUnitOutsideTheRootFails()
{
    FakeBackend stranger(TestCertificates::otherServer(), TestCertificates::otherServerKey());
    // The scripted 200 would turn into a success if the command, which carries a password, were
    // sent to this server.
    stranger.on("POST", wifiPath, FakeReply::empty(200));
    ManualClock clock;

    const auto result = runOnClock(repositoryAt(stranger.port(), clock).connectToWifi("pw", "barn"), clock).value;

    QCOMPARE(kindOf(result), std::optional(Kind::serverError));
    QVERIFY(stranger.requests().isEmpty());
}

void ControlUnitLocalTest::noLogLineCarriesTheKeyOrThePassword()
{
    const QString key = QStringLiteral("REG-KEY-7731");
    // The quote matters: JSON text escapes it with a backslash, so a search for the whole password
    // would miss a logged body. The loop below therefore looks for the part before the quote.
    const QString password = QStringLiteral("s3cr\"et pass");
    LogCapture log({.allZelvaneLines = true});
    Unit unit;
    unit.server.on("GET", keyPath, FakeReply::json(200, QJsonObject{{"key", key}}));
    // A unit that echoes what it got, in fields and in free text, and fails so that every
    // log line of the retries runs too.
    unit.server.on("POST", wifiPath, [password, key](const RecordedRequest &request) {
        return FakeReply::json(500, QJsonObject{{"echo", request.json()},
                                                 {"message", "could not join with " + password},
                                                 {"registration_key", key}});
    });

    // The key read succeeds and the command fails, so the log holds lines of both paths before it
    // is searched.
    const auto keyResult = runOnClock(unit.repository().getRegistrationKey(), unit.clock).value;
    const auto wifiResult = runOnClock(unit.repository().connectToWifi(password, "barn"), unit.clock).value;

    QVERIFY(keyResult.isSuccess());
    QVERIFY(wifiResult.isFailure());
    // These two checks prove that the response and the command were logged at all; with an empty
    // log the loop below would pass without testing anything.
    QVERIFY(log.contains(QStringLiteral("📶 [Provider] Response data: ")));
    QVERIFY(log.contains(QStringLiteral("connectToWifi(wlan=barn)")));
    for (const QString &line : log.lines()) {
        QVERIFY2(!line.contains(key), qPrintable(line));
        QVERIFY2(!line.contains(QStringLiteral("s3cr")), qPrintable(line));
    }
}

ZELVANE_TEST_MAIN(ControlUnitLocalTest)

} // namespace control_unit_local_test

#include "control_unit_local_test.moc"
