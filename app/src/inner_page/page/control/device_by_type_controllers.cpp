#include "inner_page/page/control/device_by_type_controllers.h"

#include "common/models/device_kinds.h"
#include "common/utils/routes/control_device_arguments.h"
#include "common/utils/routes/route_names.h"
#include "common/widgets/kit_text.h"
#include "inner_page/inner_page_log.h"
#include "platform/navigation/navigator.h"
#include "platform/navigation/route_arguments.h"

#include <QFontMetricsF>

namespace {

QVariantMap routeArguments()
{
    Navigator *navigator = Navigator::instance();
    return navigator ? navigator->arguments() : QVariantMap();
}

} // namespace

void InnerDeviceByTypePageController::onInit()
{
    const QVariantMap arguments = routeArguments();
    const RouteArgumentReader reader("InnerDeviceByTypePageArguments", arguments);
    if (reader.get<bool>(ControlDeviceArguments::fetchFromServerKey).value_or(false)) {
        type = reader.get<QString>(ControlDeviceArguments::typeKey);
        fetchDevicesByType();
        return;
    }
    if (const auto list = ControlDeviceArguments::readDevices(arguments))
        devices = *list;
}

QString InnerDeviceByTypePageController::getTypeTitle() const
{
    const std::optional<QString> kind = type.value();
    return kind ? ControlConsts::getControlElementTitle(*kind) : QString();
}

void InnerDeviceByTypePageController::fetchDevicesByType()
{
    // No request lists the devices of a kind yet; the page shows its loading line.
    isLoading = true;
}

void InnerDeviceByTypePageController::toSettingsPage()
{
    if (Navigator *navigator = Navigator::instance())
        navigator->toNamed(RouteName::settingsPageForDeviceByTypePage, ControlDeviceArguments::devices(devices.value()));
}

void InnerDeviceByTypePageController::toConnectDevicePage()
{
    // Adding a device from here has no destination yet; the first device is only read.
    const QList<ControlDevice> list = devices.value();
    if (!list.isEmpty())
        qCDebug(lcInnerPage) << "toConnectDevicePage" << list.first().kind;
}

int InnerDeviceByTypePageController::highlightedItem(int tabIndex)
{
    if (tabIndex >= 0 && tabIndex <= 2)
        return tabIndex;
    return tabIndex == 4 ? 3 : 0;
}

int InnerDeviceByTypePageController::tabForItem(int item)
{
    return item == 3 ? 4 : item;
}

QString InnerDeviceByTypePageController::headerText(const QString &title, const QString &name, const TextStyle &style,
                                                    double width)
{
    // A page without a type (or an area without a name) shows the other part alone, not a
    // lone point before or after it.
    if (title.isEmpty() || name.isEmpty())
        return title.isEmpty() ? name : title;
    const QString oneLine = title + QStringLiteral(". ") + name;
    if (KitText::width(style, oneLine) <= width - 54)
        return oneLine;
    return title + QStringLiteral(".\n") + name;
}

void SettingsPageForDeviceByTypePageController::onInit()
{
    if (const auto list = ControlDeviceArguments::readDevices(routeArguments()))
        devices = *list;
}

QString SettingsPageForDeviceByTypePageController::getType() const
{
    return {};
}
