#pragma once

#include "fake_backend.h"

#include "common/data/result.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

// The reply tables of the repository tests: each row scripts the backend's answers to one
// operation and names the outcome the operation must come to, in one line.

// "Success", "Success <detail>", or the failure's kind followed by its message when it has one.
template<typename T, typename F, typename Detail>
QString outcome(const Result<T, F> &result, Detail detail)
{
    if (result.isFailure()) {
        const QString message = result.failure().message();
        return message.isEmpty() ? result.failure().kindName() : result.failure().kindName() + u' ' + message;
    }
    if constexpr (std::is_void_v<T>) {
        return QStringLiteral("Success");
    } else {
        const QString shown = detail(result.value());
        return shown.isEmpty() ? QStringLiteral("Success") : QStringLiteral("Success ") + shown;
    }
}

template<typename T, typename F>
QString outcome(const Result<T, F> &result)
{
    return outcome(result, [](const auto &...) { return QString(); });
}

// The outcome of a repository call once it has ended.
template<typename T, typename F>
QCoro::Task<QString> outcomeOf(QCoro::Task<Result<T, F>> pending)
{
    const Result<T, F> result = co_await std::move(pending);
    co_return outcome(result);
}

template<typename T, typename F, typename Detail>
QCoro::Task<QString> outcomeOf(QCoro::Task<Result<T, F>> pending, Detail detail)
{
    const Result<T, F> result = co_await std::move(pending);
    co_return outcome(result, detail);
}

// Whether the outcome is the expected one; an expectation that ends in "…" names only the
// beginning (for messages that carry a reader's own text).
bool matchesOutcome(const QString &answer, const QString &expected);

// Where an operation's request goes.
struct Route {
    QByteArray method;
    QString path;
};

// Qt may send a request again on a new connection when the server dropped the first, so
// rows with a dropped connection do not count requests.
constexpr int anyCount = -1;

// A scripted answer from a table row: status 0 drops the connection, an empty body is an
// empty response, any other body goes as JSON text (which may be broken on purpose).
FakeReply scripted(int status, const QByteArray &body);

// Bodies that no reader may take for a record.
inline const QByteArray notJson = "<html>Bad gateway</html>";
inline const QByteArray truncatedJson = R"({"id": "x", "name": "cut o)";

// One row of a reply table, as a test runs it.
struct ReplyRow {
    Route route;
    QList<FakeReply> answers;  // in turn; the last one repeats
    QString expected;          // see matchesOutcome
    int requests = 1;          // sent to the route; anyCount leaves them uncounted
    std::optional<QList<std::pair<QString, QString>>> query{};  // of the first request, when given
};

// Scripts the row's answers on the route, runs the call (the operation to its end, giving its
// outcome), and compares the outcome, the number of requests and the query of the first.
void checkReplyRow(FakeBackend &backend, const ReplyRow &row, const std::function<QString()> &call);
