/*
 * Converts varieties, substrates, yield units and yield forecasts between the backend's values and
 * the app's types, and looks up their display titles. A variety arrives in two forms that differ
 * only in the key of its title, so one template reads both and the caller picks the key list.
 * Sections use the second form, from either JSON source.
 */
#include "common/models/variety_model.h"

#include "common/models/json_fields.h"
#include "common/models/json_read.h"
#include "common/models/record_readers.h"
#include "common/utils/translation_lookup.h"

namespace {

// The two forms name the title differently; every section carries the second.
enum VarietyField { varietyId, varietyCropId, varietyTitle };

// Both key lists must follow the order of VarietyField, since readVariety looks fields up by
// position; only the third key may differ between them.
const JsonKeys &varietyKeys()
{
    static const JsonKeys keys{QLatin1StringView("id"), QLatin1StringView("crop_id"), QLatin1StringView("title")};
    return keys;
}

const JsonKeys &varietySecondFormKeys()
{
    static const JsonKeys keys{QLatin1StringView("id"), QLatin1StringView("crop_id"), QLatin1StringView("full_name")};
    return keys;
}

template<typename Object>
VarietyModel readVariety(const Object &json, const JsonKeys &keys)
{
    const auto fields = fieldsOf(json, keys);
    QString id = fields.requiredString(varietyId);
    std::optional<QString> cropId = fields.optionalString(varietyCropId);
    return {std::move(id), std::move(cropId), fields.requiredString(varietyTitle)};
}

// Both keys are written even when a bound is absent, so a range with only a minimum still has a
// "max" entry.
QJsonObject rangeJson(const std::optional<double> &min, const std::optional<double> &max)
{
    return {{QStringLiteral("min"), jsonOrNull(min)}, {QStringLiteral("max"), jsonOrNull(max)}};
}

} // namespace

VarietyModel VarietyModel::fromJson(const QJsonObject &json)
{
    return readVariety(json, varietyKeys());
}

VarietyModel VarietyModel::fromJsonSecondForm(const QJsonObject &json)
{
    return readVariety(json, varietySecondFormKeys());
}

VarietyModel RecordReaders::sectionVariety(const QJsonObject &json)
{
    return readVariety(json, varietySecondFormKeys());
}

VarietyModel RecordReaders::sectionVariety(const JsonTapeObject &json)
{
    return readVariety(json, varietySecondFormKeys());
}

// Writes the title under "title" whichever form it was read from, so the result can be read back
// by fromJson but not by fromJsonSecondForm, which requires "full_name".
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
    // The substrate's wire text doubles as its translation key, so changing one changes the other.
    return TranslationLookup::text(enumWire(substrate));
}

YieldUnit YieldUnitX::fromId(const QString &id)
{
    // These two ids are matched before the enum's own wire names are tried. Any id that neither
    // step knows becomes kgBr, so the caller gets a unit even for an empty or unknown text.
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
    // Leaves the switch for the return below, which also gives every path a result.
    case YieldUnit::unBr:
        break;
    }
    return TranslationLookup::text(QStringLiteral("productivity_measure_piece_bush"));
}

YieldForecast YieldForecast::fromJson(const QJsonObject &json)
{
    // Each bound is read on its own; a missing key reaches looseDecimal as an undefined value.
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
