/*
 * Reports which kinds of network links are up and whether the system believes the internet can be
 * reached. The two answers have separate sources: the link kinds are read from the interface list
 * at each call, while reachability comes from Qt's process-wide network-information object. The
 * constructor loads that object's backend if needed and forwards its changes as statusChanged,
 * which carries no answer itself, so listeners query again.
 */
#include "common/connectivity/system_connectivity_monitor.h"

#include <QNetworkInformation>
#include <QNetworkInterface>

namespace {

ConnectionKind kindOf(QNetworkInterface::InterfaceType type)
{
    switch (type) {
    case QNetworkInterface::Wifi:
        return ConnectionKind::wifi;
    case QNetworkInterface::Ethernet:
        return ConnectionKind::ethernet;
    case QNetworkInterface::Virtual:
    case QNetworkInterface::Ppp:
        return ConnectionKind::vpn;
    case QNetworkInterface::Phonet:
    case QNetworkInterface::Ieee80216:
        return ConnectionKind::mobile;
    default:
        return ConnectionKind::other;
    }
}

} // namespace

SystemConnectivityMonitor::SystemConnectivityMonitor(QObject *parent)
    : ConnectivityMonitor(parent)
{
    // The instance is shared by the whole process, so a backend loaded elsewhere is kept. Loading
    // can fail and leave it null, hence the second look below.
    if (!QNetworkInformation::instance())
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    if (QNetworkInformation *information = QNetworkInformation::instance()) {
        connect(information, &QNetworkInformation::reachabilityChanged, this,
                &SystemConnectivityMonitor::statusChanged);
        connect(information, &QNetworkInformation::transportMediumChanged, this,
                &SystemConnectivityMonitor::statusChanged);
    }
}

QList<ConnectionKind> SystemConnectivityMonitor::connectionKinds() const
{
    QList<ConnectionKind> kinds;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &networkInterface : interfaces) {
        const auto flags = networkInterface.flags();
        // An interface counts only when it is both enabled and running; a plugged-out cable can
        // leave it up but not running. Loopback would otherwise make an offline machine look
        // connected.
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning)
            || flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        const ConnectionKind kind = kindOf(networkInterface.type());
        if (!kinds.contains(kind))
            kinds.append(kind);
    }
    // The result is never empty: no usable interface gives exactly one entry, none.
    if (kinds.isEmpty())
        kinds.append(ConnectionKind::none);
    return kinds;
}

QCoro::Task<bool> SystemConnectivityMonitor::isInternetReachable()
{
    const QNetworkInformation *information = QNetworkInformation::instance();
    if (!information)
        co_return true;
    switch (information->reachability()) {
    case QNetworkInformation::Reachability::Disconnected:
    case QNetworkInformation::Reachability::Local:
    case QNetworkInformation::Reachability::Site:
        co_return false;
    case QNetworkInformation::Reachability::Online:
    case QNetworkInformation::Reachability::Unknown:
        break;
    }
    co_return true;
}
