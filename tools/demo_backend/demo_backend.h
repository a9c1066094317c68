#pragma once

#include "demo_auth.h"
#include "demo_seed.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

struct DemoBackendOptions {
    QString dataDirectory;
    quint16 port = 0; // 0: a free port
    bool startAfresh = false;
    quint32 seed = 1;
    DemoAuthSettings auth;
    std::function<QDateTime()> clock; // the current time when not set
    // The seeded growing areas' offset from UTC, east positive (a fresh seed only).
    int areaOffsetSeconds = demo_seed::defaultAreaOffsetSeconds;
    // The fault orders' control address (see DemoFaults), for the tests that start the
    // backend; its secret is written to faultControlSecretPath(), readable by the user alone.
    bool faultControl = false;
};

// The demo backend: an HTTPS server on 127.0.0.1 that answers the backend's calls from one
// SQLite file in the data directory (see DemoStore for the rules of opening it). Made at its
// first start: the data file (seeded) and the certificate (see DemoTlsFiles).
class DemoBackend : public QObject {
    Q_OBJECT
public:
    // Throws DemoStoreError with a message for the person who started it.
    explicit DemoBackend(DemoBackendOptions options, QObject *parent = nullptr);
    ~DemoBackend() override;

    quint16 port() const;
    QString baseUrl() const; // "https://127.0.0.1:<port>"
    QString caCertificatePath() const;
    QString dataFilePath() const;
    bool wasSeeded() const;
    // "DIR/fault-control": the secret of the fault orders while they are enabled; removed
    // with the backend.
    QString faultControlSecretPath() const;

signals:
    void codeIssued(const QString &email, const QString &purpose, const QString &code);
    // One line per request: time, method, path with the query values left out, status, duration.
    void requestLogged(const QString &line);

private:
    class Server;
    struct State;
    std::unique_ptr<State> _state;
};
