/*
 * Runs the demo backend through DemoFixture and checks the rules its clients depend on: sign-in
 * codes and tokens, error statuses, stored pictures, restarts, unusable data files, the request
 * log and the seeded data. Most tests build their own fixture, start it, talk to it over call()
 * and judge the status and JSON that come back. Time is moved with advance() or setNow() instead
 * of waiting, and a second start() on the same fixture stands for a restart on the same data. Two
 * tests leave the fixture aside: one runs the backend program as a process, the other calls the
 * readings functions directly.
 */
#include "demo_fixture.h"

#include "demo_readings.h"
#include "demo_store.h"
#include "test_main.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>

namespace demo_backend_rules_test {

using namespace std::chrono_literals;

namespace {

const QString mePath = QStringLiteral("/auth/api/v1/me");
const QString refreshPath = QStringLiteral("/auth/api/v1/users/refresh");
const QString loginPath = QStringLiteral("/auth/api/v1/users/login");

// Refresh tokens travel in a header built here, while access tokens go through the token argument
// of call(). The refresh calls therefore leave that argument empty and pass this value as
// Authorization.
QByteArray bearer(const QString &token)
{
    return "Bearer " + token.toUtf8();
}

// Gives an empty string when the body is no JSON object or has no textual detail, so a non-empty
// result shows that the reply has the error form.
QString detailOf(const DemoFixture::Reply &reply)
{
    return reply.json.toObject().value(QStringLiteral("detail")).toString();
}

// The boundary named here must stay the same as the one rulesTestForm() writes between the parts,
// or the server finds no parts in the body.
const QList<std::pair<QByteArray, QByteArray>> rulesTestFormHeaders{
    {"Content-Type", "multipart/form-data; boundary=rules-test-boundary"}};

// A multipart/form-data body of the given parts (name, value), under rulesTestFormHeaders.
QByteArray rulesTestForm(const QList<std::pair<QByteArray, QByteArray>> &parts)
{
    // Names and values are put in as they are, without escaping, so a value must not contain the
    // boundary line. Binary values such as picture bytes are fine, since nothing is converted to
    // text.
    QByteArray body;
    for (const auto &[name, value] : parts)
        body += "--rules-test-boundary\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
    // The closing delimiter carries two more hyphens than the ones between parts; with an empty
    // list the body is this line alone.
    return body + "--rules-test-boundary--\r\n";
}

// A file that cannot be opened reads as empty, the same as an empty file. Where the difference
// matters, the caller has to ask for the file's existence as well.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table for the
// slot of the same name. The names and types in QFETCH must match the columns added there. A
// failed QCOMPARE or QVERIFY returns from the slot at once, so later steps can build on earlier
// ones.
class DemoBackendRulesTest : public QObject {
    Q_OBJECT

private slots:
    // An access token opens the calls until it expires; then only the refresh road helps,
    // and a refresh token buys exactly one new pair.
    void accessExpiresAndRefreshIsSingleUse()
    {
        DemoFixture f;
        // Access tokens live 60 seconds in this run, so the advance by 61 seconds below puts the
        // token just past its end.
        f.start(false, 1, 60s);
        const auto [access, refresh] = f.signIn();
        QVERIFY(!access.isEmpty() && !refresh.isEmpty());
        QCOMPARE(f.call("GET", mePath, {}, access).status, 200);

        f.advance(61s);
        QCOMPARE(f.call("GET", mePath, {}, access).status, 401);

        // The refresh happens after the access token has expired, which shows that the refresh
        // token outlives it and needs no valid access token beside it.
        const auto renewed = f.call("POST", refreshPath, {}, {}, {{"Authorization", bearer(refresh)}});
        QCOMPARE(renewed.status, 201);
        const QString newAccess = renewed.json.toObject().value("access_token").toString();
        const QString newRefresh = renewed.json.toObject().value("refresh_token").toString();
        // Both halves of the pair must be new: a backend that renewed the access token but
        // returned the same refresh token would fail here.
        QVERIFY(!newAccess.isEmpty() && newAccess != access && !newRefresh.isEmpty() && newRefresh != refresh);
        QCOMPARE(f.call("GET", mePath, {}, newAccess).status, 200);

        // The spent token buys nothing, not even after the new pair was used.
        QCOMPARE(f.call("POST", refreshPath, {}, {}, {{"Authorization", bearer(refresh)}}).status, 401);
        // This also shows that trying the spent token again did not revoke the pair that replaced
        // it.
        QCOMPARE(f.call("POST", refreshPath, {}, {}, {{"Authorization", bearer(newRefresh)}}).status, 201);
        // A refresh token does not open the calls, an access token does not refresh.
        QCOMPARE(f.call("GET", mePath, {}, newRefresh).status, 401);
        QCOMPARE(f.call("POST", refreshPath, {}, {}, {{"Authorization", bearer(newAccess)}}).status, 401);
    }

    // What the app tells apart by status: 401 for a missing or wrong credential, 400 (with
    // the backend's error form) for a body it cannot use, 404 for an unknown address.
    void statusesTheAppTellsApart_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<int>("status");
        // Names the key expected in the reply's errors object; an empty string means the row
        // checks only the status and the detail text.
        QTest::addColumn<QString>("errorField");
        QTest::newRow("no token") << QByteArray("GET") << mePath << QByteArray() << false << 401 << "";
        QTest::newRow("unknown path") << QByteArray("GET") << "/farm/api/v1/nothing-here" << QByteArray() << true << 404 << "";
        QTest::newRow("unknown record") << QByteArray("GET") << "/farm/api/v1/growing-areas/missing" << QByteArray() << true
                                        << 404 << "";
        // The path exists but has no DELETE, which is told apart from an unknown path: 405 here,
        // 404 in the rows above.
        QTest::newRow("known path, other method") << QByteArray("DELETE") << mePath << QByteArray() << true << 405 << "";
        QTest::newRow("body not JSON") << QByteArray("PUT") << mePath << QByteArray("name=Alex") << true << 400 << "";
        QTest::newRow("body not an object") << QByteArray("PUT") << mePath << QByteArray("[1]") << true << 400 << "";
        // The body is a valid object with a phone but no name, so the complaint must be filed
        // under name and not under the field that was sent.
        QTest::newRow("field missing") << QByteArray("PUT") << mePath << QByteArray(R"({"phone":"1"})") << true << 400
                                       << "name";
        QTest::newRow("field of another type") << QByteArray("PUT") << mePath << QByteArray(R"({"name":5})") << true << 400
                                               << "name";
        // Asking for a code needs no sign-in, so this row runs without a token and still gets 400
        // instead of 401.
        QTest::newRow("not an e-mail address") << QByteArray("POST") << "/auth/api/v1/otp/login"
                                               << QByteArray(R"({"email":"nobody","name":"","phone":""})") << false << 400
                                               << "email";
        // Codes are four characters long, as codesCountOnceAndExpire() checks, so the three
        // characters of "00x" can never match one by chance.
        QTest::newRow("wrong code") << QByteArray("POST") << loginPath
                                    << QByteArray(R"({"email":"grower@farm.test","otp":"00x"})") << false << 401 << "";
    }
    void statusesTheAppTellsApart()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(bool, signedIn);
        QFETCH(int, status);
        QFETCH(QString, errorField);
        DemoFixture f;
        f.start();
        // Rows that are not signed in pass an empty token. The sign-in itself must come after
        // start(), since it makes requests to the running backend.
        const QString token = signedIn ? f.signIn().first : QString();
        const auto reply = f.call(method, path, body, token);
        QCOMPARE(reply.status, status);
        // Every row expects an error, so every row must carry a detail text, the 404 and 405 ones
        // included. The raw body is printed when it is missing.
        QVERIFY2(!detailOf(reply).isEmpty(), reply.body.constData());
        if (!errorField.isEmpty())
            QVERIFY2(reply.json.toObject().value("errors").toObject().contains(errorField), reply.body.constData());
    }

    // A code counts once, only the newest code of an address counts, and an old one expires.
    void codesCountOnceAndExpire()
    {
        DemoFixture f;
        f.start();
        const QByteArray request = R"({"email":"grower@farm.test","name":"","phone":""})";
        const auto login = [&](const QString &code) {
            // The address is sent with other capitals and a trailing space than the one the code
            // was requested for, so each 201 below also shows that the backend matches addresses
            // regardless of both.
            return f.call("POST", loginPath, R"({"email":"Grower@Farm.test ","otp":")" + code.toUtf8() + R"("})").status;
        };
        QCOMPARE(f.call("POST", QStringLiteral("/auth/api/v1/otp/login"), request).status, 201);
        const QString first = f.codeFor("grower@farm.test");
        QCOMPARE(first.size(), 4);
        QCOMPARE(f.call("POST", QStringLiteral("/auth/api/v1/otp/login"), request).status, 201);
        const QString second = f.codeFor("grower@farm.test");
        // Two four-character codes can turn out equal. Then the first is also the newest, and
        // trying it would succeed and spend it, so the check is skipped.
        if (first != second)
            QCOMPARE(login(first), 401); // retired by the newer code
        QCOMPARE(login(second), 201);
        QCOMPARE(login(second), 401); // spent

        QCOMPARE(f.call("POST", QStringLiteral("/auth/api/v1/otp/login"), request).status, 201);
        // Eleven minutes are past the life of a code. No newer code has been requested and this
        // one was never used, so only its age can explain the 401.
        f.advance(11min);
        QCOMPARE(login(f.codeFor("grower@farm.test")), 401);
    }

    // What was changed is there after a restart, and the tokens handed out stay valid.
    void stateSurvivesARestart()
    {
        DemoFixture f;
        f.start();
        // True only when this start filled the store itself. Together with the opposite check
        // after the second start it shows that the existing data was picked up and not seeded
        // again.
        QVERIFY(f.backend().wasSeeded());
        const auto [access, refresh] = f.signIn();
        QCOMPARE(f.call("PUT", mePath, R"({"name":"Alex Renamed","phone":"+1 555 0199"})", access).status, 200);

        f.start();
        QVERIFY(!f.backend().wasSeeded());
        // The access token comes from the first run, so a 200 means the second run still
        // recognises it.
        const auto me = f.call("GET", mePath, {}, access);
        QCOMPARE(me.status, 200);
        QCOMPARE(me.json.toObject().value("me").toObject().value("name").toString(), QString("Alex Renamed"));
        // The roles were not touched by the PUT; finding both shows that the rename did not cost
        // the user the other records.
        QCOMPARE(me.json.toObject().value("roles").toArray().size(), 2);
        QCOMPARE(f.call("POST", refreshPath, {}, {}, {{"Authorization", bearer(refresh)}}).status, 201);
    }

    // Pictures stored by one run load in the next, which listens on another port: an uploaded
    // avatar, a task's uploaded photo, and a seeded photo the app sent back by its address.
    void picturesLoadAfterARestartOnAnotherPort()
    {
        DemoFixture f;
        f.start();
        const QString access = f.signIn().first;
        const QByteArray png = QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwAD"
                                                      "hgGAWjR9awAAAABJRU5ErkJggg==");
        QCOMPARE(f.call("PUT", mePath + "/avatar", rulesTestForm({{"file", png}}), access, rulesTestFormHeaders).status, 200);

        // Indexing a missing key or a value of the wrong type gives an undefined JSON value, and
        // toString() turns that into an empty string. A wrong reply therefore surfaces in a later
        // check and not as a crash here.
        const QString company = f.call("GET", mePath, {}, access)
                                    .json["roles"][0]["company"]["id"].toString();
        QString tasksPath;
        QString taskId;
        QString seededPhoto;
        for (const QJsonValue &area : f.call("GET", "/farm/api/v1/companies/" + company + "/growing-areas", {}, access)
                                         .json["growing_areas"].toArray()) {
            const QString path = "/farm/api/v1/growing-areas/" + area["id"].toString() + "/tasks";
            for (const QJsonValue &task : f.call("GET", path, {}, access).json["tasks"].toArray()) {
                // Keeps the first task that has a picture. The loops run on to the end, but once
                // seededPhoto is set this condition stays false and the three values still belong
                // together.
                if (seededPhoto.isEmpty() && !task["images"].toArray().isEmpty()) {
                    tasksPath = path;
                    taskId = task["id"].toString();
                    seededPhoto = task["images"][0]["original_url"].toString();
                }
            }
        }
        // Also fails when no task had a picture, because seededPhoto is then empty.
        QVERIFY2(seededPhoto.startsWith(f.backend().baseUrl() + "/media/"), qPrintable(seededPhoto));
        // The seeded picture is sent back as the address the backend gave out, port included, next
        // to a new upload. The two pictures in the reply are the kept one and the new one.
        const auto kept = f.call("POST", "/farm/api/v1/tasks/" + taskId + "/images",
                                 rulesTestForm({{"image_urls", seededPhoto.toUtf8()}, {"new_images", png}}), access,
                                 rulesTestFormHeaders);
        QCOMPARE(kept.status, 200);
        QCOMPARE(kept.json["images"].toArray().size(), 2);

        // The port is read before stop(), while there is still a running backend to ask.
        const quint16 firstPort = f.backend().port();
        f.stop();
        // It must stay in scope until the end of the test: the port is held only as long as this
        // object lives.
        QTcpServer firstPortTaken; // so the next run cannot listen where the first did
        QVERIFY(firstPortTaken.listen(QHostAddress::LocalHost, firstPort));
        f.start();
        const QString base = f.backend().baseUrl();
        QStringList addresses{f.call("GET", mePath, {}, access).json["me"]["avatar_url"].toString()};
        for (const QJsonValue &task : f.call("GET", tasksPath, {}, access).json["tasks"].toArray()) {
            if (task["id"] == taskId) {
                for (const QJsonValue &image : task["images"].toArray())
                    addresses << image["original_url"].toString() << image["thumbnail_url"].toString();
            }
        }
        // One avatar plus two pictures with an original and a thumbnail each: 1 + 2 * 2 = 5. A
        // smaller number would mean that the task or one of its pictures was lost, and the loop
        // below would check too little.
        QCOMPARE(addresses.size(), 5);
        for (const QString &address : addresses) {
            // Addresses must be built from the current run's base. One stored with the first run's
            // port would fail here, before it is even fetched.
            QVERIFY2(address.startsWith(base + "/media/"), qPrintable(address));
            // call() takes a path, so the base is cut off. No token is passed: the pictures load
            // without signing in.
            QCOMPARE(f.call("GET", address.mid(base.size())).status, 200);
        }
    }

    // A data file the backend cannot use stops it with a message that says so, and nothing
    // on disk changes; a fresh seed comes only when asked for.
    void unusableDataFile_data()
    {
        QTest::addColumn<QByteArray>("contents"); // empty: the data file is deleted
        QTest::addColumn<QString>("message");
        // The text comes to 7400 bytes, well beyond the 100 bytes of an SQLite header, so the file
        // is refused for its contents and not for being too short.
        QTest::newRow("not a database") << QByteArray("this is not SQLite at all, just text\n").repeated(200)
                                        << "is not a demo backend data file";
        QTest::newRow("data file gone") << QByteArray() << "went missing";
    }
    void unusableDataFile()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, message);
        DemoFixture f;
        f.start();
        // The path is asked for while the backend runs, and the file is changed only after stop(),
        // so that no running backend works on it at the same time.
        const QString file = f.backend().dataFilePath();
        f.stop();
        if (contents.isEmpty())
            QVERIFY(QFile::remove(file));
        else {
            // Declared inside this block so that its destructor flushes and closes the file before
            // the backend is started on it.
            QFile garbage(file);
            QVERIFY(garbage.open(QIODevice::WriteOnly | QIODevice::Truncate));
            garbage.write(contents);
        }

        try {
            f.start();
            // Reached only when start() did not throw. Only DemoStoreError is caught, so an
            // exception of another kind does not pass for the expected refusal.
            QFAIL("the backend started on an unusable data directory");
        } catch (const DemoStoreError &error) {
            QVERIFY2(QString::fromUtf8(error.what()).contains(message), error.what());
            // The message must also name the option that asks for a fresh seed, so the user learns
            // the way out.
            QVERIFY2(QString::fromUtf8(error.what()).contains("--reset"), error.what());
        }
        // For the deleted file this shows that the refused start did not quietly create a new one.
        QCOMPARE(QFile::exists(file), !contents.isEmpty());
        // Garbage must be left byte for byte as it was. For the deleted file both sides are empty,
        // because fileBytes() gives nothing for a missing file.
        QCOMPARE(fileBytes(file), contents);

        // The first argument asks for the fresh seed. The same directory that was refused a moment
        // ago must now work, down to signing in.
        f.start(true);
        QVERIFY(f.backend().wasSeeded());
        QCOMPARE(f.call("GET", mePath, {}, f.signIn().first).status, 200);
    }

    // The program itself reports the problem and exits with a failure.
    void programRefusesAnUnusableDataFile()
    {
        QTemporaryDir dir;
        QFile garbage(dir.filePath("demo.sqlite"));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray("not a database").repeated(100));
        // Writes are buffered, so the file has to be closed before the other process reads it; the
        // object itself lives until the end of the test.
        garbage.close();
        QProcess program;
        program.start(QStringLiteral(ZELVANE_DEMO_BACKEND), {"--data-dir", dir.path()});
        // A program that accepted the file would go on serving and never exit, which shows up here
        // as a failure after 20 seconds.
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitCode(), 1);
        QVERIFY2(program.readAllStandardError().contains("is not a demo backend data file"), "no message on stderr");
    }

    // The request log has one line per request and shows neither codes nor tokens, also when
    // they travel in the query.
    void requestLogHoldsNoSecrets()
    {
        DemoFixture f;
        f.start();
        const auto [access, refresh] = f.signIn();
        f.call("POST", QStringLiteral("/auth/api/v1/codes/otp"), R"({"email":"new@farm.test","name":"","phone":""})", access);
        const QString changeCode = f.codeFor("new@farm.test");
        // The code travels in the query string, the one place where a log of plain request
        // addresses would show it.
        QCOMPARE(f.call("PUT", QStringLiteral("/auth/api/v1/me/email?change_email_code=") + changeCode,
                        R"({"email":"new@farm.test"})", access)
                     .status,
                 204);
        f.call("POST", refreshPath, {}, {}, {{"Authorization", bearer(refresh)}});
        // Three of the five lines come from the calls above, to codes/otp, me/email and refresh;
        // signIn() accounts for the other two. A change in the number of requests signIn() makes
        // changes this number.
        QCOMPARE(f.logLines().size(), 5);
        const QString log = f.logLines().join(u'\n');
        for (const QString &secret : {access, refresh, changeCode, f.codeFor("grower@farm.test")})
            QVERIFY2(!log.contains(secret), qPrintable(log));
        // The name of the parameter stays readable and only its value becomes an asterisk,
        // followed by the status.
        QVERIFY2(log.contains("/auth/api/v1/me/email?change_email_code=* 204"), qPrintable(log));
    }

    // Readings follow the clock of the growing area, warm by day and cool by night, and the
    // same seed gives the same history.
    void readingsAreMadeUpFromTheClockAndTheSeed()
    {
        const QDateTime night(QDate(2025, 6, 1), QTime(2, 0), Qt::UTC); // 03:00 at +01:00
        const QDateTime day(QDate(2025, 6, 1), QTime(13, 0), Qt::UTC);  // 14:00 at +01:00
        const QString temperature = QStringLiteral("air_temperature");
        // The last argument is the area's offset in seconds, here one hour. The margin of 4 asks
        // for a clear gap between day and night, so a small random difference would not pass.
        QVERIFY(demo_readings::value(1, "s", temperature, day, 3600) > demo_readings::value(1, "s", temperature, night, 3600) + 4);
        // QCOMPARE allows a tiny relative tolerance for doubles, but against 0.0 that leaves none:
        // the night value must be exactly zero.
        QCOMPARE(demo_readings::value(1, "s", "illuminance", night, 3600), 0.0);
        QVERIFY(demo_readings::value(1, "s", "illuminance", day, 3600) > 10000);
        QCOMPARE(demo_readings::value(7, "s", temperature, day, 3600), demo_readings::value(7, "s", temperature, day, 3600));
        // Counts at how many of six instants, ten minutes apart, seeds 1 and 2 disagree. Two seeds
        // may give the same value now and then, so four differences are enough.
        int differing = 0;
        for (int minute = 0; minute < 60; minute += 10)
            differing += demo_readings::value(1, "s", temperature, day.addSecs(minute * 60), 3600)
                != demo_readings::value(2, "s", temperature, day.addSecs(minute * 60), 3600);
        QVERIFY(differing > 3);
    }

    // The seed lays its days out in the areas' own clock, whatever the instant and the offset:
    // a task due "today" ends on the area's day, which differs from the UTC day late in the
    // evening west of UTC and just after midnight east of it.
    void seededDaysFollowTheAreasClock_data()
    {
        QTest::addColumn<QDateTime>("instant");
        QTest::addColumn<int>("offsetSeconds");
        QTest::addColumn<QString>("offsetText");
        QTest::addColumn<QString>("todaysEnd"); // 23:59:59 of the area's day, in UTC
        // 04:30 UTC on 7 January is 23:30 on 6 January at -05:00. That day ends at 23:59:59 local
        // time, which is 04:59:59 UTC on the 7th.
        QTest::newRow("west, the UTC day already the next")
            << QDateTime(QDate(2027, 1, 7), QTime(4, 30), Qt::UTC) << -5 * 3600 << "-05:00" << "2027-01-07T04:59:59";
        // 23:30 UTC on 5 January is already 00:30 on the 6th at +01:00, so today ends at 22:59:59
        // UTC on the 6th, almost a full day later.
        QTest::newRow("east, the UTC day still the one before")
            << QDateTime(QDate(2027, 1, 5), QTime(23, 30), Qt::UTC) << 3600 << "+01:00" << "2027-01-06T22:59:59";
        // The local time is 23:30 on 31 December 2026, a Thursday in ISO week 53, so neither the
        // year nor the week may roll over early.
        QTest::newRow("new year's eve in week 53")
            << QDateTime(QDate(2026, 12, 31), QTime(22, 30), Qt::UTC) << 3600 << "+01:00" << "2026-12-31T22:59:59";
    }

    void seededDaysFollowTheAreasClock()
    {
        QFETCH(QDateTime, instant);
        QFETCH(int, offsetSeconds);
        QFETCH(QString, offsetText);
        QFETCH(QString, todaysEnd);
        DemoFixture f;
        // The offset and the clock must be set before start(), because the first start writes the
        // seed and lays out its days from them.
        f.areaOffsetSeconds = offsetSeconds;
        f.setNow(instant);
        f.start();
        const QString token = f.signIn().first;
        const auto me = f.call("GET", mePath, {}, token).json.toObject();
        QJsonArray areas;
        for (const QJsonValue &role : me.value("roles").toArray()) {
            const QString company = role.toObject().value("company").toObject().value("id").toString();
            for (const QJsonValue &area : f.call("GET", "/farm/api/v1/companies/" + company + "/growing-areas", {}, token).json.toObject().value("growing_areas").toArray())
                areas.append(area);
        }
        // With no areas the loop below would not run and the offset would go unchecked.
        QVERIFY(!areas.isEmpty());
        QByteArray tasks;
        for (const QJsonValue &area : areas) {
            const QString id = area.toObject().value("id").toString();
            const QJsonObject full = f.call("GET", "/farm/api/v1/growing-areas/" + id, {}, token).json.toObject();
            QCOMPARE(full.value("tz_offset").toString(), offsetText);
            // The raw replies of all areas are joined and searched as text, so one task in any
            // area that ends at the expected instant is enough. The expected text stops at the
            // seconds, which leaves open what follows them in the timestamp.
            tasks += f.call("GET", "/farm/api/v1/growing-areas/" + id + "/tasks", {}, token).body;
        }
        QVERIFY2(tasks.contains(todaysEnd.toLatin1()), "no task is due at the end of the area's day");
    }

    // Two stores seeded with the same number hold the same records.
    void theSeedGivesTheSameData()
    {
        DemoFixture first;
        // The second argument is the seed number and must be the same for both fixtures; each has
        // its own store.
        first.start(false, 5);
        DemoFixture second;
        second.start(false, 5);
        const auto areasOf = [](DemoFixture &f) {
            const QString token = f.signIn().first;
            const auto me = f.call("GET", mePath, {}, token).json.toObject();
            const QString company = me.value("roles").toArray().first().toObject().value("company").toObject().value("id").toString();
            // The raw body is returned, not the parsed JSON, so the comparison covers the ids, the
            // order of the areas and every other field.
            return f.call("GET", "/farm/api/v1/companies/" + company + "/growing-areas", {}, token).body;
        };
        const QByteArray areas = areasOf(first);
        // Two equal error replies would also compare as the same, so the first must be shown to
        // hold seeded areas.
        QVERIFY(areas.contains("North Greenhouse"));
        QCOMPARE(areasOf(second), areas);
    }
};

ZELVANE_TEST_MAIN(DemoBackendRulesTest)

} // namespace demo_backend_rules_test

#include "demo_backend_rules_test.moc"
