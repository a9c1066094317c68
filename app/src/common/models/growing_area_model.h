#pragma once

#include "common/models/daytime_interval.h"
#include "common/models/wire_enum.h"

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

enum class GrowingAreaType { cityFarm, greenhouse, growbox };

template<>
struct WireEnum<GrowingAreaType>
{
    static constexpr const char *typeName = "GrowingAreaType";
    static constexpr std::array entries = {
        EnumEntry<GrowingAreaType>{GrowingAreaType::cityFarm, "cityFarm", "city_farm"},
        EnumEntry<GrowingAreaType>{GrowingAreaType::greenhouse, "greenhouse", "greenhouse"},
        EnumEntry<GrowingAreaType>{GrowingAreaType::growbox, "growbox", "growbox"},
    };
};

enum class GrowingAreaSubtype { hotbed, standardWarmhouse, industrialWarmhouse, solarLightingRoom };

template<>
struct WireEnum<GrowingAreaSubtype>
{
    static constexpr const char *typeName = "GrowingAreaSubtype";
    static constexpr std::array entries = {
        EnumEntry<GrowingAreaSubtype>{GrowingAreaSubtype::hotbed, "hotbed", "hotbed"},
        EnumEntry<GrowingAreaSubtype>{GrowingAreaSubtype::standardWarmhouse, "standardWarmhouse",
                                      "standard_warmhouse"},
        EnumEntry<GrowingAreaSubtype>{GrowingAreaSubtype::industrialWarmhouse, "industrialWarmhouse",
                                      "industrial_warmhouse"},
        EnumEntry<GrowingAreaSubtype>{GrowingAreaSubtype::solarLightingRoom, "solarLightingRoom",
                                      "solar_lighting_room"},
    };
};

// Exact, case-sensitive wire strings; any other text throws "Unknown GrowingAreaType: …".
struct GrowingAreaTypeExtension
{
    static GrowingAreaType fromJson(const QString &wire);

    bool operator==(const GrowingAreaTypeExtension &) const = default;
};

struct GrowingAreaSubtypeExtension
{
    static GrowingAreaSubtype fromJson(const QString &wire);

    bool operator==(const GrowingAreaSubtypeExtension &) const = default;
};

// A geographic point; coordinates that do not read as numbers read as 0, so a location
// never fails to read.
struct GrowingAreaLocation
{
    double lat = 0;
    double lon = 0;

    static GrowingAreaLocation fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const GrowingAreaLocation &) const = default;
};

struct SimpleGrowingAreaModel;

// The fields a growing area and the wizard's draft share; the sizes are what the grower
// entered, neither checked nor derived from one another.
struct GrowingAreaFields
{
    std::optional<double> length;
    std::optional<double> width;
    std::optional<double> height;
    std::optional<double> area;
    std::optional<GrowingAreaType> type;
    std::optional<GrowingAreaSubtype> subtype;
    std::optional<int> tiersCount;
    std::optional<int> tanksCount;
    std::optional<bool> hasCo2Generator;
    std::optional<QString> name;
    std::optional<QString> companyId;
    // The area's offset from UTC as the backend sends it; the time converter normalises it.
    std::optional<QString> tzOffset;
    std::optional<GrowingAreaLocation> location;
    std::optional<DaytimeInterval> daytimeInterval;

    bool operator==(const GrowingAreaFields &) const = default;
};

struct GrowingAreaModel : GrowingAreaFields
{
    QString id;

    static GrowingAreaModel fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    SimpleGrowingAreaModel toSimple() const;

    bool operator==(const GrowingAreaModel &) const = default;
};

// A growing area in the company list of the main menu.
struct SimpleGrowingAreaModel
{
    QString id;
    std::optional<double> area;
    std::optional<QString> name;
    std::optional<QString> companyId;

    // "area" arrives as a decimal text here; a number or another type fails the read.
    static SimpleGrowingAreaModel fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    GrowingAreaModel toGrowingAreaModel() const;

    bool operator==(const SimpleGrowingAreaModel &) const = default;
};

// The body that creates or replaces a growing area (the id travels in the address).
struct CreateGrowingAreaModel
{
    std::optional<double> length;
    std::optional<double> width;
    std::optional<double> height;
    std::optional<double> area;
    std::optional<QString> type;    // wire string
    std::optional<QString> subtype; // wire string
    std::optional<int> tiersCount;
    std::optional<int> tanksCount;
    std::optional<bool> hasCo2Generator;
    std::optional<QString> name;
    std::optional<QString> companyId;
    std::optional<GrowingAreaLocation> location;
    std::optional<DaytimeInterval> daytimeInterval;

    static CreateGrowingAreaModel fromBase(const GrowingAreaModel &model,
                                           const std::optional<DaytimeInterval> &daytimeInterval);
    QJsonObject toJson() const;

    bool operator==(const CreateGrowingAreaModel &) const = default;
};

// The growing-area wizard's editable copy; never sent to the backend as such.
struct GrowingAreaDraftModel : GrowingAreaFields
{
    std::optional<QString> id;

    struct Changes
    {
        std::optional<bool> hasCo2Generator;
        std::optional<GrowingAreaLocation> location;
        std::optional<QString> name;
        std::optional<GrowingAreaSubtype> subtype;
        std::optional<int> tanksCount;
        std::optional<int> tiersCount;
    };

    static GrowingAreaDraftModel fromModel(const GrowingAreaModel &model);
    // Each given value replaces its field; an absent one keeps it.
    GrowingAreaDraftModel copyWith(const Changes &changes) const;
    CreateGrowingAreaModel toCreateModel() const;
    // The wizard's own form: camel-case keys, value names instead of wire strings.
    QJsonObject toJson() const;

    bool operator==(const GrowingAreaDraftModel &) const = default;
};

struct GrowingAreaMeteoIndicators
{
    QList<QString> indicators;

    static GrowingAreaMeteoIndicators fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const GrowingAreaMeteoIndicators &) const = default;
};

Q_DECLARE_METATYPE(GrowingAreaModel)
Q_DECLARE_METATYPE(GrowingAreaDraftModel)
