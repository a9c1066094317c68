/*
 * Orders failures from the demo backend through its fault control and checks that the ordered
 * requests, and no others, are hit. A test switches the control on in the fixture before start(),
 * reads the run's secret from the file the backend writes, and posts an order as JSON. It then
 * makes ordinary requests and looks at the replies, the stored name, the list of orders and the
 * log. The user's name serves as the probe throughout: a PUT that was really handled changes it.
 */
#include "demo_faults.h"
#include "demo_fixture.h"
#include "test_main.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace demo_faults_test {

using namespace std::chrono_literals;

namespace {

const QString mePath = QStringLiteral("/auth/api/v1/me");

// Read from disk at each call, so it belongs to the run that is current. A missing or unreadable
// file gives an empty secret.
QByteArray secretOf(DemoBackend &backend)
{
    QFile file(backend.faultControlSecretPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

// Reads the name with a GET, which the orders in these tests leave alone because they are all for
// PUT. It needs a token that is still valid, otherwise the result is empty.
QString nameOf(DemoFixture &f, const QString &token)
{
    return f.call("GET", mePath, {}, token).json.toObject().value(QStringLiteral("me")).toObject().value(QStringLiteral("name")).toString();
}

// Only builds the body; the caller sends it with PUT to mePath.
QByteArray rename(const QString &name)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("name"), name}}).toJson(QJsonDocument::Compact);
}

} // namespace

// The fault orders a test gives the demo backend: only with the control enabled and the run's
// secret, only well-formed ones, and each for its count of requests.
class DemoFaultsTest : public QObject {
    Q_OBJECT

    DemoFixture::Reply order(DemoFixture &f, const QByteArray &body, const QByteArray &secret)
    {
        // No access token goes along: the control asks for its secret header instead of a
        // signed-in user.
        return f.call("POST", DemoFaults::controlPath, body, {}, {{DemoFaults::secretHeader, secret}});
    }

    QJsonArray orders(DemoFixture &f)
    {
        // The same address that takes orders by POST lists them by GET. A reply without a list
        // also comes out as an empty array, so the tests check the size before or instead of
        // trusting a single entry.
        return f.call("GET", DemoFaults::controlPath, {}, {}, {{DemoFaults::secretHeader, secretOf(f.backend())}})
            .json.toObject()
            .value(QStringLiteral("orders"))
            .toArray();
    }

private slots:
    // Without the control the address is unknown and no secret is written; with it, an order
    // without the secret, or with another, is refused and changes nothing.
    void theControlNeedsItsFlagAndTheSecret()
    {
        // The count is left out, and the log line checked below shows that this means one request.
        const QByteArray anOrder = R"({"method":"PUT","path":"/auth/api/v1/me","fault":"status","status":500})";
        {
            // This fixture leaves the control as it is by default. The inner block ends its run
            // before the second fixture starts.
            DemoFixture f;
            f.start();
            QCOMPARE(order(f, anOrder, "anything").status, 404);
            QVERIFY(!QFile::exists(f.backend().faultControlSecretPath()));
        }
        DemoFixture f;
        // Has to be set before start(), which is when the secret is written and the address
        // becomes known.
        f.faultControl = true;
        f.start();
        const QString secretPath = f.backend().faultControlSecretPath();
        // Qt also reports the current user's rights through the ReadUser and WriteUser flags,
        // which are masked out here. What is left must be read and write for the owner and nothing
        // more, so a single group or other flag fails the test.
        QCOMPARE(QFile::permissions(secretPath) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const QByteArray secret = secretOf(f.backend());
        QCOMPARE(secret.size(), 64);
        QCOMPARE(f.call("POST", DemoFaults::controlPath, anOrder).status, 403);
        // The length stays 64 and the first 63 characters are right, so a check of the length or
        // of the beginning alone would let this through.
        QCOMPARE(order(f, anOrder, secret.left(63) + "x").status, 403);
        QVERIFY(orders(f).isEmpty());
        QCOMPARE(order(f, anOrder, secret).status, 201);
        QCOMPARE(orders(f).size(), 1);
        // The log tells of the order and of the refusals, never the secret.
        const QString log = f.logLines().join(u'\n');
        QVERIFY2(log.contains(QStringLiteral("refused (no or wrong secret)")), qPrintable(log));
        // The order is number 1 although two were refused before it: refused ones take no number.
        QVERIFY2(log.contains(QStringLiteral("fault order #1: answer 500 for the next 1 PUT /auth/api/v1/me")), qPrintable(log));
        QVERIFY2(!log.contains(QString::fromLatin1(secret)), qPrintable(log));

        // The secret lasts only as long as the run; stopping the backend removes its file.
        f.stop();
        QVERIFY(!QFile::exists(secretPath));
    }

    void anOrderOutsideItsFormIsRefused_data()
    {
        // Each row breaks a single rule, and the second column names the field that the refusal
        // must point to.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("field");
        QTest::newRow("a status that is no failure") << QByteArray(R"({"method":"PUT","path":"/a","fault":"status","status":200})") << "status";
        QTest::newRow("a status past 599") << QByteArray(R"({"method":"PUT","path":"/a","fault":"status","status":600})") << "status";
        QTest::newRow("no status") << QByteArray(R"({"method":"PUT","path":"/a","fault":"status"})") << "status";
        QTest::newRow("an unknown fault") << QByteArray(R"({"method":"PUT","path":"/a","fault":"explode"})") << "fault";
        QTest::newRow("no requests") << QByteArray(R"({"method":"PUT","path":"/a","fault":"drop","count":0})") << "count";
        QTest::newRow("no delay") << QByteArray(R"({"method":"PUT","path":"/a","fault":"delay","delay_ms":0})") << "delay_ms";
        // Ten minutes are 600000 ms, so 600001 is the first value past the limit.
        QTest::newRow("a delay past ten minutes") << QByteArray(R"({"method":"PUT","path":"/a","fault":"delay","delay_ms":600001})")
                                                  << "delay_ms";
        QTest::newRow("a path outside the backend") << QByteArray(R"({"method":"PUT","path":"a","fault":"drop"})") << "path";
        // An order against the control's own address could keep a test from listing its orders, so
        // such a path is refused like a malformed one.
        QTest::newRow("the control itself") << QByteArray(R"({"method":"GET","path":"/demo-control/faults","fault":"drop"})") << "path";
        QTest::newRow("an unknown method") << QByteArray(R"({"method":"BREW","path":"/a","fault":"drop"})") << "method";
    }
    void anOrderOutsideItsFormIsRefused()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, field);
        DemoFixture f;
        f.faultControl = true;
        f.start();
        // The secret is the right one, so the refusal can only come from the body.
        const auto reply = order(f, body, secretOf(f.backend()));
        QCOMPARE(reply.status, 400);
        QVERIFY2(reply.json.toObject().value("errors").toObject().contains(field), reply.body.constData());
        QVERIFY(orders(f).isEmpty());
    }

    // An order answers its status to the next N matching requests, which change nothing, and
    // then runs out; other methods and paths are not touched. Each hit is logged.
    void anOrderRunsOutAfterItsCount()
    {
        DemoFixture f;
        f.faultControl = true;
        f.start();
        const QString token = f.signIn().first;
        const QString before = nameOf(f, token);
        // The method is given in lower case and still matches PUT, and {} in the path stands for
        // the last segment, here me.
        QCOMPARE(order(f, R"({"method":"put","path":"/auth/api/v1/{}","fault":"status","status":503,"count":2})",
                       secretOf(f.backend()))
                     .status,
                 201);
        // Has the same path but another method. It must not use up the order, or the loop below
        // would see only one 503.
        QCOMPARE(f.call("GET", mePath, {}, token).status, 200);
        for (int i = 0; i < 2; ++i) {
            const auto refused = f.call("PUT", mePath, rename(QStringLiteral("Refused")), token);
            QCOMPARE(refused.status, 503);
            QVERIFY(!refused.json.toObject().value(QStringLiteral("detail")).toString().isEmpty());
        }
        // The 503 must come in place of the handler: had either PUT been handled first, the name
        // would now be Refused.
        QCOMPARE(nameOf(f, token), before);
        QCOMPARE(f.call("PUT", mePath, rename(QStringLiteral("Through")), token).status, 200);
        QCOMPARE(nameOf(f, token), QStringLiteral("Through"));

        // A spent order stays in the list with its numbers, 2 hits and 0 left, until the orders
        // are cancelled.
        const QJsonObject left = orders(f).first().toObject();
        QCOMPARE(left.value("hits").toInt(), 2);
        QCOMPARE(left.value("left").toInt(), 0);
        const QString log = f.logLines().join(u'\n');
        QVERIFY2(log.contains(QStringLiteral("fault order #1 hit PUT /auth/api/v1/me (0 left)")), qPrintable(log));
        // The ordered status also appears in the ordinary request line, beside the line about the
        // hit.
        QVERIFY2(log.contains(QStringLiteral("PUT /auth/api/v1/me 503")), qPrintable(log));

        // Cancelled orders are gone.
        QCOMPARE(f.call("DELETE", DemoFaults::controlPath, {}, {}, {{DemoFaults::secretHeader, secretOf(f.backend())}}).status, 204);
        QVERIFY(orders(f).isEmpty());
    }

    // A dropped request reaches no handler; a delayed one is handled at once and answered late.
    // (The HTTP client sends a request that lost its connection again by itself, a few times:
    // the order drops them all.)
    void aDroppedRequestChangesNothingAndADelayedOneIsAnsweredLate()
    {
        DemoFixture f;
        f.faultControl = true;
        f.start();
        const QString token = f.signIn().first;
        const QByteArray secret = secretOf(f.backend());
        QCOMPARE(order(f, R"({"method":"PUT","path":"/auth/api/v1/me","fault":"drop","count":10})", secret).status, 201);
        const QString before = nameOf(f, token);

        // Status 0 means that no HTTP answer arrived at all, as opposed to an error status.
        QCOMPARE(f.call("PUT", mePath, rename(QStringLiteral("Dropped")), token).status, 0);
        QCOMPARE(nameOf(f, token), before);
        // The drop order is for ten requests and may have some left. Without cancelling it the
        // next PUT could be dropped instead of delayed.
        QCOMPARE(f.call("DELETE", DemoFaults::controlPath, {}, {}, {{DemoFaults::secretHeader, secret}}).status, 204);

        QCOMPARE(order(f, R"({"method":"PUT","path":"/auth/api/v1/me","fault":"delay","delay_ms":700})", secret).status, 201);
        QElapsedTimer timer;
        // Started after the order is placed, so that only the delayed request is measured. The
        // check is a lower limit only; a slow machine cannot break it.
        timer.start();
        const auto late = f.call("PUT", mePath, rename(QStringLiteral("Late")), token);
        QCOMPARE(late.status, 200);
        // The reply itself already carries the new name, so the late answer is the handler's own
        // and not a made-up one.
        QCOMPARE(late.json.toObject().value("me").toObject().value("name").toString(), QStringLiteral("Late"));
        QVERIFY2(timer.elapsed() >= 700, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(nameOf(f, token), QStringLiteral("Late"));
    }

    // A request whose access token has expired gets its 401 and leaves the order to the
    // request the app sends again after the refresh.
    void anExpiredTokenLeavesTheOrderToTheRefreshedRequest()
    {
        DemoFixture f;
        f.faultControl = true;
        f.start(false, 1, 60s);
        const QString token = f.signIn().first;
        // Without a count the order is good for one request, so a hit by the expired request would
        // leave nothing for the fresh one.
        QCOMPARE(order(f, R"({"method":"PUT","path":"/auth/api/v1/me","fault":"status","status":500})", secretOf(f.backend()))
                     .status,
                 201);
        f.advance(61s);
        QCOMPARE(f.call("PUT", mePath, rename(QStringLiteral("Expired")), token).status, 401);
        // The token is checked before the order is applied: the 401 above has not used it up.
        QCOMPARE(orders(f).first().toObject().value("left").toInt(), 1);
        // A new sign-in takes the place of the refresh here; what matters is a valid token for the
        // same request.
        const QString fresh = f.signIn().first;
        // The 500 is the ordered status, which shows that the order waited for the first request
        // with a valid token.
        QCOMPARE(f.call("PUT", mePath, rename(QStringLiteral("Fresh")), fresh).status, 500);
    }
};

ZELVANE_TEST_MAIN(DemoFaultsTest)

} // namespace demo_faults_test

#include "demo_faults_test.moc"
