#pragma once

#include "common/models/wire_enum.h"
#include "platform/controllers/controller.h"
#include "platform/services/permissions.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

// The translated texts shown for the seven device kinds ("watering", "lighting",
// "heating", "venting", "vents", "cooling", "drying"); an empty text for any other kind.
class ControlConsts
{
public:
    static QString getControlElementTitle(const QString &kind);
    static QString getControlDeviceTitleSecondStyle(const QString &kind);
    static QString getControlDeviceTitleThirdStyle(const QString &kind);
    static QString getControlElementThirdTitle(const QString &kind);
    static QString getControlElementConnectionTitle(const QString &kind);
    static QString getControlInProcessTitle(const QString &kind);
    static QString getAmountOfTimesDescription(const QString &kind);
    static QString getSunriseTimeDescription(const QString &kind);
    // No kind is in development any more, so every device element is usable.
    static bool isInDeveloping(const QString &kind);
};

struct TypeOfLight
{
    // "only_sun", "sun_and_lamp", "only_lamp" (exact); an empty text for any other.
    static QString getTitle(const QString &lightType);
};

enum class WateringAutomatizationType { schedule, sunrise };

template<>
struct WireEnum<WateringAutomatizationType>
{
    static constexpr const char *typeName = "WateringAutomatizationType";
    static constexpr std::array entries = {
        EnumEntry<WateringAutomatizationType>{WateringAutomatizationType::schedule, "schedule", "schedule"},
        EnumEntry<WateringAutomatizationType>{WateringAutomatizationType::sunrise, "sunrise", "sunrise"},
    };
};

// One run of an automated device: at a clock time ("HH:MM") or at an offset from sunrise
// ("sunrise+01:30"), for a number of minutes.
struct WateringScheduleItem
{
    WateringAutomatizationType type = WateringAutomatizationType::schedule;
    QString time;
    std::optional<QString> displayTime;
    int duration = 0; // minutes

    static QString formatSunriseTime(const QString &time);
    // Clock times first, then sunrise offsets, each group by plain text comparison.
    static QList<WateringScheduleItem> sortScheduleItems(const QList<WateringScheduleItem> &items);
    // The log form of an item.
    QString debugText() const;
};

// Location and notification permissions: this desktop platform asks nothing and grants both.
// Registered app-wide at start; the answers need no instance, so callers use them directly.
class DevicePermissionController : public Controller
{
    Q_OBJECT
public:
    using Controller::Controller;

    static QCoro::Task<PermissionStatus> locationPermission();
    static QCoro::Task<PermissionStatus> notificationPermission();
};

// A line with the translated "available_devices" in grey and a small activity indicator.
class DeviceLoader : public QWidget
{
public:
    explicit DeviceLoader(QWidget *parent = nullptr);
};
