#pragma once

#include "add_box/application/add_box_types.h"
#include "common/connectivity/app_lifecycle.h"
#include "platform/async/clock.h"
#include "platform/controllers/controller.h"

#include <QCoroTask>
#include <QProperty>
#include <QStringList>

#include <memory>

// "/connectControlBoxPageWifiSelection" ({"connectionNavigation"}): the Wi-Fi networks the
// unit sees. Nothing is fetched when the page opens: the user first joins the unit's network
// in the desktop's settings, and coming back to the window starts a fetch cycle. Since the
// network can be joined from the panel without leaving the window, a change of the
// machine's connection while the list is open counts as such a return too.
class WifiSelectionController : public Controller {
    Q_OBJECT
public:
    static constexpr int cycleSeconds = 30;

    BoxConnectionNavigation connectionNavigation = BoxConnectionNavigation::connection;
    QProperty<bool> isLoading{false};
    QProperty<bool> isNetworkError{false};
    QProperty<NetworkErrorType> networkErrorType{NetworkErrorType::notConnectedToNetwork};
    // In the unit's order, duplicates kept.
    QProperty<QStringList> ssids;
    QProperty<int> secondsLeft{cycleSeconds};

    bool isValid() const { return _valid; }
    bool isFetching() const { return _isFetching; }

    void didChangeAppLifecycleState(AppLifecycleState state);
    // Starts a cycle (a request and its 30 s countdown) unless one runs.
    void checkAndFetchSsids();
    QCoro::Task<> fetchSsidsFromControlUnit();
    void localNetworkPermissionError();
    void setIsLoading(bool value);
    void goToNetworkNameAndPasswordPageWithName(const QString &ssid);

protected:
    void onInit() override;
    void onClose() override;

private:
    void tick();

    bool _valid = false;
    bool _isFetching = false;
    std::unique_ptr<ClockTimer> _countdownTimer;
};
