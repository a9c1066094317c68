#pragma once

#include "async_test.h"
#include "backend_fixture.h"
#include "scada_test_support.h"

#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QTest>

#include <chrono>
#include <functional>

// One fake backend with ApiClient signed in (the refresh address unscripted, so a refresh
// fails), a counting no-access pop-up and a manual clock for the retry waits.
struct BackendCase {
    BackendCase() { fixture.signIn(secret("access"), secret("refresh")); }

    BackendFixture fixture;
    ManualClock clock;
    PopupCounter popups;
    std::chrono::milliseconds waited{0};

    HttpClient &client() const { return fixture.api().httpClient(); }
    // The retry options of a provider with this delay factor, waiting on the manual clock.
    RetryOptions retry(std::chrono::milliseconds delayFactor) { return exactRetry(clock, delayFactor); }

    template<typename T>
    T run(QCoro::Task<T> task)
    {
        auto run = runOnClock(std::move(task), clock);
        waited = run.waited();
        return std::move(run.value);
    }
};

// One operation of a repository: where its request goes and how a test calls it.
struct Operation {
    QByteArray method;
    QString path;
    QList<std::pair<QString, QString>> query;
    std::function<QString(BackendCase &)> call;
};

using Operations = QMap<QString, Operation>;

// A JSON value from its text (objects, lists and plain values alike).
QJsonValue json(const char *text);
FakeReply reply(int status, const char *body);

// The columns of a reply table: operation, answers, expected outcome, requests sent,
// pop-ups shown, seconds waited between attempts.
void addReplyColumns();
void addReplyRow(const char *operation, const char *tag, QList<FakeReply> answers, const char *expected,
                 int requests = 1, int popups = 0, int waitSeconds = 0);
// Runs the current row against the operations (see the reply table's checkReplyRow), then
// the pop-ups and the waits; and that no token refresh was tried unless refreshes is true.
void checkReplyRow(const Operations &operations, bool refreshes = false);

inline const QString refreshPath = QStringLiteral("/auth/api/v1/users/refresh");
