#pragma once

#include "common/models/wire_enum.h"

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

// A crop variety as the varieties search lists it and as a section embeds it.
struct VarietyModel
{
    QString id;
    std::optional<QString> cropId;
    QString title;

    // {"id", "title", "crop_id"}
    static VarietyModel fromJson(const QJsonObject &json);
    // The form embedded in a section: {"id", "full_name", "crop_id"}.
    static VarietyModel fromJsonSecondForm(const QJsonObject &json);
    // Always written with "title".
    QJsonObject toJson() const;

    bool operator==(const VarietyModel &) const = default;
};

// The variety of a technological map.
struct SimpleVarietyModel
{
    QString id;
    bool isGeneric = false;
    QList<QString> features;

    static SimpleVarietyModel fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const SimpleVarietyModel &) const = default;
};

enum class Substrate { soil, soilMixture, mineralWool, peat, perlite, sawdust, coconut, hay };

template<>
struct WireEnum<Substrate>
{
    static constexpr const char *typeName = "Substrate";
    static constexpr std::array entries = {
        EnumEntry<Substrate>{Substrate::soil, "soil", "soil"},
        EnumEntry<Substrate>{Substrate::soilMixture, "soilMixture", "soil_mixture"},
        EnumEntry<Substrate>{Substrate::mineralWool, "mineralWool", "mineral_wool"},
        EnumEntry<Substrate>{Substrate::peat, "peat", "peat"},
        EnumEntry<Substrate>{Substrate::perlite, "perlite", "perlite"},
        EnumEntry<Substrate>{Substrate::sawdust, "sawdust", "sawdust"},
        EnumEntry<Substrate>{Substrate::coconut, "coconut", "coconut"},
        EnumEntry<Substrate>{Substrate::hay, "hay", "hay"},
    };
};

struct SubstrateExtension
{
    // Exact wire string; any other text gives absent.
    static std::optional<Substrate> fromJson(const QString &wire);

    bool operator==(const SubstrateExtension &) const = default;
};

struct SubstrateTitleHelper
{
    // The translation of the wire string, which is also the title key.
    static QString getTitle(Substrate substrate);

    bool operator==(const SubstrateTitleHelper &) const = default;
};

// Soil growing, hydroponics, low-volume growing; no wire form in the records.
enum class Technology { soil, hydroponic, lowVolume };

template<>
struct WireEnum<Technology>
{
    static constexpr const char *typeName = "Technology";
    static constexpr std::array entries = {
        EnumEntry<Technology>{Technology::soil, "soil", "soil"},
        EnumEntry<Technology>{Technology::hydroponic, "hydroponic", "hydroponic"},
        EnumEntry<Technology>{Technology::lowVolume, "lowVolume", "lowVolume"},
    };
};

// The unit of a map's yield forecast; the wire form is the id.
enum class YieldUnit { kgM, unM, kgBr, unBr };

template<>
struct WireEnum<YieldUnit>
{
    static constexpr const char *typeName = "YieldUnit";
    static constexpr std::array entries = {
        EnumEntry<YieldUnit>{YieldUnit::kgM, "kgM", "kg_m"},
        EnumEntry<YieldUnit>{YieldUnit::unM, "unM", "un_m"},
        EnumEntry<YieldUnit>{YieldUnit::kgBr, "kgBr", "kg_br"},
        EnumEntry<YieldUnit>{YieldUnit::unBr, "unBr", "un_br"},
    };
};

struct YieldUnitX
{
    // The four ids, the older "kg_per_m2" and "kg_per_plant"; anything else is kgBr.
    static YieldUnit fromId(const QString &id);
    static QString id(YieldUnit unit) { return enumWire(unit); }
    static QString title(YieldUnit unit);
    // The unit of a map that has none.
    static QString defaultId() { return QStringLiteral("kg_br"); }

    bool operator==(const YieldUnitX &) const = default;
};

// The forecast yield range of a map as read.
struct YieldForecast
{
    std::optional<double> min;
    std::optional<double> max;

    // Numbers and numeric texts are accepted; anything else reads absent. Never throws.
    static YieldForecast fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const YieldForecast &) const = default;
};

// The forecast as sent in a map patch.
struct YieldForecastPatch
{
    std::optional<double> min;
    std::optional<double> max;

    QJsonObject toJson() const;

    bool operator==(const YieldForecastPatch &) const = default;
};

Q_DECLARE_METATYPE(VarietyModel)
