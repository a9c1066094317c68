#pragma once

#include "async_test.h"
#include "fake_backend.h"
#include "log_capture.h"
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

// The common frame of the test classes: a log capture around the class (so that whoever
// captures around all classes sees their lines too), a fresh fixture around each test
// (signed in when the class says so).
class BackendTestCase : public QObject {
    Q_OBJECT

protected:
    explicit BackendTestCase(bool signedIn = false, ApiClientOptions options = {})
        : _signedIn(signedIn)
        , _options(options)
    {
    }

    std::unique_ptr<BackendFixture> _fixture;

    // For a test class with an init() or cleanup() of its own, which hides these slots:
    // call them from there.
    void startFixture()
    {
        _fixture = std::make_unique<BackendFixture>(_options);
        if (_signedIn)
            _fixture->signIn(secret("access"), secret("refresh"));
    }
    void stopFixture() { _fixture.reset(); }

private slots:
    void initTestCase() { _classLog = std::make_unique<LogCapture>(); }
    void cleanupTestCase() { _classLog.reset(); }
    void init() { startFixture(); }
    void cleanup() { stopFixture(); }

private:
    std::unique_ptr<LogCapture> _classLog;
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
