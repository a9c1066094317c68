/*
 * Chooses between an installed monitor and the system's own on every call to shared().
 */
#include "common/connectivity/connectivity_monitor.h"

#include "common/connectivity/system_connectivity_monitor.h"

#include <memory>

namespace {

ConnectivityMonitor *&installedMonitor()
{
    static ConnectivityMonitor *installed = nullptr;
    return installed;
}

} // namespace

ConnectivityMonitor &ConnectivityMonitor::shared()
{
    if (ConnectivityMonitor *installed = installedMonitor())
        return *installed;
    // Built only when nothing is installed at the time of a call, so a test that installs its
    // monitor first does not create it.
    static const std::unique_ptr<SystemConnectivityMonitor> system = std::make_unique<SystemConnectivityMonitor>();
    return *system;
}

void ConnectivityMonitor::setShared(ConnectivityMonitor *monitor)
{
    installedMonitor() = monitor;
}
