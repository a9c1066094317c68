/*
 * Holds the input of the password page and passes it on to the connection process page. onInit
 * checks the route argument and prefills the network name, and the name decides whether Connect is
 * enabled. Despite its name, connectViaSSH opens no connection itself: it sends the analytics
 * event, drops the keyboard focus and navigates.
 */
#include "add_box/application/wifi_name_and_password_page_controller.h"

#include "analytics/analytics_events.h"
#include "common/utils/routes/route_names.h"
#include "common/widgets/text/text_editing_controller.h"
#include "platform/navigation/navigator.h"

#include <QApplication>
#include <QWidget>

WifiNameAndPasswordPageController::WifiNameAndPasswordPageController()
    : _networkName(new TextEditingController(this))
    , _password(new TextEditingController(this))
{
}

WifiNameAndPasswordPageController::~WifiNameAndPasswordPageController() = default;

void WifiNameAndPasswordPageController::onInit()
{
    const QVariantMap arguments = AddBoxArguments::current();
    const auto navigation = AddBoxArguments::read<BoxConnectionNavigation>(arguments, AddBoxArguments::connectionNavigation);
    if (!navigation) {
        qCWarning(lcAddBox) << "WifiNameAndPasswordPageController: expected {\"connectionNavigation\": connection or "
                               "reconnection, \"ssid\"}; the page is not opened";
        return;
    }
    connectionNavigation = *navigation;
    ssid = AddBoxArguments::text(arguments, AddBoxArguments::ssid);
    _valid = true;
    _networkName->setText(ssid);
    // Called directly so that the prefilled name sets isEnable without waiting for an edit; an
    // empty name leaves Connect disabled.
    onSsidChanged(ssid);
}

void WifiNameAndPasswordPageController::onSsidChanged(const QString &text)
{
    setIsEnable(!text.isEmpty());
}

// With Focus::password the name hint shows and the password hint hides; with Focus::none both
// show.
void WifiNameAndPasswordPageController::focusChanged(Focus focus)
{
    showNetworkNameHint = focus != Focus::networkName;
    showPasswordHint = focus != Focus::password;
}

QCoro::Task<> WifiNameAndPasswordPageController::connectViaSSH()
{
    if (!isEnable.value())
        co_return;
    AnalyticsAddBoxRepository::send(AnalyticsAddBoxRepository::boxConnectionButtonClick);
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    // The name is taken from the text field, not from ssid. The navigation kind goes out under the
    // key connection, although this page receives it as connectionNavigation.
    if (Navigator *navigator = Navigator::instance())
        navigator->toNamed(RouteName::connectionProcessPage,
                           {{AddBoxArguments::ssid, _networkName->text()},
                            {AddBoxArguments::password, _password->text()},
                            {AddBoxArguments::connection, AddBoxArguments::write(connectionNavigation)}});
}
