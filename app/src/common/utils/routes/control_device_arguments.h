#pragma once

#include "common/models/control_device.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// The arguments of the device-automation routes, one writer and one reader each, shared by
// the control tab that opens them and the pages that read them.
//
// - "/addControlDevicePage", "/timeAndDurationSelectionPage": the device kind ("deviceType").
// - "/innerDeviceByTypePage": "devices", or "fetchFromServer" with "type".
// - "/settingsPageForDeviceByTypePage": the devices of one kind ("devices").
// - "/scheduledBasedSettingsPage", "/lightingPage": one device ("controlDevice").
namespace ControlDeviceArguments {

inline const QString deviceTypeKey = QStringLiteral("deviceType");
inline const QString devicesKey = QStringLiteral("devices");
inline const QString deviceKey = QStringLiteral("controlDevice");
inline const QString typeKey = QStringLiteral("type");
inline const QString fetchFromServerKey = QStringLiteral("fetchFromServer");

QVariantMap kind(const QString &deviceType);
QVariantMap devices(const QList<ControlDevice> &devices);
QVariantMap device(const ControlDevice &device);

// Absent when the key is missing or holds another type (logged as the opener's fault).
std::optional<QString> readKind(const QVariantMap &arguments);
std::optional<QList<ControlDevice>> readDevices(const QVariantMap &arguments);
std::optional<ControlDevice> readDevice(const QVariantMap &arguments);

} // namespace ControlDeviceArguments
