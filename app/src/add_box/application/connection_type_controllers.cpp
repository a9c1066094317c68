/*
 * Leads the user from a choice of connection type to the page that carries it out. For a new unit
 * the choice opens the stories; for an attached unit the present type goes to the change page,
 * whose choice goes on to the instruction page, and that one starts the reconnection. The
 * controllers share no state: each hands its choice to the next as route arguments, written as
 * enum names and read back in onInit. A controller whose arguments cannot be read stays invalid
 * and keeps its default values, so isValid has to be asked before they are used.
 */
#include "add_box/application/connection_type_controllers.h"

#include "add_box/application/add_box_hooks.h"
#include "add_box/presentation/add_box_sheets.h"
#include "analytics/analytics_events.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/utils/routes/route_names.h"
#include "platform/async/clock.h"
#include "platform/navigation/navigator.h"

using namespace std::chrono_literals;

namespace {

void openRoute(const QString &route, const QVariantMap &arguments)
{
    // Without a navigator the request is dropped silently; the analytics event of the tap has been
    // sent by then.
    if (Navigator *navigator = Navigator::instance())
        navigator->toNamed(route, arguments);
}

void openStories(ConnectionType type)
{
    openRoute(RouteName::storiesPage, {{AddBoxArguments::connectionType, AddBoxArguments::write(type)}});
}

} // namespace

// --- the choice for a new unit --------------------------------------------------------

void ControlBoxConnectionSelectionPageController::toConnectViaWifi()
{
    AnalyticsAddBoxRepository::send(AnalyticsAddBoxRepository::connectionByWifi);
    openStories(ConnectionType::wifi);
}

void ControlBoxConnectionSelectionPageController::toConnectViaCable()
{
    AnalyticsAddBoxRepository::send(AnalyticsAddBoxRepository::connectionByCable);
    openStories(ConnectionType::cable);
}

void ControlBoxConnectionSelectionPageController::showInstructionBottomSheet()
{
    AddBoxSheets::showHowToConnectControlUnit();
}

// --- the present connection -----------------------------------------------------------

void SelectCurrentConnectionTypePageController::connectedByWifi()
{
    AnalyticsAddBoxRepository::send(AnalyticsAddBoxRepository::controlBoxConnectedByWifiEvent);
    openRoute(RouteName::changeConnectionTypePage,
         {{AddBoxArguments::connectionType, AddBoxArguments::write(ConnectionType::wifi)}});
}

void SelectCurrentConnectionTypePageController::connectedByCable()
{
    AnalyticsAddBoxRepository::send(AnalyticsAddBoxRepository::controlBoxConnectedByEthernetEvent);
    openRoute(RouteName::changeConnectionTypePage,
         {{AddBoxArguments::connectionType, AddBoxArguments::write(ConnectionType::cable)}});
}

// --- the change -----------------------------------------------------------------------

void ChangeConnectionTypePageController::onInit()
{
    const auto type = AddBoxArguments::read<ConnectionType>(AddBoxArguments::current(), AddBoxArguments::connectionType);
    if (!type) {
        qCWarning(lcAddBox) << "ChangeConnectionTypePageController: expected {\"connectionType\": wifi or cable}; "
                               "the page is not opened";
        return;
    }
    // Reached only with a readable type. After the early return connectionType still says wifi,
    // which then means nothing.
    connectionType = *type;
    _valid = true;
}

void ChangeConnectionTypePageController::sendConnectionAnalytics(ConnectionSubtype subtype)
{
    using A = AnalyticsAddBoxRepository;
    // There is no default branch, so a compiler that warns about unhandled enum values points here
    // when a subtype is added.
    switch (subtype) {
    case ConnectionSubtype::wifiToWifi:
        A::send(A::controlConnectToAnotherWifiEvent);
        return;
    case ConnectionSubtype::wifiToEthernet:
        A::send(A::controlConnectToEthernetEvent);
        return;
    case ConnectionSubtype::ethernetToWifi:
        A::send(A::controlConnectToWifiEvent);
        return;
    case ConnectionSubtype::ethernetToEthernet:
        A::send(A::controlConnectToAnotherEthernetEvent);
        return;
    }
}

// The target repeats the second half of the subtype: a move from Wi-Fi to cable passes cable and
// wifiToEthernet. Nothing here compares the two, so callers must pass a matching pair.
void ChangeConnectionTypePageController::openInstruction(ConnectionType target, ConnectionSubtype subtype)
{
    sendConnectionAnalytics(subtype);
    // On this route the connectionNavigation key carries a ConnectionType. The Wi-Fi selection and
    // cable routes get a BoxConnectionNavigation under the same key, so a reader must ask for the
    // type that belongs to its own route.
    openRoute(RouteName::connectionInstructionPage, {{AddBoxArguments::connectionNavigation, AddBoxArguments::write(target)},
                                                {AddBoxArguments::connectionSubtype, AddBoxArguments::write(subtype)}});
}

void ChangeConnectionTypePageController::connectedByWifi(ConnectionSubtype subtype)
{
    openInstruction(ConnectionType::wifi, subtype);
}

void ChangeConnectionTypePageController::connectedByCable(ConnectionSubtype subtype)
{
    openInstruction(ConnectionType::cable, subtype);
}

// --- the instruction ------------------------------------------------------------------

void ConnectionInstructionPageController::onInit()
{
    const QVariantMap arguments = AddBoxArguments::current();
    const auto target = AddBoxArguments::read<ConnectionType>(arguments, AddBoxArguments::connectionNavigation);
    const auto subtype = AddBoxArguments::read<ConnectionSubtype>(arguments, AddBoxArguments::connectionSubtype);
    // Both values are required; one alone leaves the page invalid and both properties at their
    // defaults.
    if (!target || !subtype) {
        qCWarning(lcAddBox) << "ConnectionInstructionPageController: expected {\"connectionNavigation\": wifi or cable, "
                               "\"connectionSubtype\": a change}; the page is not opened";
        return;
    }
    connectionType = *target;
    connectionSubtype = *subtype;
    _valid = true;
}

QString ConnectionInstructionPageController::getWarmhouseTitle() const
{
    // Looked up on each call, so the title follows the area that is open at that moment.
    const std::shared_ptr<OpenGrowingArea> area = AddBoxHooks::area();
    return area && area->isAlive() ? area->growingAreaName() : QString();
}

QCoro::Task<> ConnectionInstructionPageController::moveToConnection()
{
    // Repeated taps are stopped here only: startBoxReconnectionProcess sets the flag without
    // testing it, so a direct call would start a second run.
    if (isPopUpRequest.value())
        co_return;
    co_await startBoxReconnectionProcess(connectionType.value());
}

QCoro::Task<int> ConnectionInstructionPageController::disconnectFromTheNetwork() const
{
    const ConnectionSubtype subtype = connectionSubtype.value();
    // The present connection decides, not the target: ethernetToWifi gives 200, while
    // wifiToEthernet gives 500.
    co_return subtype == ConnectionSubtype::ethernetToEthernet || subtype == ConnectionSubtype::ethernetToWifi ? 200
                                                                                                               : 500;
}

QCoro::Task<> ConnectionInstructionPageController::startBoxReconnectionProcess(ConnectionType target)
{
    // Taken before the first wait, so that after each one the coroutine can tell whether this
    // controller still exists.
    const auto alive = aliveGuard();
    isPopUpRequest = true;
    const int status = co_await disconnectFromTheNetwork();
    if (!alive())
        co_return;
    if (status == 200) {
        // The page stays open for one more second with the flag still set, so taps are ignored
        // until it closes.
        if (const bool slept = co_await sleepWhileOpen(1s); !slept || !alive())
            co_return;
        Navigator *navigator = Navigator::instance();
        if (!navigator)
            co_return;
        // Closing the page deletes this controller: nothing of it is read after the close.
        navigator->closePage(RouteName::connectionInstructionPage);
        // target and navigator live in the coroutine's own frame, which is why they can still be
        // read once the page has closed.
        navigator->toNamed(target == ConnectionType::wifi ? RouteName::connectControlBoxPageWifiSelection
                                                          : RouteName::controlBoxByCablePage,
                           {{AddBoxArguments::connectionNavigation,
                             AddBoxArguments::write(BoxConnectionNavigation::reconnection)}});
        co_return;
    }
    // Changes that start from Wi-Fi end here. The flag is cleared before the close because the
    // controller may not be touched afterwards; the failure animation that follows uses no member.
    isPopUpRequest = false;
    if (Navigator *navigator = Navigator::instance())
        navigator->closePage(RouteName::connectionInstructionPage);
    showAnimatedContainer(false);
}

void ConnectionInstructionPageController::gotIt()
{
    if (Navigator *navigator = Navigator::instance())
        navigator->back();
}
