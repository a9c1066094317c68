#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>

// A kind of network connection the machine reports.
enum class ConnectionKind { none, wifi, mobile, ethernet, vpn, bluetooth, other };

// What the application needs of the platform's connectivity facilities: the current
// connection kinds, a check whether the internet can be reached, and a signal whenever
// the internet-connection status changes. The system implementation serves the running
// application; tests install their own.
class ConnectivityMonitor : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The kinds of the connections that are up; empty (or only none) without network.
    virtual QList<ConnectionKind> connectionKinds() const = 0;
    // Whether the internet is reachable now.
    virtual QCoro::Task<bool> isInternetReachable() = 0;

    // The one monitor of the process: the system's, unless another was installed.
    static ConnectivityMonitor &shared();
    // Installs the monitor that shared() answers (not owned); nullptr goes back to the
    // system's.
    static void setShared(ConnectivityMonitor *monitor);

signals:
    void statusChanged();
};
