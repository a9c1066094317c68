#include "common/models/variety_model.h"

#include "common/models/json_read.h"
#include "common/utils/translation_lookup.h"

namespace {

VarietyModel readVariety(const QJsonObject &json, const QString &titleKey)
{
    return {JsonRead::requiredString(json, QStringLiteral("id")),
            JsonRead::optionalString(json, QStringLiteral("crop_id")), JsonRead::requiredString(json, titleKey)};
}

QJsonObject rangeJson(const std::optional<double> &min, const std::optional<double> &max)
{
    return {{QStringLiteral("min"), jsonOrNull(min)}, {QStringLiteral("max"), jsonOrNull(max)}};
}

} // namespace

VarietyModel VarietyModel::fromJson(const QJsonObject &json)
{
    return readVariety(json, QStringLiteral("title"));
}

VarietyModel VarietyModel::fromJsonSecondForm(const QJsonObject &json)
{
    return readVariety(json, QStringLiteral("full_name"));
}

QJsonObject VarietyModel::toJson() const
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("title"), title}, {QStringLiteral("crop_id"), jsonOrNull(cropId)}};
}

SimpleVarietyModel SimpleVarietyModel::fromJson(const QJsonObject &json)
{
    return {JsonRead::requiredString(json, QStringLiteral("id")), JsonRead::requiredBool(json, QStringLiteral("is_generic")),
            textFormsOf(JsonRead::arrayOrEmpty(json, QStringLiteral("features")))};
}

QJsonObject SimpleVarietyModel::toJson() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("is_generic"), isGeneric},
            {QStringLiteral("features"), jsonTextArray(features)}};
}

std::optional<Substrate> SubstrateExtension::fromJson(const QString &wire)
{
    return enumFromWire<Substrate>(wire);
}

QString SubstrateTitleHelper::getTitle(Substrate substrate)
{
    return TranslationLookup::text(enumWire(substrate));
}

YieldUnit YieldUnitX::fromId(const QString &id)
{
    if (id == QLatin1String("kg_per_m2"))
        return YieldUnit::kgM;
    if (id == QLatin1String("kg_per_plant"))
        return YieldUnit::kgBr;
    return enumFromWire<YieldUnit>(id).value_or(YieldUnit::kgBr);
}

QString YieldUnitX::title(YieldUnit unit)
{
    switch (unit) {
    case YieldUnit::kgM:
        return TranslationLookup::text(QStringLiteral("productivity_measure_kg_m"));
    case YieldUnit::unM:
        return TranslationLookup::text(QStringLiteral("productivity_measure_piece_m"));
    case YieldUnit::kgBr:
        return TranslationLookup::text(QStringLiteral("productivity_measure_kg_bush"));
    case YieldUnit::unBr:
        break;
    }
    return TranslationLookup::text(QStringLiteral("productivity_measure_piece_bush"));
}

YieldForecast YieldForecast::fromJson(const QJsonObject &json)
{
    return {JsonRead::looseDecimal(json.value(QStringLiteral("min"))),
            JsonRead::looseDecimal(json.value(QStringLiteral("max")))};
}

QJsonObject YieldForecast::toJson() const
{
    return rangeJson(min, max);
}

QJsonObject YieldForecastPatch::toJson() const
{
    return rangeJson(min, max);
}
