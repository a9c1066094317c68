#include "common/connectivity/network_status_notifier.h"

#include "common/connectivity/connectivity_monitor.h"
#include "common/connectivity/network_status_getter.h"
#include "common/connectivity/network_status_probe.h"
#include "platform/async/launch.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcNetworkStatus, "zelvane.network")

namespace {

NetworkReloadTargets &reloadTargets()
{
    static NetworkReloadTargets targets;
    return targets;
}

} // namespace

NetworkStatusNotifier::NetworkStatusNotifier(QObject *parent)
    : QObject(parent)
{
    launch(_init(), QStringLiteral("watch the network status"));
}

NetworkStatusNotifier::~NetworkStatusNotifier()
{
    dispose();
}

void NetworkStatusNotifier::setReloadTargets(NetworkReloadTargets targets)
{
    reloadTargets() = std::move(targets);
}

void NetworkStatusNotifier::dispose()
{
    _disposed = true;
    disconnect(_subscription);
}

QCoro::Task<> NetworkStatusNotifier::_init()
{
    QPointer guard(this);
    co_await _checkInitialStatus();
    if (!guard || _disposed)
        co_return;
    _subscription = connect(&ConnectivityMonitor::shared(), &ConnectivityMonitor::statusChanged, this,
                            [this] { launch(_onMonitorStatusChanged(), QStringLiteral("network status change")); });
}

QCoro::Task<> NetworkStatusNotifier::_checkInitialStatus()
{
    co_await _probeAndUpdate(true);
}

QCoro::Task<> NetworkStatusNotifier::_onMonitorStatusChanged()
{
    co_await _probeAndUpdate(false);
}

QCoro::Task<> NetworkStatusNotifier::_probeAndUpdate(bool isInitial)
{
    QPointer guard(this);
    const quint64 probe = ++_probesStarted;
    bool online = false;
    try {
        online = co_await NetworkStatusProbe::hasUsableInternet();
    } catch (const std::exception &error) {
        if (isInitial)
            qCWarning(lcNetworkStatus).noquote() << "Error checking initial status: " + QString::fromUtf8(error.what());
        online = false;
    }
    // A probe that a later one has overtaken would publish an outdated answer.
    if (!guard || _disposed || probe < _probeApplied)
        co_return;
    _probeApplied = probe;
    co_await _updateNetworkStatus(online);
}

QCoro::Task<> NetworkStatusNotifier::_updateNetworkStatus(bool online)
{
    const bool cameBack = _published.has_value() && !*_published && online;
    _published = online;
    NetworkStatusGetter::setOnlineStatus(online);
    if (_isOnline != online) {
        _isOnline = online;
        emit statusChanged(online);
    }
    if (cameBack)
        co_await reloadPageData();
}

QCoro::Task<> NetworkStatusNotifier::reloadPageData()
{
    const NetworkReloadTargets targets = reloadTargets();
    if (!targets.registrationFinished || !targets.registrationFinished())
        co_return;
    if (targets.reloadVisibleInnerPage)
        targets.reloadVisibleInnerPage();
    if (targets.reloadMainMenu)
        co_await targets.reloadMainMenu();
}
