#pragma once

#include "common/models/wire_enum.h"

#include <QLoggingCategory>
#include <QString>
#include <QVariantMap>

#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcAddBox)

// How the unit reaches the internet.
enum class ConnectionType { wifi, cable };
// A new unit, or one that moves to another network.
enum class BoxConnectionNavigation { connection, reconnection };
// A change of an attached unit's network: the present connection first, the new one second.
enum class ConnectionSubtype { wifiToWifi, wifiToEthernet, ethernetToWifi, ethernetToEthernet };
// What made the last fetch of the unit's networks fail; the page shows one block for both.
enum class NetworkErrorType { notConnectedToNetwork, localNetworkPermissionDenied };

template<>
struct WireEnum<ConnectionType>
{
    static constexpr const char *typeName = "ConnectionType";
    static constexpr std::array entries = {
        EnumEntry<ConnectionType>{ConnectionType::wifi, "wifi", "wifi"},
        EnumEntry<ConnectionType>{ConnectionType::cable, "cable", "cable"},
    };
};

template<>
struct WireEnum<BoxConnectionNavigation>
{
    static constexpr const char *typeName = "BoxConnectionNavigation";
    static constexpr std::array entries = {
        EnumEntry<BoxConnectionNavigation>{BoxConnectionNavigation::connection, "connection", "connection"},
        EnumEntry<BoxConnectionNavigation>{BoxConnectionNavigation::reconnection, "reconnection", "reconnection"},
    };
};

template<>
struct WireEnum<ConnectionSubtype>
{
    static constexpr const char *typeName = "ConnectionSubtype";
    static constexpr std::array entries = {
        EnumEntry<ConnectionSubtype>{ConnectionSubtype::wifiToWifi, "wifiToWifi", "wifiToWifi"},
        EnumEntry<ConnectionSubtype>{ConnectionSubtype::wifiToEthernet, "wifiToEthernet", "wifiToEthernet"},
        EnumEntry<ConnectionSubtype>{ConnectionSubtype::ethernetToWifi, "ethernetToWifi", "ethernetToWifi"},
        EnumEntry<ConnectionSubtype>{ConnectionSubtype::ethernetToEthernet, "ethernetToEthernet", "ethernetToEthernet"},
    };
};

template<>
struct WireEnum<NetworkErrorType>
{
    static constexpr const char *typeName = "NetworkErrorType";
    static constexpr std::array entries = {
        EnumEntry<NetworkErrorType>{NetworkErrorType::notConnectedToNetwork, "notConnectedToNetwork", "notConnectedToNetwork"},
        EnumEntry<NetworkErrorType>{NetworkErrorType::localNetworkPermissionDenied, "localNetworkPermissionDenied",
                                    "localNetworkPermissionDenied"},
    };
};

// The route arguments of the connection pages. The navigator's arguments are maps, so the
// routes whose argument is one bare value take it under one key. Each value travels as its
// name; a reader answers nothing for a missing key or a value of another shape.
namespace AddBoxArguments {

inline const QString connectionType = QStringLiteral("connectionType");
inline const QString connectionNavigation = QStringLiteral("connectionNavigation");
inline const QString connectionSubtype = QStringLiteral("connectionSubtype");
inline const QString ssid = QStringLiteral("ssid");
inline const QString password = QStringLiteral("password");
inline const QString connection = QStringLiteral("connection");

template<typename E>
QVariant write(E value)
{
    return enumName(value);
}

template<typename E>
std::optional<E> read(const QVariantMap &arguments, const QString &key)
{
    const QVariant value = arguments.value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return enumFromName<E>(value.toString());
}

// The text under the key; "" when it is missing, null or not a text.
QString text(const QVariantMap &arguments, const QString &key);

// The arguments of the route on top of the navigator; none without one.
QVariantMap current();

} // namespace AddBoxArguments
