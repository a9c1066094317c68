#include "common/connectivity/network_status_probe.h"

#include "common/connectivity/connectivity_monitor.h"
#include "platform/async/clock.h"
#include "platform/async/launch.h"

#include <coroutine>
#include <memory>
#include <utility>

namespace {

// The check's end or the timeout, whichever comes first. The check may outlive the probe
// that stopped waiting for it, so both hold the race.
struct ProbeRace {
    bool settled = false;
    std::coroutine_handle<> waiter;

    void settle()
    {
        if (settled)
            return;
        settled = true;
        if (waiter)
            std::exchange(waiter, {}).resume();
    }
};

struct RaceSettled {
    ProbeRace *race;
    bool await_ready() const noexcept { return race->settled; }
    void await_suspend(std::coroutine_handle<> waiter) noexcept { race->waiter = waiter; }
    void await_resume() const noexcept {}
};

// What the check answers does not matter, nor whether it fails: only that it has ended.
QCoro::Task<> runCheck(ConnectivityMonitor *monitor, std::shared_ptr<ProbeRace> race)
{
    try {
        (void)co_await monitor->isInternetReachable();
    } catch (...) {
    }
    race->settle();
}

bool hasAnyConnection(const QList<ConnectionKind> &kinds)
{
    for (ConnectionKind kind : kinds) {
        if (kind != ConnectionKind::none)
            return true;
    }
    return false;
}

} // namespace

QCoro::Task<bool> NetworkStatusProbe::hasUsableInternet(std::chrono::milliseconds timeout)
{
    ConnectivityMonitor &monitor = ConnectivityMonitor::shared();
    if (!hasAnyConnection(monitor.connectionKinds()))
        co_return false;

    auto race = std::make_shared<ProbeRace>();
    const auto timer = Clock::instance().startSingleShot(timeout, [race] { race->settle(); });
    // Not awaited: a late end is simply dropped.
    launch(runCheck(&monitor, race), QStringLiteral("network probe"));
    RaceSettled settled{race.get()};
    co_await settled;
    co_return true;
}
