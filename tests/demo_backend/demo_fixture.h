#pragma once

#include "demo_backend.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <utility>

// A demo backend in the test's own process, on a data directory of its own and a clock the
// test moves, with a plain HTTPS client that trusts the backend's root and nothing is turned
// off for it.
class DemoFixture {
public:
    struct Reply {
        int status = 0;
        QJsonValue json;
        QByteArray body;
    };

    DemoFixture();
    ~DemoFixture();

    // Starts (or starts again) on the same directory; throws DemoStoreError as the backend does.
    // Set before start: the fault orders' control address (DemoBackendOptions::faultControl).
    bool faultControl = false;
    // The seeded growing areas' offset from UTC (DemoBackendOptions::areaOffsetSeconds).
    int areaOffsetSeconds = demo_seed::defaultAreaOffsetSeconds;

    void start(bool startAfresh = false, quint32 seed = 1, std::chrono::seconds accessLifetime = std::chrono::seconds(300));
    void stop();
    DemoBackend &backend() { return *_backend; }
    QString dataDirectory() const { return _dir.path() + QStringLiteral("/data"); }

    QDateTime now() const { return _now; }
    void setNow(const QDateTime &now) { _now = now; }
    void advance(std::chrono::seconds by) { _now = _now.addSecs(by.count()); }

    Reply call(const QByteArray &method, const QString &path, const QByteArray &body = {}, const QString &token = {},
               const QList<std::pair<QByteArray, QByteArray>> &headers = {});

    // The newest one-time code issued for the address.
    QString codeFor(const QString &email) const { return _codes.value(email.toLower()); }
    // Signs in with a fresh code; the access and the refresh token.
    std::pair<QString, QString> signIn(const QString &email = QStringLiteral("grower@farm.test"));

    const QStringList &logLines() const { return _logLines; }

private:
    QTemporaryDir _dir;
    QDateTime _now;
    std::unique_ptr<DemoBackend> _backend;
    QHash<QString, QString> _codes;
    QStringList _logLines;
};
