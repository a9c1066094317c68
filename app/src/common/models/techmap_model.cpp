/*
 * Reads and writes technological maps in three shapes: the full map, the short map embedded in a
 * section, and the search result, and builds the patch body and the search query. The full map and
 * the search result share one pair of templates for their common fields, and the full map then
 * adds its forecast, unit and stages. The embedded map is read by key position instead, through
 * one template that serves both JSON sources.
 */
#include "common/models/techmap_model.h"

#include "common/models/json_fields.h"
#include "common/models/json_read.h"
#include "common/models/record_readers.h"

#include <QJsonArray>

namespace {

// Every section carries its map: its fields are taken in one walk.
enum SimpleMapField { simpleMapId, simpleMapName, simpleMapIsPublished, simpleMapCompanyId, simpleMapOriginalCompanyId, simpleMapStages };

// The order here must match SimpleMapField, because readSimpleMap asks for a field by its enum
// value: simpleMapStages is 5 and so means the sixth key. A new key needs its enumerator at the
// same position. The list is built on the first call and shared afterwards.
const JsonKeys &simpleMapKeys()
{
    static const JsonKeys keys{QLatin1StringView("id"), QLatin1StringView("name"), QLatin1StringView("is_published"), QLatin1StringView("company_id"), QLatin1StringView("original_company_id"), QLatin1StringView("stages")};
    return keys;
}

QJsonArray stagesJson(const QList<StageModel> &stages)
{
    return jsonArrayOf(stages, [](const StageModel &stage) { return stage.toJson(); });
}

// The fields a full map and a search result share.
template<typename Map>
void readListedFields(const QJsonObject &json, Map &map)
{
    map.id = JsonRead::requiredString(json, QStringLiteral("id"));
    map.name = JsonRead::requiredString(json, QStringLiteral("name"));
    // Required here, while the map embedded in a section treats the same key as optional.
    map.originalCompanyId = JsonRead::requiredString(json, QStringLiteral("original_company_id"));
    map.isPublished = JsonRead::requiredBool(json, QStringLiteral("is_published"));
    map.companyId = JsonRead::optionalString(json, QStringLiteral("company_id"));
    map.technology = JsonRead::optionalString(json, QStringLiteral("technology"));
    map.substrate = JsonRead::optionalString(json, QStringLiteral("substrate"));
    map.variety = SimpleVarietyModel::fromJson(JsonRead::requiredObject(json, QStringLiteral("variety")));
}

template<typename Map>
QJsonObject listedFieldsJson(const Map &map)
{
    QJsonObject json{{QStringLiteral("id"), map.id},
                     {QStringLiteral("name"), map.name},
                     {QStringLiteral("original_company_id"), map.originalCompanyId},
                     {QStringLiteral("is_published"), map.isPublished},
                     {QStringLiteral("technology"), jsonOrNull(map.technology)},
                     {QStringLiteral("substrate"), jsonOrNull(map.substrate)},
                     {QStringLiteral("variety"), map.variety.toJson()}};
    // An absent company leaves its key out, whereas technology and substrate above keep their keys
    // even without a value.
    if (map.companyId)
        json.insert(QStringLiteral("company_id"), *map.companyId);
    return json;
}

} // namespace

TechmapModel TechmapModel::fromJson(const QJsonObject &json)
{
    TechmapModel map;
    readListedFields(json, map);
    map.yieldMeasure = JsonRead::optionalString(json, QStringLiteral("yield_measure"));
    map.yieldForecast = optionalRecord<YieldForecast>(json, QStringLiteral("yield_forecast"));
    // The check keeps "no stages sent" apart from "no stages in the map": without the array the
    // optional stays empty, while an empty array gives a present, empty list. toJson keeps the
    // difference by leaving the key out or writing an empty array.
    if (JsonRead::optionalArray(json, QStringLiteral("stages")))
        map.stages = JsonRead::listOf(json, QStringLiteral("stages"), &StageModel::fromJson);
    return map;
}

QJsonObject TechmapModel::toJson() const
{
    QJsonObject json = listedFieldsJson(*this);
    if (yieldForecast)
        json.insert(QStringLiteral("yield_forecast"), yieldForecast->toJson());
    if (yieldMeasure)
        json.insert(QStringLiteral("yield_measure"), *yieldMeasure);
    if (stages)
        json.insert(QStringLiteral("stages"), stagesJson(*stages));
    return json;
}

TechmapModel TechmapModel::copyWith(const Changes &changes) const
{
    TechmapModel copy = *this;
    if (changes.isPublished)
        copy.isPublished = *changes.isPublished;
    // An empty optional means "no change", so stages can be replaced, even by an empty list, but
    // cannot be made absent again through this method.
    if (changes.stages)
        copy.stages = changes.stages;
    return copy;
}

namespace {

// Templated over the JSON source so that a QJsonObject and a JsonTapeObject give the same map by
// the same rules. The stage reader is a generic lambda for the same reason: the stage's type
// follows the source.
template<typename Object>
TechmapSimple readSimpleMap(const Object &json)
{
    const auto fields = fieldsOf(json, simpleMapKeys());
    TechmapSimple map;
    map.id = fields.requiredString(simpleMapId);
    map.name = fields.requiredString(simpleMapName);
    map.isPublished = fields.requiredBool(simpleMapIsPublished);
    map.companyId = fields.optionalString(simpleMapCompanyId);
    map.originalCompanyId = fields.optionalString(simpleMapOriginalCompanyId);
    map.stages = fields.listOf(simpleMapStages, [](const auto &stage) { return RecordReaders::simpleStage(stage); });
    return map;
}

} // namespace

TechmapSimple TechmapSimple::fromJson(const QJsonObject &json)
{
    return readSimpleMap(json);
}

TechmapSimple RecordReaders::simpleTechmap(const QJsonObject &json)
{
    return readSimpleMap(json);
}

TechmapSimple RecordReaders::simpleTechmap(const JsonTapeObject &json)
{
    return readSimpleMap(json);
}

QJsonObject TechmapSimple::toJson() const
{
    QJsonObject json{{QStringLiteral("id"), id}, {QStringLiteral("name"), name}, {QStringLiteral("is_published"), isPublished}};
    if (companyId)
        json.insert(QStringLiteral("company_id"), *companyId);
    if (originalCompanyId)
        json.insert(QStringLiteral("original_company_id"), *originalCompanyId);
    json.insert(QStringLiteral("stages"), jsonArrayOf(stages, [](const SimpleStage &stage) { return stage.toJson(); }));
    return json;
}

SimpleTechmapModel SimpleTechmapModel::fromJson(const QJsonObject &json)
{
    SimpleTechmapModel map;
    readListedFields(json, map);
    return map;
}

QJsonObject SimpleTechmapModel::toJson() const
{
    return listedFieldsJson(*this);
}

TechmapPatchModel TechmapPatchModel::fullFrom(const TechmapModel &map, const std::optional<QString> &name,
                                              const std::optional<YieldForecastPatch> &yieldForecast,
                                              const std::optional<QString> &yieldMeasure)
{
    TechmapPatchModel patch;
    // A forecast given by the caller replaces the map's as a whole, with no merging of single
    // bounds: for a map with 2 to 5 and a given patch with only min 3, the result has min 3 and no
    // max. Without one, the map's own forecast is carried over if it has a bound.
    if (yieldForecast)
        patch.yieldForecast = yieldForecast;
    else if (map.yieldForecast && (map.yieldForecast->min || map.yieldForecast->max))
        patch.yieldForecast = YieldForecastPatch{map.yieldForecast->min, map.yieldForecast->max};
    // A given forecast with neither bound becomes no forecast at all, which is how a caller clears
    // it; the map's old values are not used then. The test is for presence, so a bound of 0 counts
    // as set.
    if (patch.yieldForecast && !patch.yieldForecast->min && !patch.yieldForecast->max)
        patch.yieldForecast.reset();
    // Only an absent argument falls back to the map; a given empty text is kept. The unit has one
    // more step, the default unit id, for a map that has none.
    patch.name = name.value_or(map.name);
    patch.yieldMeasure = yieldMeasure.value_or(map.yieldMeasure.value_or(YieldUnitX::defaultId()));
    return patch;
}

QJsonObject TechmapPatchModel::toJson() const
{
    return {{QStringLiteral("name"), name},
            {QStringLiteral("yield_forecast"), recordOrNull(yieldForecast)},
            {QStringLiteral("yield_measure"), yieldMeasure}};
}

QList<std::pair<QString, QString>> TechmapQueryModel::toQuery() const
{
    QList<std::pair<QString, QString>> query;
    if (cropId)
        query.append({QStringLiteral("crop_id"), *cropId});
    // Sent even without a variety. With only a company "7" set, the query is variety_id empty,
    // company_id 7, technology soil, in that order.
    query.append({QStringLiteral("variety_id"), varietyId.value_or(QString())});
    if (companyId)
        query.append({QStringLiteral("company_id"), *companyId});
    query.append({QStringLiteral("technology"), QStringLiteral("soil")});
    return query;
}
