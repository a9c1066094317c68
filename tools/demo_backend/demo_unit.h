#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

struct DemoUnitOptions {
    // Where its certificate goes (<dir>/tls); made afresh at every start.
    QString dataDirectory;
    quint16 port = 0;
    // The Wi-Fi networks it reports, in this order.
    QStringList networks{QStringLiteral("Greenhouse"), QStringLiteral("Greenhouse-5G"), QStringLiteral("Office"),
                         QStringLiteral("Guest")};
};

// A stand-in for a control unit's own interface on its access point, for `make run` and the
// tests: HTTPS on 127.0.0.1 under a root made for it at every start (the app trusts that
// root only through a run-time setting), a registration key made at every start, the
// networks it "sees", and the command to join one. The key and the password are never
// logged.
class DemoUnit : public QObject {
    Q_OBJECT
public:
    // Throws DemoStoreError with a message for the person who started it.
    explicit DemoUnit(DemoUnitOptions options, QObject *parent = nullptr);
    ~DemoUnit() override;

    quint16 port() const;
    // "127.0.0.1:<port>", the form of the app's unit address.
    QString address() const;
    QString caCertificatePath() const;
    QString registrationKey() const;
    // The network of the last accepted Wi-Fi command; empty before one.
    QString joinedNetwork() const;

signals:
    // One line per request: method, path, status.
    void requestLogged(const QString &line);

private:
    class Server;
    struct State;
    std::unique_ptr<State> _state;
};
