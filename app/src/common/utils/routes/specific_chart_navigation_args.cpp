/*
 * Converts the arguments of a chart page to a route map and back. Writing puts every key in the
 * map, with an invalid QVariant for an absent value. Reading is more lenient: it accepts
 * alternative keys and several shapes for some values, and skips optional entries of the wrong
 * type. Only a missing or wrongly typed growing area makes fromMap throw, so canParse lets a
 * caller test a map beforehand.
 */
#include "common/utils/routes/specific_chart_navigation_args.h"

#include "common/models/wire_enum.h"

#include <stdexcept>

namespace {

template<typename T>
QVariant optionalValue(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

// The first key that holds a value wins, in this order. An empty text under "mark" counts as a
// value, so the other keys are then not tried and the result is empty.
QString resolvedMark(const QVariantMap &map)
{
    for (const char *key : {"mark", "sensorType", "markDisplay"}) {
        const QVariant value = map.value(QString::fromLatin1(key));
        if (value.isValid() && !value.isNull())
            return value.toString();
    }
    return {};
}

// Only a real bool counts: the text "true" or the number 1 reads as false.
bool isTrue(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<bool>() && value.toBool();
}

} // namespace

QVariantMap SpecificChartNavigationArgs::toMap() const
{
    // Stays invalid when no source types are set. Otherwise it holds their wire names as a
    // QStringList, one of the shapes parseSourceTypes reads.
    QVariant sourceTypeNames;
    if (sourceTypes) {
        QStringList names;
        for (SourceType type : *sourceTypes)
            names.append(enumWire(type));
        sourceTypeNames = names;
    }
    QVariant focus;
    if (focusDate)
        focus = focusDate->toString(Qt::ISODateWithMs);
    return {
        {QStringLiteral("growingArea"), QVariant::fromValue(growingArea)},
        {QStringLiteral("section"), optionalValue(section)},
        {QStringLiteral("mark"), mark},
        {QStringLiteral("sensor"), optionalValue(sensor)},
        {QStringLiteral("sensors"), optionalValue(sensors)},
        {QStringLiteral("sourceTypes"), sourceTypeNames},
        {QStringLiteral("sensorIds"), sensorIds ? QVariant(QStringList(*sensorIds)) : QVariant()},
        {QStringLiteral("hasSectionSensors"), hasSectionSensors},
        {QStringLiteral("focusDate"), focus},
        {QStringLiteral("monitoringParameterKey"), optionalValue(monitoringParameterKey)},
        {QStringLiteral("allowMonitoringManualEdit"), allowMonitoringManualEdit},
    };
}

// Also demands a non-empty mark, which fromMap does not check for itself.
bool SpecificChartNavigationArgs::canParse(const QVariantMap &map)
{
    return map.value(QStringLiteral("growingArea")).canConvert<GrowingAreaModel>() && !resolvedMark(map).isEmpty();
}

SpecificChartNavigationArgs SpecificChartNavigationArgs::fromMap(const QVariantMap &map)
{
    const QVariant area = map.value(QStringLiteral("growingArea"));
    // The type must match exactly, because value() would return a default-constructed model for
    // anything it cannot convert.
    if (area.metaType() != QMetaType::fromType<GrowingAreaModel>())
        throw std::invalid_argument("SpecificChartNavigationArgs: no GrowingAreaModel under \"growingArea\"");
    SpecificChartNavigationArgs args{.growingArea = area.value<GrowingAreaModel>(), .mark = resolvedMark(map)};
    const QVariant section = map.value(QStringLiteral("section"));
    if (section.metaType() == QMetaType::fromType<SectionModel>())
        args.section = section.value<SectionModel>();
    // "sensor" is preferred; "selectedSensor" is read only if the first holds no Sensors value.
    // toMap writes just "sensor".
    for (const char *key : {"sensor", "selectedSensor"}) {
        const QVariant sensor = map.value(QString::fromLatin1(key));
        if (sensor.metaType() == QMetaType::fromType<Sensors>()) {
            args.sensor = sensor.value<Sensors>();
            break;
        }
    }
    const QVariant sensors = map.value(QStringLiteral("sensors"));
    if (sensors.metaType() == QMetaType::fromType<QList<Sensors>>())
        args.sensors = sensors.value<QList<Sensors>>();
    args.sourceTypes = parseSourceTypes(map.value(QStringLiteral("sourceTypes")));
    const QVariant ids = map.value(QStringLiteral("sensorIds"));
    // canConvert also admits a list of variants or a single text, which becomes a list of one id.
    if (ids.canConvert<QStringList>() && !ids.isNull())
        args.sensorIds = ids.toStringList();
    args.hasSectionSensors = isTrue(map.value(QStringLiteral("hasSectionSensors")));
    const QString focus = map.value(QStringLiteral("focusDate")).toString();
    if (!focus.isEmpty()) {
        QDateTime parsed = QDateTime::fromString(focus, Qt::ISODateWithMs);
        // A text that is not a full date and time gets a second try as a plain day, taken from its
        // start. If both fail, focusDate stays unset.
        if (!parsed.isValid()) {
            const QDate day = QDate::fromString(focus, Qt::ISODate);
            if (day.isValid())
                parsed = day.startOfDay();
        }
        if (parsed.isValid())
            args.focusDate = parsed;
    }
    // A value of another type is turned into text here rather than skipped.
    const QVariant parameter = map.value(QStringLiteral("monitoringParameterKey"));
    if (parameter.isValid() && !parameter.isNull())
        args.monitoringParameterKey = parameter.toString();
    args.allowMonitoringManualEdit = isTrue(map.value(QStringLiteral("allowMonitoringManualEdit")));
    return args;
}

// Reads a typed list, a list of names, or a mixed list of both. Elements that cannot be recognised
// are dropped, so one known and one unknown name give a list of one.
std::optional<QList<SourceType>> SpecificChartNavigationArgs::parseSourceTypes(const QVariant &value)
{
    QList<SourceType> types;
    if (value.metaType() == QMetaType::fromType<QList<SourceType>>()) {
        types = value.value<QList<SourceType>>();
    } else if (value.metaType() == QMetaType::fromType<QStringList>() || value.metaType() == QMetaType::fromType<QVariantList>()) {
        for (const QVariant &element : value.toList()) {
            if (element.metaType() == QMetaType::fromType<SourceType>()) {
                types.append(element.value<SourceType>());
            } else if (const auto parsed = SourceTypeX::tryParse(element.toString())) {
                types.append(*parsed);
            }
        }
    } else {
        return std::nullopt;
    }
    // An empty result is reported as absent, so an empty list written by toMap does not come back
    // as an empty list.
    if (types.isEmpty())
        return std::nullopt;
    return types;
}
