#pragma once

#include "async_test.h"
#include "backend_fixture.h"
#include "fake_backend.h"
#include "reply_table.h"
#include "temp_app_dir.h"

#include "common/data/result.h"
#include "platform/async/manual_clock.h"
#include "platform/async/retry.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QTest>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>

class HttpClient;

// What every farm-resource test stands on: a fake backend that the backend address points
// at, a fresh ApiClient (its shared client carries the requests, as in the application),
// a manual clock for the retry waits and a temporary application directory, where the
// snapshot database lives.
class FarmFixture {
public:
    FarmFixture();
    ~FarmFixture();

    HttpClient &client() const;
    // The default numbers on the manual clock, with the random factor at its middle, so
    // the waits are exactly 8 s and 16 s.
    RetryOptions retryOptions();

    TempAppDir appDir;
    FakeBackend backend;
    ManualClock clock;
};

// The columns of an operation's status table: the operation, the scripted status (0 drops
// the connection) and body, the expected outcome (see matchesOutcome) and the number of
// requests sent.
inline void addStatusColumns()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("requests");
}

// Runs the current row of a status table: the operation's route answers as scripted, the
// operation (run(operation) starts it) runs to its end through any retry waits, and its
// outcome and the requests it sent are compared.
template<typename RouteOf, typename Run>
void checkStatusTableRow(FarmFixture &farm, RouteOf routeOf, Run run)
{
    QFETCH(QString, operation);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    QFETCH(int, requests);
    const ReplyRow row{.route = routeOf(operation), .answers = {scripted(status, body)}, .expected = expected,
                       .requests = requests};
    checkReplyRow(farm.backend, row, [&] { return runOnClock(run(operation), farm.clock).value; });
}
