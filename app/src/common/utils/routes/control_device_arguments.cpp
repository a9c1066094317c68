/*
 * Writes and reads the arguments of the device routes. Each writer makes a map with a single
 * entry, and its reader asks for the same key and the same type, so the two have to change
 * together.
 */
#include "common/utils/routes/control_device_arguments.h"

#include "platform/navigation/route_arguments.h"

namespace ControlDeviceArguments {

QVariantMap kind(const QString &deviceType)
{
    return {{deviceTypeKey, deviceType}};
}

QVariantMap devices(const QList<ControlDevice> &list)
{
    // fromValue stores the list under its own C++ type, the one readDevices asks for.
    return {{devicesKey, QVariant::fromValue(list)}};
}

QVariantMap device(const ControlDevice &value)
{
    return {{deviceKey, QVariant::fromValue(value)}};
}

std::optional<QString> readKind(const QVariantMap &arguments)
{
    return RouteArgumentReader("ControlDeviceArguments", arguments).get<QString>(deviceTypeKey);
}

std::optional<QList<ControlDevice>> readDevices(const QVariantMap &arguments)
{
    return RouteArgumentReader("ControlDeviceArguments", arguments).get<QList<ControlDevice>>(devicesKey);
}

std::optional<ControlDevice> readDevice(const QVariantMap &arguments)
{
    return RouteArgumentReader("ControlDeviceArguments", arguments).get<ControlDevice>(deviceKey);
}

} // namespace ControlDeviceArguments
