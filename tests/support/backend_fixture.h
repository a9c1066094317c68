#pragma once

#include "fake_backend.h"
#include "temp_app_dir.h"

#include "common/data/api_client.h"
#include "common/data/in_memory_secret_store.h"
#include "common/data/result.h"
#include "platform/http/http_interceptor.h"

#include <QCoroTask>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>

#include <exception>
#include <memory>
#include <optional>

// Every credential the tests use carries this mark, so one look over the captured log
// finds any that leaked.
inline const QString secretMark = QStringLiteral("S3CR3T");
inline QString secret(const QString &name)
{
    return name + u'-' + secretMark;
}

// Every log line written while a test class runs, for the check that no credential reached
// the log. Each class starts the capture in initTestCase and stops it in cleanupTestCase.
class LogCapture {
public:
    static void start();
    static void stop();
    static const QStringList &lines();
};

// What a request looked like when it left through the client, after ApiClient's own
// handler: recorded by an interceptor added behind ApiClient's.
struct SentRequest {
    QString path;
    QByteArray authorization;
    bool isRetry = false;
};

class SentRequestJournal final : public HttpInterceptor {
public:
    QList<SentRequest> sent;
    QCoro::Task<RequestStep> onRequest(HttpRequest request) override;
};

// A fake backend on 127.0.0.1 that the backend address points at, a fresh ApiClient with a
// counted session end, token storage over an in-memory secret store and preferences in a
// temporary directory.
class BackendFixture {
public:
    explicit BackendFixture(ApiClientOptions options = {});
    ~BackendFixture();

    ApiClient &api() const { return ApiClient::instance(); }
    void signIn(const QString &accessToken, const QString &refreshToken);

    TempAppDir appDir;
    FakeBackend backend;
    std::shared_ptr<InMemorySecretStore> secrets = std::make_shared<InMemorySecretStore>();
    std::shared_ptr<SentRequestJournal> journal = std::make_shared<SentRequestJournal>();
    int sessionEnds = 0;
};

// The common frame of the test classes: the log capture around the class, a fresh fixture
// around each test (signed in when the class says so).
class BackendTestCase : public QObject {
    Q_OBJECT

protected:
    explicit BackendTestCase(bool signedIn = false, ApiClientOptions options = {})
        : _signedIn(signedIn)
        , _options(options)
    {
    }

    std::unique_ptr<BackendFixture> _fixture;

private slots:
    void initTestCase() { LogCapture::start(); }
    void cleanupTestCase() { LogCapture::stop(); }
    void init()
    {
        _fixture = std::make_unique<BackendFixture>(_options);
        if (_signedIn)
            _fixture->signIn(secret("access"), secret("refresh"));
    }
    void cleanup() { _fixture.reset(); }

private:
    bool _signedIn;
    ApiClientOptions _options;
};

// Reply bodies for the tables.
inline QJsonObject jsonOf(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

inline QJsonObject withValue(QJsonObject object, const QString &key, const QJsonValue &value)
{
    object.insert(key, value);
    return object;
}

inline QJsonObject withoutKey(QJsonObject object, const QString &key)
{
    object.remove(key);
    return object;
}

inline FakeReply reply(int status, const QJsonValue &body)
{
    return FakeReply::json(status, body);
}

// A task started now and left running; the test spins the event loop until it is done.
template<typename T>
class Started {
public:
    explicit Started(QCoro::Task<T> task)
        : _state(std::make_shared<State>())
    {
        drive(_state, std::move(task));
    }

    bool done() const { return _state->done; }
    // Spins the event loop until the task is done (fails the test after the timeout).
    bool wait(int timeoutMs = 10000) const
    {
        return QTest::qWaitFor([this] { return done(); }, timeoutMs);
    }
    T &value() const
    {
        if (_state->error)
            std::rethrow_exception(_state->error);
        return *_state->value;
    }

private:
    struct State {
        bool done = false;
        std::optional<T> value{};
        std::exception_ptr error{};
    };

    static QCoro::Task<> drive(std::shared_ptr<State> state, QCoro::Task<T> task)
    {
        try {
            state->value.emplace(co_await std::move(task));
        } catch (...) {
            state->error = std::current_exception();
        }
        state->done = true;
    }

    std::shared_ptr<State> _state;
};

// "Success" with a detail of the value, or the failure's kind and message.
template<typename T, typename F, typename Detail>
QString describe(const Result<T, F> &result, Detail detail)
{
    if (result.isFailure())
        return result.failure().kindName() + u' ' + result.failure().message();
    if constexpr (std::is_void_v<T>)
        return QStringLiteral("Success");
    else
        return QStringLiteral("Success ") + detail(result.value());
}

template<typename F>
QString describe(const Result<void, F> &result)
{
    return describe(result, [] { return QString(); });
}

// The outcome of a repository call in one line, without the value's detail.
template<typename T, typename F>
QCoro::Task<QString> described(QCoro::Task<Result<T, F>> call)
{
    const Result<T, F> result = co_await std::move(call);
    co_return describe(result, [](const auto &) { return QString(); });
}
