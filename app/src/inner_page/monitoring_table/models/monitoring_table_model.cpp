#include "inner_page/monitoring_table/models/monitoring_table_model.h"

#include "common/models/json_read.h"
#include "common/models/json_time.h"
#include "inner_page/monitoring_table/monitoring_table_log.h"

#include <QJsonArray>

namespace {

// Missing, null, blank or "null" in any case: absent; else the trimmed text form.
std::optional<QString> nullableTableText(const QJsonValue &value)
{
    if (JsonRead::isAbsent(value))
        return std::nullopt;
    const QString text = JsonRead::textForm(value).trimmed();
    if (text.isEmpty() || text.compare(u"null", Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return text;
}

// A date or date-time text; a date-time counts by its date.
QDate parseTableDate(const QString &text, const QString &key)
{
    const std::optional<DateTime> parsed = DateTime::tryParseIso(text.trimmed());
    if (!parsed)
        JsonRead::fail(key, QStringLiteral("a date"));
    return parsed->date();
}

QDate requiredTableDate(const QJsonValue &value, const QString &key)
{
    return parseTableDate(JsonRead::isAbsent(value) ? QString() : JsonRead::textForm(value), key);
}

std::optional<QDate> optionalTableDate(const QJsonValue &value, const QString &key)
{
    const std::optional<QString> text = nullableTableText(value);
    if (!text)
        return std::nullopt;
    return parseTableDate(*text, key);
}

// An object or, for missing and null, nothing; another kind fails the read.
std::optional<QJsonObject> tableObjectOrNothing(const QJsonObject &json, const QString &key)
{
    return JsonRead::optionalObject(json, key);
}

std::optional<QString> readEntrySourceType(const QJsonObject &json)
{
    QJsonValue source = json.value(u"source_type");
    if (JsonRead::isAbsent(source))
        source = json.value(u"sourceType");
    if (!JsonRead::isAbsent(source)) {
        const QString text = JsonRead::textForm(source).trimmed();
        if (!text.isEmpty())
            return text;
    }
    QJsonValue automatic = json.value(u"is_automatic");
    if (JsonRead::isAbsent(automatic))
        automatic = json.value(u"isAutomatic");
    if (JsonRead::isTrue(json, QStringLiteral("manual")) || (automatic.isBool() && !automatic.toBool()))
        return QStringLiteral("manual");
    return std::nullopt;
}

} // namespace

QString monitoringDateText(const QDate &date)
{
    return QStringLiteral("%1-%2-%3")
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

MonitoringTableImage MonitoringTableImage::fromJson(const QJsonObject &json)
{
    return {JsonRead::textOrEmpty(json.value(u"original_url")), JsonRead::textOrEmpty(json.value(u"thumbnail_url"))};
}

QJsonObject MonitoringTableImage::toJson() const
{
    return {{QStringLiteral("original_url"), originalUrl}, {QStringLiteral("thumbnail_url"), thumbnailUrl}};
}

MonitoringTableParameterEntry MonitoringTableParameterEntry::fromJson(const QJsonObject &json)
{
    MonitoringTableParameterEntry entry;
    entry.value = JsonRead::textOrEmpty(json.value(u"value"));
    entry.day = requiredTableDate(json.value(u"day"), QStringLiteral("day"));
    entry.comment = JsonRead::textOrEmpty(json.value(u"comment"));
    const QJsonValue images = json.value(u"images");
    if (images.isArray()) {
        for (const QJsonValue &image : images.toArray())
            entry.images.append(MonitoringTableImage::fromJson(JsonRead::objectElement(image, QStringLiteral("images"))));
    }
    entry.sourceType = readEntrySourceType(json);
    return entry;
}

QJsonObject MonitoringTableParameterEntry::toJson() const
{
    QJsonArray imageList;
    for (const MonitoringTableImage &image : images)
        imageList.append(image.toJson());
    QJsonObject json{{QStringLiteral("value"), value},
                     {QStringLiteral("day"), monitoringDateText(day)},
                     {QStringLiteral("comment"), comment},
                     {QStringLiteral("images"), imageList}};
    if (sourceType && !sourceType->trimmed().isEmpty())
        json.insert(QStringLiteral("source_type"), *sourceType);
    return json;
}

MonitoringTableInterval MonitoringTableInterval::fromJson(const QJsonObject &json)
{
    return {JsonTime::backendUtcRaw(JsonRead::textOrEmpty(json.value(u"start")), QStringLiteral("start")),
            JsonTime::backendUtcRaw(JsonRead::textOrEmpty(json.value(u"end")), QStringLiteral("end"))};
}

QJsonObject MonitoringTableInterval::toJson() const
{
    return {{QStringLiteral("start"), start.toIsoString()}, {QStringLiteral("end"), end.toIsoString()}};
}

MonitoringTableModel MonitoringTableModel::fromJson(const QJsonObject &json)
{
    MonitoringTableModel table;
    table.id = JsonRead::textOrEmpty(json.value(u"id"));
    table.sectionId = JsonRead::textOrEmpty(json.value(u"section_id"));
    // Counts only: the raw values may carry picture addresses.
    qCDebug(lcMonitoringTable).noquote() << "[MonitoringTableModel.fromJson] id=" << table.id
                                         << " section_id=" << table.sectionId;
    table.fromDate = requiredTableDate(json.value(u"from_date"), QStringLiteral("from_date"));
    table.toDate = requiredTableDate(json.value(u"to_date"), QStringLiteral("to_date"));
    table.sectorId = nullableTableText(json.value(u"sector_id")).value_or(QString());
    table.stageTransitions = JsonRead::listOf(json, QStringLiteral("stage_transitions"), StageTransition::fromJson);
    if (const auto intervals = tableObjectOrNothing(json, QStringLiteral("stage_intervals"))) {
        for (auto it = intervals->begin(); it != intervals->end(); ++it)
            table.stageIntervals.insert(it.key(), MonitoringTableInterval::fromJson(
                                                      JsonRead::objectElement(it.value(), QStringLiteral("stage_intervals"))));
    }
    for (const QJsonValue &parameter : JsonRead::arrayOrEmpty(json, QStringLiteral("parameters")))
        table.parameters.append(JsonRead::textForm(parameter));
    if (const auto entries = tableObjectOrNothing(json, QStringLiteral("parameter_entries"))) {
        for (auto it = entries->begin(); it != entries->end(); ++it) {
            QList<MonitoringTableParameterEntry> list;
            if (it.value().isArray()) {
                const QJsonArray array = it.value().toArray();
                list.reserve(array.size());
                for (const QJsonValue &entry : array)
                    list.append(MonitoringTableParameterEntry::fromJson(
                        JsonRead::objectElement(entry, QStringLiteral("parameter_entries"))));
            }
            table.parameterEntries.insert(it.key(), std::move(list));
        }
    }
    if (const auto keyDates = tableObjectOrNothing(json, QStringLiteral("key_dates"))) {
        for (auto it = keyDates->begin(); it != keyDates->end(); ++it) {
            table.keyDateKeys.append(it.key());
            table.keyDates.insert(it.key(), optionalTableDate(it.value(), QStringLiteral("key_dates")));
        }
    }
    qCDebug(lcMonitoringTable).noquote() << "[MonitoringTableModel.fromJson] id=" << table.id
                                         << " stage_transitions_count=" << table.stageTransitions.size()
                                         << " stage_intervals_keys=" << table.stageIntervals.keys().join(u',');
    return table;
}

QJsonObject MonitoringTableModel::toJson() const
{
    QJsonArray transitions;
    for (const StageTransition &transition : stageTransitions)
        transitions.append(transition.toJson());
    QJsonObject intervals;
    for (auto it = stageIntervals.begin(); it != stageIntervals.end(); ++it)
        intervals.insert(it.key(), it.value().toJson());
    QJsonObject entries;
    for (auto it = parameterEntries.begin(); it != parameterEntries.end(); ++it) {
        QJsonArray list;
        for (const MonitoringTableParameterEntry &entry : it.value())
            list.append(entry.toJson());
        entries.insert(it.key(), list);
    }
    QJsonObject dates;
    for (const QString &key : keyDateKeys) {
        const std::optional<QDate> date = keyDates.value(key);
        dates.insert(key, date ? QJsonValue(monitoringDateText(*date)) : QJsonValue(QJsonValue::Null));
    }
    return {{QStringLiteral("id"), id},
            {QStringLiteral("from_date"), monitoringDateText(fromDate)},
            {QStringLiteral("to_date"), monitoringDateText(toDate)},
            {QStringLiteral("section_id"), sectionId},
            {QStringLiteral("sector_id"), sectorId},
            {QStringLiteral("stage_transitions"), transitions},
            {QStringLiteral("stage_intervals"), intervals},
            {QStringLiteral("parameters"), QJsonArray::fromStringList(parameters)},
            {QStringLiteral("parameter_entries"), entries},
            {QStringLiteral("key_dates"), dates}};
}
