/*
 * Decides whether a tap may lead on to the unit's network list or the cable page. onInit takes the
 * connection type from the route and marks the controller valid; a tap then runs the location
 * checks, then the Wi-Fi check, and opens a page only when both pass. isChecking covers that whole
 * run, so a second tap meanwhile returns at once.
 */
#include "add_box/application/connect_control_box_controller.h"

#include "common/connectivity/my_connectivity.h"
#include "common/pop_ups/location_permission.h"
#include "common/utils/routes/route_names.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"

void ConnectControlBoxController::onInit()
{
    const auto type = AddBoxArguments::read<ConnectionType>(AddBoxArguments::current(), AddBoxArguments::connectionType);
    if (!type) {
        qCWarning(lcAddBox) << "ConnectControlBoxController: expected {\"connectionType\": wifi or cable}; the page is "
                               "not opened";
        return;
    }
    connectionType = *type;
    _valid = true;
}

QCoro::Task<bool> ConnectControlBoxController::locationChecks()
{
    if (!MyConnectivity::controlUnitRoadNeedsLocation())
        co_return true;
    // Both are asked whatever the first answers: each explains its own refusal.
    const bool permitted = co_await LocationPermission::handleLocationPermission();
    const bool enabled = co_await MyConnectivity::isLocationEnabled();
    co_return permitted && enabled;
}

QCoro::Task<> ConnectControlBoxController::goToConnectViaWifiPage()
{
    if (isChecking.value())
        co_return;
    // Taken before the first wait: the page may close during a check, and no member may be touched
    // after that.
    const auto alive = aliveGuard();
    isChecking = true;
    const bool located = co_await locationChecks();
    if (!alive())
        co_return;
    if (located) {
        const bool onWifi = co_await MyConnectivity::checkIsWifiConnected();
        if (!alive())
            co_return;
        // The cable route needs Wi-Fi here too. When a check fails nothing opens, and the flag is
        // cleared below so that the user can tap again.
        if (onWifi) {
            launch(connect(), QStringLiteral("ConnectControlBoxController.connect"));
            if (Navigator *navigator = Navigator::instance()) {
                const QVariantMap arguments{{AddBoxArguments::connectionNavigation,
                                             AddBoxArguments::write(BoxConnectionNavigation::connection)}};
                navigator->toNamed(connectionType == ConnectionType::wifi ? RouteName::connectControlBoxPageWifiSelection
                                                                          : RouteName::controlBoxByCablePage,
                                   arguments);
            }
        }
    }
    isChecking = false;
}

QCoro::Task<> ConnectControlBoxController::connect()
{
    qCInfo(lcAddBox) << "openWifiSettings";
    co_return;
}
