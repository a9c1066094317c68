/*
 * Starts a probe on construction, then follows the shared monitor until disposed. The start and
 * each later change end in _updateNetworkStatus, which turns the state online once and then
 * reloads the pages. The reload targets are shared by all watchers, while the online flag and the
 * subscription belong to each one.
 */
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
    // The flag stops coroutines that are still waiting for a probe; disconnecting alone would only
    // prevent new ones. Calling this twice, as by hand and then from the destructor, does no harm.
    _disposed = true;
    disconnect(_subscription);
}

QCoro::Task<> NetworkStatusNotifier::_init()
{
    // The watcher may be deleted during the wait, so the pointer is tested before _disposed, which
    // is a member and could no longer be read.
    QPointer guard(this);
    co_await _checkInitialStatus();
    if (!guard || _disposed)
        co_return;
    // Connected only after the first probe has ended, so changes reported before that start no
    // reload of their own.
    _subscription = connect(&ConnectivityMonitor::shared(), &ConnectivityMonitor::statusChanged, this,
                            [this] { launch(_onMonitorStatusChanged(), QStringLiteral("network status change")); });
}

QCoro::Task<> NetworkStatusNotifier::_checkInitialStatus()
{
    QPointer guard(this);
    bool hasInternet = false;
    try {
        hasInternet = co_await NetworkStatusProbe::hasUsableInternet();
    } catch (const std::exception &error) {
        // A failed probe counts as no internet, and the start still goes on to the first update.
        qCWarning(lcNetworkStatus).noquote() << "Error checking initial status: " + QString::fromUtf8(error.what());
    }
    if (!guard || _disposed)
        co_return;
    // Not awaited: the watcher follows the monitor while the first reload still runs.
    launch(_updateNetworkStatus(hasInternet, true), QStringLiteral("network status at start"));
}

// Each change runs its own probe and reload; overlapping reloads are the pages' to guard.
QCoro::Task<> NetworkStatusNotifier::_onMonitorStatusChanged()
{
    QPointer guard(this);
    const bool hasInternet = co_await NetworkStatusProbe::hasUsableInternet();
    if (!guard || _disposed)
        co_return;
    co_await _updateNetworkStatus(hasInternet);
}

QCoro::Task<> NetworkStatusNotifier::_updateNetworkStatus(bool hasInternet, bool isInitial)
{
    // Neither the answer nor the start changes what follows: the application works online.
    Q_UNUSED(hasInternet)
    Q_UNUSED(isInitial)
    if (!_isOnline) {
        // Set before the reload is awaited, so an overlapping update finds the flag on and does
        // not announce it again.
        _isOnline = true;
        NetworkStatusGetter::setOnlineStatus(true);
        emit statusChanged(true);
    }
    co_await reloadPageData();
}

QCoro::Task<> NetworkStatusNotifier::reloadPageData()
{
    // A copy keeps the functions alive through the wait below, even if setReloadTargets replaces
    // the shared ones meanwhile.
    const NetworkReloadTargets targets = reloadTargets();
    // An unset registrationFinished counts as not finished, so nothing reloads until the targets
    // are configured.
    if (!targets.registrationFinished || !targets.registrationFinished())
        co_return;
    if (targets.reloadVisibleInnerPage)
        targets.reloadVisibleInnerPage();
    if (targets.reloadMainMenu)
        co_await targets.reloadMainMenu();
}
