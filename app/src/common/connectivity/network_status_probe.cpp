#include "common/connectivity/network_status_probe.h"

#include "common/connectivity/connectivity_monitor.h"
#include "platform/async/clock.h"
#include "platform/async/launch.h"

#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

namespace {

// The first of the check's answer and the timeout. The check may outlive the probe that
// stopped waiting for it, so both hold the race.
struct ProbeRace {
    std::optional<bool> answer;
    std::coroutine_handle<> waiter;

    void settle(bool reachable)
    {
        if (answer)
            return;
        answer = reachable;
        if (waiter)
            std::exchange(waiter, {}).resume();
    }
};

struct RaceSettled {
    ProbeRace *race;
    bool await_ready() const noexcept { return race->answer.has_value(); }
    void await_suspend(std::coroutine_handle<> waiter) noexcept { race->waiter = waiter; }
    bool await_resume() const noexcept { return *race->answer; }
};

QCoro::Task<> runCheck(ConnectivityMonitor *monitor, std::shared_ptr<ProbeRace> race)
{
    bool reachable = false;
    try {
        reachable = co_await monitor->isInternetReachable();
    } catch (...) {
        reachable = false;
    }
    race->settle(reachable);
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
    const auto timer = Clock::instance().startSingleShot(timeout, [race] { race->settle(false); });
    // Not awaited: a late answer is simply dropped.
    launch(runCheck(&monitor, race), QStringLiteral("network probe"));
    RaceSettled settled{race.get()};
    const bool reachable = co_await settled;
    co_return reachable;
}
