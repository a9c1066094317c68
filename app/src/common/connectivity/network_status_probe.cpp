#include "common/connectivity/network_status_probe.h"

#include "common/connectivity/connectivity_monitor.h"

#include <QCoroSignal>

#include <memory>
#include <optional>

namespace {

// The outcome of one reachability check; the check may outlive the probe that gave up
// waiting for it, so both hold it.
class PendingCheck : public QObject {
    Q_OBJECT

public:
    std::optional<bool> answer;

    void finish(bool reachable)
    {
        answer = reachable;
        emit finished(reachable);
    }

signals:
    void finished(bool reachable);
};

QCoro::Task<> runCheck(ConnectivityMonitor *monitor, std::shared_ptr<PendingCheck> pending)
{
    bool reachable = false;
    try {
        reachable = co_await monitor->isInternetReachable();
    } catch (...) {
        reachable = false;
    }
    pending->finish(reachable);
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

    auto pending = std::make_shared<PendingCheck>();
    runCheck(&monitor, pending);
    if (pending->answer)
        co_return *pending->answer;
    const std::optional<bool> answer = co_await qCoro(pending.get(), &PendingCheck::finished, timeout);
    co_return answer.value_or(false);
}

#include "network_status_probe.moc"
