#pragma once

#include "common/models/wire_enum.h"

#include <QJsonObject>
#include <QList>
#include <QString>

enum class ControlUnitStatus { online, offline, unknown };

template<>
struct WireEnum<ControlUnitStatus>
{
    static constexpr const char *typeName = "ControlUnitStatus";
    static constexpr std::array entries = {
        EnumEntry<ControlUnitStatus>{ControlUnitStatus::online, "online", "online"},
        EnumEntry<ControlUnitStatus>{ControlUnitStatus::offline, "offline", "offline"},
        EnumEntry<ControlUnitStatus>{ControlUnitStatus::unknown, "unknown", "unknown"},
    };
};

// The greenhouse controller as the backend lists it for a growing area. Texts read by
// their text form, an empty text for missing or null.
struct ControlUnit
{
    QString mac;
    ControlUnitStatus status = ControlUnitStatus::unknown;

    // Takes the unit itself or the unit wrapped under "control_unit"; logs the raw status.
    static ControlUnit fromJson(const QJsonObject &json);

    bool operator==(const ControlUnit &) const = default;
};

struct AvailableControlUnitZone
{
    QString id;
    QString name;

    static AvailableControlUnitZone fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const AvailableControlUnitZone &) const = default;
};

struct AvailableControlUnitChannel
{
    QString deviceId;
    QString deviceName;

    static AvailableControlUnitChannel fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const AvailableControlUnitChannel &) const = default;
};

struct AvailableControlUnitSensor
{
    QString deviceId;
    QString deviceName;
    QString deviceElementId;
    QString deviceElementName;

    static AvailableControlUnitSensor fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const AvailableControlUnitSensor &) const = default;
};

// Registers the unit, identified by the key it gave on its access point, with a growing
// area. The key is a secret of the installation and is never logged.
struct CreateControlUnitRequest
{
    QString registrationKey;
    QString growingAreaId;

    QJsonObject toJson() const;

    bool operator==(const CreateControlUnitRequest &) const = default;
};

// Binds the unit with this MAC address to one of its zones.
struct SetControlUnitRequest
{
    QString mac;
    QString externalZoneId;

    QJsonObject toJson() const;

    bool operator==(const SetControlUnitRequest &) const = default;
};

// Sent to the unit's local interface: the network to join and its password (a secret,
// never logged).
struct WifiConnectionRequest
{
    QString wlan;
    QString password;

    QJsonObject toJson() const;

    bool operator==(const WifiConnectionRequest &) const = default;
};

struct RegistrationKeyResponse
{
    QString key; // a secret, never logged

    static RegistrationKeyResponse fromJson(const QJsonObject &json);

    bool operator==(const RegistrationKeyResponse &) const = default;
};

struct WlansResponse
{
    QList<QString> wlans;

    // "wlans" must be a list or null/missing.
    static WlansResponse fromJson(const QJsonObject &json);

    bool operator==(const WlansResponse &) const = default;
};
