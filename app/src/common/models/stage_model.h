#pragma once

#include "common/converters/date_time.h"
#include "common/models/ordered_map.h"
#include "common/models/record_identity.h"
#include "common/models/solution_model.h"
#include "common/models/task_template_model.h"
#include "common/models/wire_enum.h"

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

enum class StageType { initial, ordinary, yield };

template<>
struct WireEnum<StageType>
{
    static constexpr const char *typeName = "StageType";
    static constexpr std::array entries = {
        EnumEntry<StageType>{StageType::initial, "initial", "initial"},
        EnumEntry<StageType>{StageType::ordinary, "ordinary", "ordinary"},
        EnumEntry<StageType>{StageType::yield, "yield", "yield"},
    };
};

struct StageTypeExtension
{
    // Absent gives ordinary; otherwise the lower-cased text must be a wire string, else
    // throws "Unknown StageType: <text>".
    static StageType fromJson(const std::optional<QString> &text);

    bool operator==(const StageTypeExtension &) const = default;
};

// How the limit codes of a stage are grouped for display.
enum class TechmapIndicatorGroup { marks, watering, lightHours };

template<>
struct WireEnum<TechmapIndicatorGroup>
{
    static constexpr const char *typeName = "TechmapIndicatorGroup";
    static constexpr std::array entries = {
        EnumEntry<TechmapIndicatorGroup>{TechmapIndicatorGroup::marks, "marks", "marks"},
        EnumEntry<TechmapIndicatorGroup>{TechmapIndicatorGroup::watering, "watering", "watering"},
        EnumEntry<TechmapIndicatorGroup>{TechmapIndicatorGroup::lightHours, "lightHours", "lightHours"},
    };
};

// Every stage limit is a minimum-maximum pair.
enum class IndicatorValueMode { range };

template<>
struct WireEnum<IndicatorValueMode>
{
    static constexpr const char *typeName = "IndicatorValueMode";
    static constexpr std::array entries = {
        EnumEntry<IndicatorValueMode>{IndicatorValueMode::range, "range", "range"},
    };
};

// The lower and upper limit of one indicator during a stage.
struct StageMinMax
{
    std::optional<double> min;
    std::optional<double> max;

    // "min" and "max" must be texts (the backend sends decimal texts); a text that is no
    // number reads absent.
    static StageMinMax fromJson(const QJsonObject &json);
    // The same form as read: decimal texts, the empty text for an absent bound.
    QJsonObject toJson() const;
    friend bool operator==(const StageMinMax &, const StageMinMax &) = default;
};

using StageLimits = OrderedMap<StageMinMax>;
using StageComponents = OrderedMap<std::optional<double>>;

// A full stage of a technological map.
struct StageModel
{
    QString id;
    QString name;
    std::optional<int> durationDays;
    QString description;
    QString wateringDescription;
    QString ppps; // plant-protection treatments
    std::optional<StageType> type;
    StageLimits limits;
    StageComponents components;
    QList<SolutionModel> solutions;
    QList<TaskTemplateModel> taskTemplates;

    static StageModel fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    // The body of a stage update: no type, recipes or templates.
    QJsonObject toPatch() const;

    bool operator==(const StageModel &) const = default;
};

struct StageModelComparison
{
    // Id, name, duration, texts, limits and components; type, recipes and templates do not count.
    static bool isEqual(const StageModel &a, const StageModel &b);
    static bool isEqualWithoutId(const StageModel &a, const StageModel &b);

    bool operator==(const StageModelComparison &) const = default;
};

// The short stage inside a section's map.
struct SimpleStage
{
    QString id;
    QString name;
    std::optional<int> lightHours;
    StageType type = StageType::ordinary;
    RecordIdentity identity;

    static SimpleStage fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    static SimpleStage fromStageModel(const StageModel &stage);

    bool operator==(const SimpleStage &) const = default;
};

// The planned period of a stage in a section, read as written (no area conversion).
struct StageInterval
{
    DateTime start;
    DateTime end;

    static StageInterval fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    // "05.03 - 20.04"
    QString formatMMDD() const;

    bool operator==(const StageInterval &) const = default;
};

// A stage a section actually entered.
struct StageTransition
{
    QString id;   // the stage entered
    QString name; // that stage's name
    DateTime start; // UTC
    std::optional<DateTime> end; // UTC

    static StageTransition fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const StageTransition &) const = default;
};

Q_DECLARE_METATYPE(StageModel)
