/*
 * Turns growing areas from backend JSON into models and back, and carries one through the wizard:
 * GrowingAreaModel::fromJson() reads it, fromModel() makes a draft, copyWith() yields changed
 * drafts, and toCreateModel() builds the body that toJson() writes. Areas and drafts hold type and
 * subtype as enum values, while CreateGrowingAreaModel already holds them as wire strings. The
 * models are plain values with no shared state, so each step returns a new object and leaves its
 * source as it was.
 */
#include "common/models/growing_area_model.h"

#include "common/models/json_enum.h"

namespace {

// Only the draft's toJson() uses this. It writes the value name, so GrowingAreaType::cityFarm
// becomes "cityFarm", where the optionalWire() route used for the backend gives "city_farm".
template<typename E>
QJsonValue nameOrNull(const std::optional<E> &value)
{
    return value ? QJsonValue(enumName(*value)) : QJsonValue(QJsonValue::Null);
}

} // namespace

GrowingAreaType GrowingAreaTypeExtension::fromJson(const QString &wire)
{
    return enumFromWireOrThrow<GrowingAreaType>(wire);
}

GrowingAreaSubtype GrowingAreaSubtypeExtension::fromJson(const QString &wire)
{
    return enumFromWireOrThrow<GrowingAreaSubtype>(wire);
}

GrowingAreaLocation GrowingAreaLocation::fromJson(const QJsonObject &json)
{
    // Each coordinate falls back on its own, so an unreadable "lon" still keeps a good "lat". The
    // result cannot be told from a point that really lies at 0.
    return {JsonRead::looseDecimal(json.value(QStringLiteral("lat"))).value_or(0.0),
            JsonRead::looseDecimal(json.value(QStringLiteral("lon"))).value_or(0.0)};
}

QJsonObject GrowingAreaLocation::toJson() const
{
    return {{QStringLiteral("lat"), lat}, {QStringLiteral("lon"), lon}};
}

GrowingAreaModel GrowingAreaModel::fromJson(const QJsonObject &json)
{
    GrowingAreaModel model;
    // The id is the one field read as required; the fields below are optional and stay empty when
    // the area does not have them.
    model.id = JsonRead::requiredString(json, QStringLiteral("id"));
    model.length = JsonRead::looseDecimal(json.value(QStringLiteral("length")));
    model.width = JsonRead::looseDecimal(json.value(QStringLiteral("width")));
    model.height = JsonRead::looseDecimal(json.value(QStringLiteral("height")));
    model.area = JsonRead::looseDecimal(json.value(QStringLiteral("area")));
    // Nothing here catches an exception, so a type or subtype that fails to read fails the whole
    // area, not just that field.
    model.type = optionalEnumOrThrow<GrowingAreaType>(json, QStringLiteral("type"));
    model.subtype = optionalEnumOrThrow<GrowingAreaSubtype>(json, QStringLiteral("subtype"));
    model.tiersCount = JsonRead::optionalInt(json, QStringLiteral("tiers_count"));
    model.tanksCount = JsonRead::optionalInt(json, QStringLiteral("tanks_count"));
    model.hasCo2Generator = JsonRead::optionalBool(json, QStringLiteral("has_co2_generator"));
    model.name = JsonRead::optionalString(json, QStringLiteral("name"));
    model.companyId = JsonRead::optionalString(json, QStringLiteral("company_id"));
    model.tzOffset = JsonRead::textFormOrAbsent(json.value(QStringLiteral("tz_offset")));
    model.location = optionalRecord<GrowingAreaLocation>(json, QStringLiteral("location"));
    model.daytimeInterval = optionalRecord<DaytimeInterval>(json, QStringLiteral("daytime_interval"));
    return model;
}

QJsonObject GrowingAreaModel::toJson() const
{
    // These keys must stay the same as those in fromJson(), or a written area no longer reads
    // back. Absent fields keep their key.
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("length"), jsonOrNull(length)},
        {QStringLiteral("width"), jsonOrNull(width)},
        {QStringLiteral("height"), jsonOrNull(height)},
        {QStringLiteral("area"), jsonOrNull(area)},
        {QStringLiteral("type"), jsonOrNull(optionalWire(type))},
        {QStringLiteral("subtype"), jsonOrNull(optionalWire(subtype))},
        {QStringLiteral("tiers_count"), jsonOrNull(tiersCount)},
        {QStringLiteral("tanks_count"), jsonOrNull(tanksCount)},
        {QStringLiteral("has_co2_generator"), jsonOrNull(hasCo2Generator)},
        {QStringLiteral("name"), jsonOrNull(name)},
        {QStringLiteral("company_id"), jsonOrNull(companyId)},
        {QStringLiteral("tz_offset"), jsonOrNull(tzOffset)},
        {QStringLiteral("location"), recordOrNull(location)},
        {QStringLiteral("daytime_interval"), recordOrNull(daytimeInterval)},
    };
}

SimpleGrowingAreaModel GrowingAreaModel::toSimple() const
{
    // Filled by position: name and companyId have the same type, so swapping them would still
    // compile.
    return {id, area, name, companyId};
}

SimpleGrowingAreaModel SimpleGrowingAreaModel::fromJson(const QJsonObject &json)
{
    SimpleGrowingAreaModel model;
    model.id = JsonRead::requiredString(json, QStringLiteral("id"));
    // Text is parsed only when there is some; without "area" the field stays empty, not 0.
    if (const auto area = JsonRead::optionalString(json, QStringLiteral("area")))
        model.area = JsonRead::parseDecimal(*area);
    model.name = JsonRead::optionalString(json, QStringLiteral("name"));
    model.companyId = JsonRead::optionalString(json, QStringLiteral("company_id"));
    return model;
}

QJsonObject SimpleGrowingAreaModel::toJson() const
{
    // "area" in the decimal-text form the company list sends, so the written form reads back.
    const QJsonValue areaText = area ? QJsonValue(JsonRead::numberText(*area)) : QJsonValue(QJsonValue::Null);
    QJsonObject json{{QStringLiteral("id"), id}, {QStringLiteral("area"), areaText}};
    // An absent name or company id leaves its key out, unlike "area" above, which is written as
    // null.
    if (name)
        json.insert(QStringLiteral("name"), *name);
    if (companyId)
        json.insert(QStringLiteral("company_id"), *companyId);
    return json;
}

// Carries over the id alone. Area, name and company id stay empty in the result, so this does not
// undo toSimple().
GrowingAreaModel SimpleGrowingAreaModel::toGrowingAreaModel() const
{
    GrowingAreaModel model;
    model.id = id;
    return model;
}

// The interval comes from the argument alone and model.daytimeInterval is ignored: passing an
// empty one gives a body without an interval even if the model has one. The id and tzOffset have
// no place in the body and are dropped.
CreateGrowingAreaModel CreateGrowingAreaModel::fromBase(const GrowingAreaModel &model,
                                                        const std::optional<DaytimeInterval> &daytimeInterval)
{
    // Values are matched to fields by position, and neighbours such as length and width share a
    // type, so this order must follow the struct's declaration.
    return {model.length,          model.width,      model.height,     model.area,
            optionalWire(model.type), optionalWire(model.subtype), model.tiersCount, model.tanksCount,
            model.hasCo2Generator, model.name,       model.companyId,  model.location,
            daytimeInterval};
}

QJsonObject CreateGrowingAreaModel::toJson() const
{
    // type and subtype are wire strings by now, so they need no optionalWire() as in
    // GrowingAreaModel::toJson().
    return {
        {QStringLiteral("length"), jsonOrNull(length)},
        {QStringLiteral("width"), jsonOrNull(width)},
        {QStringLiteral("height"), jsonOrNull(height)},
        {QStringLiteral("area"), jsonOrNull(area)},
        {QStringLiteral("type"), jsonOrNull(type)},
        {QStringLiteral("subtype"), jsonOrNull(subtype)},
        {QStringLiteral("tiers_count"), jsonOrNull(tiersCount)},
        {QStringLiteral("tanks_count"), jsonOrNull(tanksCount)},
        {QStringLiteral("has_co2_generator"), jsonOrNull(hasCo2Generator)},
        {QStringLiteral("name"), jsonOrNull(name)},
        {QStringLiteral("company_id"), jsonOrNull(companyId)},
        {QStringLiteral("location"), recordOrNull(location)},
        {QStringLiteral("daytime_interval"), recordOrNull(daytimeInterval)},
    };
}

GrowingAreaDraftModel GrowingAreaDraftModel::fromModel(const GrowingAreaModel &model)
{
    GrowingAreaDraftModel draft;
    // Assigns only the shared base part, so a field added to GrowingAreaFields reaches the draft
    // without a change here. The id lies outside that base and is copied separately.
    static_cast<GrowingAreaFields &>(draft) = model;
    draft.id = model.id;
    return draft;
}

// The tests look at presence, not value: hasCo2Generator given as false, or tiersCount given as 0,
// still replaces the old value. A field therefore cannot be emptied this way, and the sizes, type
// and interval cannot be changed by it.
GrowingAreaDraftModel GrowingAreaDraftModel::copyWith(const Changes &changes) const
{
    GrowingAreaDraftModel copy = *this;
    if (changes.hasCo2Generator)
        copy.hasCo2Generator = changes.hasCo2Generator;
    if (changes.location)
        copy.location = changes.location;
    if (changes.name)
        copy.name = changes.name;
    if (changes.subtype)
        copy.subtype = changes.subtype;
    if (changes.tanksCount)
        copy.tanksCount = changes.tanksCount;
    if (changes.tiersCount)
        copy.tiersCount = changes.tiersCount;
    return copy;
}

// Unlike fromBase(), this fills gaps: a missing name or company id becomes an empty text and a
// missing location becomes the point 0, 0. The other fields stay absent if they were, and the
// order must again follow the struct.
CreateGrowingAreaModel GrowingAreaDraftModel::toCreateModel() const
{
    return {length,
            width,
            height,
            area,
            optionalWire(type),
            optionalWire(subtype),
            tiersCount,
            tanksCount,
            hasCo2Generator,
            name.value_or(QString()),
            companyId.value_or(QString()),
            location.value_or(GrowingAreaLocation{}),
            daytimeInterval};
}

QJsonObject GrowingAreaDraftModel::toJson() const
{
    // Not readable by GrowingAreaModel::fromJson(), which looks for "tiers_count" where this
    // writes "tiersCount". "tz_offset" and "daytime_interval" keep their underscores, and a
    // missing location is written as the point 0, 0 instead of null.
    return {
        {QStringLiteral("id"), jsonOrNull(id)},
        {QStringLiteral("length"), jsonOrNull(length)},
        {QStringLiteral("width"), jsonOrNull(width)},
        {QStringLiteral("height"), jsonOrNull(height)},
        {QStringLiteral("area"), jsonOrNull(area)},
        {QStringLiteral("type"), nameOrNull(type)},
        {QStringLiteral("subtype"), nameOrNull(subtype)},
        {QStringLiteral("tiersCount"), jsonOrNull(tiersCount)},
        {QStringLiteral("tanksCount"), jsonOrNull(tanksCount)},
        {QStringLiteral("hasCo2Generator"), jsonOrNull(hasCo2Generator)},
        {QStringLiteral("name"), jsonOrNull(name)},
        {QStringLiteral("companyId"), jsonOrNull(companyId)},
        {QStringLiteral("tz_offset"), jsonOrNull(tzOffset)},
        {QStringLiteral("location"), location.value_or(GrowingAreaLocation{}).toJson()},
        {QStringLiteral("daytime_interval"), recordOrNull(daytimeInterval)},
    };
}

GrowingAreaMeteoIndicators GrowingAreaMeteoIndicators::fromJson(const QJsonObject &json)
{
    GrowingAreaMeteoIndicators result;
    for (const QString &code : textFormsOf(JsonRead::arrayOrEmpty(json, QStringLiteral("indicators")))) {
        // Empty codes are dropped, while order and duplicates are kept, so a list written back can
        // be shorter than the one received.
        if (!code.isEmpty())
            result.indicators.append(code);
    }
    return result;
}

QJsonObject GrowingAreaMeteoIndicators::toJson() const
{
    return {{QStringLiteral("indicators"), jsonTextArray(indicators)}};
}
