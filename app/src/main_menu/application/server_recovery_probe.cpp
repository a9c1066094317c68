/*
 * Runs the repeating check that ends the server-unavailable mode. enter() shows the mode and
 * starts the timer, each tick launches probe(), and a probe that reloads everything calls leave().
 * What is shown and whether checking goes on are separate states, so hideUntilNextSuccess() clears
 * the first and keeps the timer.
 */
#include "main_menu/application/server_recovery_probe.h"

#include "common/connectivity/network_status_getter.h"
#include "common/connectivity/network_status_probe.h"
#include "platform/async/clock.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller.h"

ServerRecoveryProbe::ServerRecoveryProbe(const Controller &owner, ReloadStep reloadUserAndAreas)
    : _owner(owner)
    , _reloadUserAndAreas(std::move(reloadUserAndAreas))
{
}

ServerRecoveryProbe::~ServerRecoveryProbe() = default;

bool ServerRecoveryProbe::isTimerRunning() const
{
    return _timer && _timer->isActive();
}

void ServerRecoveryProbe::enter()
{
    isServerUnavailable = true;
    if (isTimerRunning())
        return;
    // The timer dies with this object, so its callback never outlives it.
    _timer = Clock::instance().startRepeating(period, [this] {
        launch(probe(), QStringLiteral("server recovery probe"));
    });
}

void ServerRecoveryProbe::leave()
{
    isServerUnavailable = false;
    stop();
}

void ServerRecoveryProbe::hideUntilNextSuccess()
{
    isServerUnavailable = false;
}

void ServerRecoveryProbe::stop()
{
    _timer.reset();
    // Lets a new probe start after a restart even if an old one is still suspended.
    _probeRunning = false;
}

QCoro::Task<> ServerRecoveryProbe::probe()
{
    if (_probeRunning)
        co_return;
    const auto alive = _owner.aliveGuard(); // the owner holds this object
    _probeRunning = true;
    const quint64 mine = ++_probeNumber;
    // Say probe 1 is suspended when stop() runs and probe 2 starts: the number is now 2, so probe
    // 1 leaves the mark alone.
    const auto finish = [this, mine] {
        if (_probeNumber == mine)
            _probeRunning = false;
    };
    bool recovered = false;
    try {
        const bool online = co_await NetworkStatusProbe::hasUsableInternet(connectionTimeout);
        // This object may be gone after any await, so no member is touched before this test.
        if (!alive())
            co_return;
        if (online) {
            recovered = co_await _reloadUserAndAreas();
            if (!alive())
                co_return;
        }
    } catch (...) {
        // Without this, a failed probe would keep the mark and block the later ones.
        if (alive())
            finish();
        throw;
    }
    finish();
    if (!recovered)
        co_return;
    NetworkStatusGetter::setOnlineStatus(true);
    leave();
}
