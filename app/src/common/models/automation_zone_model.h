#pragma once

#include "common/converters/date_time.h"
#include "common/models/indicator.h"
#include "common/models/wire_enum.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The indicators a climate zone regulates, each with its wire code.
enum class AutomationZoneIndicatorType { airTemperature, airHumidity, co2Concentration };

template<>
struct WireEnum<AutomationZoneIndicatorType>
{
    static constexpr const char *typeName = "AutomationZoneIndicatorType";
    static constexpr std::array entries = {
        EnumEntry<AutomationZoneIndicatorType>{AutomationZoneIndicatorType::airTemperature, "airTemperature",
                                               "air_temperature"},
        EnumEntry<AutomationZoneIndicatorType>{AutomationZoneIndicatorType::airHumidity, "airHumidity", "air_humidity"},
        EnumEntry<AutomationZoneIndicatorType>{AutomationZoneIndicatorType::co2Concentration, "co2Concentration",
                                               "co2_concentration"},
    };
};

struct AutomationZoneIndicatorTypeX
{
    static Indicator indicator(AutomationZoneIndicatorType type);
    // Exact wire code; any other throws "Unsupported automation zone indicator: <code>".
    static AutomationZoneIndicatorType fromCode(const QString &code);

    bool operator==(const AutomationZoneIndicatorTypeX &) const = default;
};

enum class AutomationZoneAirCirculationAlgorithm { constant, pulse };

template<>
struct WireEnum<AutomationZoneAirCirculationAlgorithm>
{
    static constexpr const char *typeName = "AutomationZoneAirCirculationAlgorithm";
    static constexpr std::array entries = {
        EnumEntry<AutomationZoneAirCirculationAlgorithm>{AutomationZoneAirCirculationAlgorithm::constant, "constant",
                                                         "constant"},
        EnumEntry<AutomationZoneAirCirculationAlgorithm>{AutomationZoneAirCirculationAlgorithm::pulse, "pulse", "pulse"},
    };
};

struct AutomationZoneAirCirculationAlgorithmX
{
    // Exact wire text; any other throws "Unsupported air circulation algorithm: <text>".
    static AutomationZoneAirCirculationAlgorithm fromCode(const QString &code);

    bool operator==(const AutomationZoneAirCirculationAlgorithmX &) const = default;
};

// A target from a given moment on.
struct AutomationZoneTargetScheduleItem
{
    DateTime startAt; // UTC; no growing-area conversion
    std::optional<double> target;

    static AutomationZoneTargetScheduleItem fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const AutomationZoneTargetScheduleItem &) const = default;
};

// One regulated indicator of a zone.
struct AutomationZoneIndicatorModel
{
    AutomationZoneIndicatorType indicator = AutomationZoneIndicatorType::airTemperature;
    std::optional<double> dayTarget;
    std::optional<double> nightTarget;
    double increaseRate = 0;
    double decreaseRate = 0;
    bool targetDetectionEnabled = false;
    QList<AutomationZoneTargetScheduleItem> targetSchedule;

    static AutomationZoneIndicatorModel fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    struct Changes
    {
        std::optional<std::optional<double>> dayTarget; // an empty optional clears it
        std::optional<std::optional<double>> nightTarget;
        std::optional<double> increaseRate;
        std::optional<double> decreaseRate;
        std::optional<bool> targetDetectionEnabled;
    };
    // The type and the schedule are always kept.
    AutomationZoneIndicatorModel copyWith(const Changes &changes) const;

    bool operator==(const AutomationZoneIndicatorModel &) const = default;
};

struct AutomationZoneAirCirculationSlot
{
    QString startTime; // "HH:MM"
    QString endTime;

    static AutomationZoneAirCirculationSlot fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const AutomationZoneAirCirculationSlot &) const = default;
};

// The air circulation programme of a zone.
struct AutomationZoneAirCirculationModel
{
    AutomationZoneAirCirculationAlgorithm algorithm = AutomationZoneAirCirculationAlgorithm::constant;
    QString pulseDuration; // "HH:MM:SS"
    QString pauseDuration;
    QList<AutomationZoneAirCirculationSlot> timeSlots; // "slots" (a reserved word of Qt)
    bool enabled = false;

    static AutomationZoneAirCirculationModel fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const AutomationZoneAirCirculationModel &) const = default;
};

// A control unit's climate automation zone.
struct AutomationZoneModel
{
    QString id;
    QString name;
    QList<AutomationZoneIndicatorModel> indicators;
    std::optional<AutomationZoneAirCirculationModel> airCirculation;

    static AutomationZoneModel fromJson(const QJsonObject &json);
    // Elements that are not objects are skipped.
    static QList<AutomationZoneModel> listFromJson(const QJsonArray &json);
    QJsonObject toJson() const;

    struct Changes
    {
        std::optional<QList<AutomationZoneIndicatorModel>> indicators;
        // Left out keeps the programme; an empty optional clears it.
        std::optional<std::optional<AutomationZoneAirCirculationModel>> airCirculation;
    };
    AutomationZoneModel copyWith(const Changes &changes) const;

    bool operator==(const AutomationZoneModel &) const = default;
};

// The body that updates one regulated indicator; a cleared target is sent as null.
struct UpdateAutomationZoneIndicatorRequest
{
    std::optional<double> dayTarget;
    std::optional<double> nightTarget;
    double increaseRate = 0;
    double decreaseRate = 0;
    bool targetDetectionEnabled = false;

    QJsonObject toJson() const;

    bool operator==(const UpdateAutomationZoneIndicatorRequest &) const = default;
};

// The body that updates the air circulation, written exactly as the model writes it.
struct UpdateAutomationZoneAirCirculationRequest
{
    AutomationZoneAirCirculationModel programme;

    QJsonObject toJson() const { return programme.toJson(); }

    bool operator==(const UpdateAutomationZoneAirCirculationRequest &) const = default;
};
