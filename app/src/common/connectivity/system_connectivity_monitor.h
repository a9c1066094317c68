#pragma once

#include "common/connectivity/connectivity_monitor.h"

// The machine's own connectivity: the kinds of the network interfaces that are up, and
// the reachability that the system's network-information backend reports.
class SystemConnectivityMonitor final : public ConnectivityMonitor {
    Q_OBJECT

public:
    explicit SystemConnectivityMonitor(QObject *parent = nullptr);

    QList<ConnectionKind> connectionKinds() const override;
    // Reachable unless the backend reports the machine disconnected or limited to its
    // local network or site; a machine whose backend cannot tell counts as reachable.
    QCoro::Task<bool> isInternetReachable() override;
};
