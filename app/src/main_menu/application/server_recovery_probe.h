#pragma once

#include <QCoroTask>
#include <QProperty>

#include <chrono>
#include <functional>
#include <memory>

class ClockTimer;
class Controller;

// The server-unavailable mode of the main menu. While it lasts, a timer on the app-wide
// Clock probes every 15 s, one probe at a time: a connection check (5 s at most), then the
// user and the growing areas loaded again. The first probe in which both load ends the
// mode and marks the application online.
//
// It belongs to a controller and lives as long as it does: a probe that resumes after the
// owner was closed touches nothing.
class ServerRecoveryProbe {
public:
    static constexpr std::chrono::seconds period{15};
    static constexpr std::chrono::seconds connectionTimeout{5};

    // Loads the user and then the growing areas; true when both came.
    using ReloadStep = std::function<QCoro::Task<bool>()>;

    ServerRecoveryProbe(const Controller &owner, ReloadStep reloadUserAndAreas);
    ~ServerRecoveryProbe();
    ServerRecoveryProbe(const ServerRecoveryProbe &) = delete;
    ServerRecoveryProbe &operator=(const ServerRecoveryProbe &) = delete;

    QProperty<bool> isServerUnavailable{false};

    // A load found the server unavailable: the mode starts (the timer, unless it runs).
    void enter();
    // A load succeeded, or the user asked for one: the mode ends, the timer stops.
    void leave();
    // A company switch: the mode is no longer shown, the timer runs on until a load or a
    // probe succeeds.
    void hideUntilNextSuccess();
    // The owner closes.
    void stop();

    bool isTimerRunning() const;
    bool isProbeRunning() const { return _probeRunning; }

    // One probe; does nothing while another runs.
    QCoro::Task<> probe();

private:
    const Controller &_owner;
    ReloadStep _reloadUserAndAreas;
    std::unique_ptr<ClockTimer> _timer;
    bool _probeRunning = false;
    // Which probe holds the running mark: one that outlives a stop clears only its own.
    quint64 _probeNumber = 0;
};
