/*
 * Runs the checks against one shared set of configured functions, and opens the matching dialog
 * before answering false. Until setServices is called there are no dialogs and the system's
 * position source decides about location.
 */
#include "common/connectivity/my_connectivity.h"

#include "common/connectivity/connectivity_monitor.h"

#include <QGeoPositionInfoSource>

#include <memory>

namespace {

bool systemLocationServiceEnabled()
{
    // The source has no parent, so the unique pointer owns it; it is null when no position plugin
    // is available, which counts as disabled.
    const std::unique_ptr<QGeoPositionInfoSource> source(QGeoPositionInfoSource::createDefaultSource(nullptr));
    return source && source->supportedPositioningMethods() != QGeoPositionInfoSource::NoPositioningMethods;
}

MyConnectivityServices &services()
{
    static MyConnectivityServices configured{{}, {}, &systemLocationServiceEnabled, false};
    return configured;
}

void show(const std::function<void()> &dialog)
{
    if (dialog)
        dialog();
}

} // namespace

void MyConnectivity::setServices(MyConnectivityServices configured)
{
    // Keeps the function callable at all times, since isLocationEnabled calls it without a test;
    // the dialogs may stay empty because show checks them.
    if (!configured.isLocationServiceEnabled)
        configured.isLocationServiceEnabled = &systemLocationServiceEnabled;
    services() = std::move(configured);
}

QCoro::Task<bool> MyConnectivity::checkIsWifiConnected()
{
    const QList<ConnectionKind> kinds = ConnectivityMonitor::shared().connectionKinds();
    if (!kinds.contains(ConnectionKind::mobile) && kinds.contains(ConnectionKind::wifi))
        co_return true;
    show(services().showNoWifiDialog);
    co_return false;
}

QCoro::Task<bool> MyConnectivity::isLocationEnabled()
{
    if (services().isLocationServiceEnabled())
        co_return true;
    show(services().showNoLocationDialog);
    co_return false;
}

bool MyConnectivity::controlUnitRoadNeedsLocation()
{
    return services().controlUnitRoadNeedsLocation;
}
