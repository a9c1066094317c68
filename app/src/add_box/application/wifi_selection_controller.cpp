/*
 * Loads the Wi-Fi networks seen by the unit and keeps the loading, error and countdown state for
 * the list page. A return to the window or a change of connectivity enters
 * didChangeAppLifecycleState, which clears the old list and starts a cycle through
 * checkAndFetchSsids. A cycle is one request plus a one-second timer, and _isFetching keeps a
 * second cycle from starting while one runs. Choosing a network hands its name to the password
 * page.
 */
#include "add_box/application/wifi_selection_controller.h"
#include "platform/text/outside_text.h"

#include "add_box/application/add_box_hooks.h"
#include "common/connectivity/connectivity_monitor.h"
#include "common/utils/routes/route_names.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"

using namespace std::chrono_literals;

void WifiSelectionController::onInit()
{
    const auto navigation = AddBoxArguments::read<BoxConnectionNavigation>(AddBoxArguments::current(),
                                                                           AddBoxArguments::connectionNavigation);
    if (!navigation) {
        qCWarning(lcAddBox) << "WifiSelectionController: expected {\"connectionNavigation\": connection or "
                               "reconnection}; the page is not opened";
        return;
    }
    connectionNavigation = *navigation;
    _valid = true;
    QObject::connect(&AppLifecycle::instance(), &AppLifecycle::stateChanged, this,
                     &WifiSelectionController::didChangeAppLifecycleState);
    // Treated as a resume, so the same guard applies: a status change that arrives during a fetch
    // doesn't clear the list or send a second request.
    QObject::connect(&ConnectivityMonitor::shared(), &ConnectivityMonitor::statusChanged, this,
                     [this] { didChangeAppLifecycleState(AppLifecycleState::resumed); });
}

void WifiSelectionController::onClose()
{
    QObject::disconnect(&AppLifecycle::instance(), nullptr, this, nullptr);
    QObject::disconnect(&ConnectivityMonitor::shared(), nullptr, this, nullptr);
    _countdownTimer.reset();
}

void WifiSelectionController::didChangeAppLifecycleState(AppLifecycleState state)
{
    if (isClosed())
        return;
    if (state == AppLifecycleState::resumed && !_isFetching) {
        isNetworkError = false;
        setIsLoading(true);
        // Emptied before the request, so names from an earlier network aren't offered while the
        // new answer is awaited.
        ssids = QStringList();
        checkAndFetchSsids();
    } else if (state == AppLifecycleState::paused) {
        // A request already sent goes on and still fills the list.
        _countdownTimer.reset();
        // Without this the next resume would be taken for one that falls into a running fetch, and
        // no new cycle would start.
        _isFetching = false;
    }
}

void WifiSelectionController::checkAndFetchSsids()
{
    qCDebug(lcAddBox) << "_checkAndFetchSsids";
    if (_isFetching)
        return;
    _isFetching = true;
    secondsLeft = cycleSeconds;
    setIsLoading(true);
    // Assigning to the unique_ptr destroys the timer of an earlier cycle, so two countdowns can't
    // tick at once.
    _countdownTimer = Clock::instance().startRepeating(1s, [this] { tick(); });
    qCDebug(lcAddBox) << "start ssid fetching";
    launch(fetchSsidsFromControlUnit(), QStringLiteral("WifiSelectionController.fetchSsidsFromControlUnit"));
}

void WifiSelectionController::tick()
{
    // From 30, the first tick gives 29 and the 30th gives 0; the 31st finds 0 and ends the cycle.
    // The timer is stopped, not reset, because a reset would delete the ClockTimer from inside its
    // own callback.
    if (secondsLeft.value() <= 0) {
        _countdownTimer->stop();
        setIsLoading(false);
        _isFetching = false;
        networkErrorType = NetworkErrorType::notConnectedToNetwork;
        return;
    }
    secondsLeft = secondsLeft.value() - 1;
    isNetworkError = false;
}

QCoro::Task<> WifiSelectionController::fetchSsidsFromControlUnit()
{
    const auto alive = aliveGuard();
    // Repeats what checkAndFetchSsids has set, because this method is public and may be called
    // without it.
    setIsLoading(true);
    _isFetching = true;
    const ControlUnitLocalRepository repository = AddBoxHooks::unit();
    qCInfo(lcAddBox) << "📡 Asking the unit for the Wi-Fi networks it sees...";
    const auto result = co_await repository.getWlans();
    // The page may have been closed during the request; nothing below may touch the controller
    // then.
    if (!alive())
        co_return;
    if (result.isSuccess()) {
        ssids = result.value().wlans;
        qCInfo(lcAddBox).noquote() << "✅ Networks received:" << OutsideText::forLog(result.value().wlans.join(QStringLiteral(", ")), OutsideText::bodyLogLength);
    } else {
        qCInfo(lcAddBox).noquote() << "❗️ The unit's network list failed:" << enumName(result.failure().kind());
        // Whatever the kind of failure, the page is told that local network permission was denied;
        // the actual kind goes to the log.
        localNetworkPermissionError();
    }
    // Passing false leaves isNetworkError as it is, so an error raised just above is still shown
    // once loading ends.
    setIsLoading(false);
    _isFetching = false;
}

void WifiSelectionController::localNetworkPermissionError()
{
    isLoading = false;
    isNetworkError = true;
    networkErrorType = NetworkErrorType::localNetworkPermissionDenied;
}

// Starting to load withdraws an earlier error, while ending it doesn't touch the error. This is
// why the order of a failure report and setIsLoading(false) doesn't matter, but setIsLoading(true)
// after a report would hide it.
void WifiSelectionController::setIsLoading(bool value)
{
    isLoading = value;
    if (value)
        isNetworkError = false;
}

void WifiSelectionController::goToNetworkNameAndPasswordPageWithName(const QString &ssid)
{
    if (Navigator *navigator = Navigator::instance())
        navigator->toNamed(RouteName::wifiLoginAndPasswordInputPage,
                           {{AddBoxArguments::connectionNavigation, AddBoxArguments::write(connectionNavigation)},
                            {AddBoxArguments::ssid, ssid}});
}
