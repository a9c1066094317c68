/*
 * Converts the backend's monitoring table between JSON and MonitoringTableModel. Both fromJson
 * overloads of the table end in readTable, a template that works on a decoded Qt object or a byte
 * tape and hands nested cells, pictures and intervals to smaller readers. Each reader with a key
 * list looks its members up by enum position, so the enum and its list must stay in step. Absent
 * optional parts become empty values, while a bad required date abandons the whole read. The
 * toJson methods write the snake-case spellings the readers accept.
 */
#include "inner_page/monitoring_table/models/monitoring_table_model.h"

#include "common/models/json_fields.h"
#include "common/models/json_read.h"
#include "common/models/record_readers.h"
#include "common/models/json_time.h"
#include "inner_page/monitoring_table/monitoring_table_log.h"

#include <QJsonArray>

// The reply's readers, named apart from the other files a unity batch puts beside this one.
namespace monitoring_json {
namespace {

// Missing, null, blank or "null" in any case: absent; else the trimmed text form.
template<typename Value>
std::optional<QString> nullableTableText(const Value &value)
{
    if (JsonRules::isAbsent(value))
        return std::nullopt;
    const QString text = JsonRules::textForm(value).trimmed();
    // Covers a backend that sends the word instead of a JSON null: " NULL " trims to "NULL" and
    // counts as absent, just as a blank does.
    if (text.isEmpty() || text.compare(u"null", Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return text;
}

// A date or date-time text; a date-time counts by its date.
QDate parseTableDate(const QString &text, const QString &key)
{
    const std::optional<DateTime> parsed = DateTime::tryParseIso(text.trimmed());
    // The fail call has to leave by exception, because the next line dereferences the parsed value
    // without another check. The key goes into the error to tell which field was bad.
    if (!parsed)
        JsonRead::fail(key, QStringLiteral("a date"));
    return parsed->date();
}

template<typename Value>
QDate requiredTableDate(const Value &value, const QString &key)
{
    // An absent value becomes empty text so that a missing date and a malformed one take the same
    // failure path in parseTableDate.
    return parseTableDate(JsonRules::isAbsent(value) ? QString() : JsonRules::textForm(value), key);
}

// Only absence is tolerated here. Null, blank or "null" gives no date, but other text that isn't a
// date still fails the read like a required one.
template<typename Value>
std::optional<QDate> optionalTableDate(const Value &value, const QString &key)
{
    const std::optional<QString> text = nullableTableText(value);
    if (!text)
        return std::nullopt;
    return parseTableDate(*text, key);
}

// The values are positions in imageKeys(), so a field added or moved here needs the same change
// there, or a URL is read from the wrong member.
enum ImageField { imageOriginalUrl, imageThumbnailUrl };

const JsonKeys &imageKeys()
{
    static const JsonKeys keys{QLatin1StringView("original_url"), QLatin1StringView("thumbnail_url")};
    return keys;
}

template<typename Object>
MonitoringTableImage readImage(const Object &json)
{
    const auto fields = fieldsOf(json, imageKeys());
    return {JsonRules::textOrEmpty(fields.value(imageOriginalUrl)), JsonRules::textOrEmpty(fields.value(imageThumbnailUrl))};
}

// Positions in entryKeys(), in the same order. The source type and the automatic flag have two
// positions each, because both snake-case and camel-case spellings are accepted.
enum EntryField {
    entryValue,
    entryDay,
    entryComment,
    entryImages,
    entrySourceType,
    entrySourceTypeCamel,
    entryIsAutomatic,
    entryIsAutomaticCamel,
    entryManual,
};

const JsonKeys &entryKeys()
{
    static const JsonKeys keys{QLatin1StringView("value"),        QLatin1StringView("day"),
                               QLatin1StringView("comment"),      QLatin1StringView("images"),
                               QLatin1StringView("source_type"),  QLatin1StringView("sourceType"),
                               QLatin1StringView("is_automatic"), QLatin1StringView("isAutomatic"),
                               QLatin1StringView("manual")};
    return keys;
}

// Explicit text wins over flags. Without it, a true "manual" or an automatic flag of false yields
// "manual"; otherwise the result is empty. For example, a cell with only "is_automatic": false
// becomes "manual", while one with only "is_automatic": true gets no source type.
template<typename Fields>
std::optional<QString> readEntrySourceType(const Fields &fields)
{
    auto source = fields.value(entrySourceType);
    // The camel-case spelling is consulted only when the snake-case one is absent, so
    // "source_type" wins if both are sent.
    if (JsonRules::isAbsent(source))
        source = fields.value(entrySourceTypeCamel);
    if (!JsonRules::isAbsent(source)) {
        const QString text = JsonRules::textForm(source).trimmed();
        if (!text.isEmpty())
            return text;
    }
    auto automatic = fields.value(entryIsAutomatic);
    if (JsonRules::isAbsent(automatic))
        automatic = fields.value(entryIsAutomaticCamel);
    // The isBool test matters: a missing flag must not pass for false, or every cell without flags
    // would be marked manual.
    if (fields.isTrue(entryManual) || (automatic.isBool() && !automatic.toBool()))
        return QStringLiteral("manual");
    return std::nullopt;
}

template<typename Object>
MonitoringTableParameterEntry readEntry(const Object &json)
{
    const auto fields = fieldsOf(json, entryKeys());
    MonitoringTableParameterEntry entry;
    entry.value = JsonRules::textOrEmpty(fields.value(entryValue));
    // The day is the one member a cell can't do without; a bad one fails the whole table, not just
    // this cell.
    entry.day = requiredTableDate(fields.value(entryDay), fields.key(entryDay));
    entry.comment = JsonRules::textOrEmpty(fields.value(entryComment));
    using Value = decltype(fields.value(entryImages));
    const Value images = fields.value(entryImages);
    // Pictures are optional: anything but an array leaves the list empty.
    if (images.isArray()) {
        for (const Value image : images.toArray())
            entry.images.append(readImage(JsonRules::objectElement(image, fields.key(entryImages))));
    }
    entry.sourceType = readEntrySourceType(fields);
    return entry;
}

template<typename Object>
MonitoringTableInterval readInterval(const Object &json)
{
    return {JsonTime::backendUtcRaw(JsonRules::textOrEmpty(json.value(QStringLiteral("start"))), QStringLiteral("start")),
            JsonTime::backendUtcRaw(JsonRules::textOrEmpty(json.value(QStringLiteral("end"))), QStringLiteral("end"))};
}

// Positions in tableKeys(), in the same order; change the two together.
enum TableField {
    tableId,
    tableSectionId,
    tableFromDate,
    tableToDate,
    tableSectorId,
    tableStageTransitions,
    tableStageIntervals,
    tableParameters,
    tableParameterEntries,
    tableKeyDates,
};

const JsonKeys &tableKeys()
{
    static const JsonKeys keys{QLatin1StringView("id"),
                               QLatin1StringView("section_id"),
                               QLatin1StringView("from_date"),
                               QLatin1StringView("to_date"),
                               QLatin1StringView("sector_id"),
                               QLatin1StringView("stage_transitions"),
                               QLatin1StringView("stage_intervals"),
                               QLatin1StringView("parameters"),
                               QLatin1StringView("parameter_entries"),
                               QLatin1StringView("key_dates")};
    return keys;
}

// These two overloads let the generic lambda in readTable pick the right stage reader by object
// type. They must stay above readTable: the argument types live in the global namespace, so
// overloads declared later in this namespace would not be found when the template is instantiated.
StageTransition readTransition(const QJsonObject &json)
{
    return StageTransition::fromJson(json);
}
StageTransition readTransition(const JsonTapeObject &json)
{
    return RecordReaders::stageTransition(json);
}

// One reader for both forms of the reply: Qt's decoded object and the tape of its bytes.
// Only the tape knows the order the key dates were written in; the decoded object lists
// them by key.
template<typename Object>
MonitoringTableModel readTable(const Object &json)
{
    const auto fields = fieldsOf(json, tableKeys());
    // Qt's lists and objects hand out references to their values; the rules take values.
    using Value = decltype(fields.value(tableId));
    MonitoringTableModel table;
    table.id = JsonRules::textOrEmpty(fields.value(tableId));
    table.sectionId = JsonRules::textOrEmpty(fields.value(tableSectionId));
    // Counts only: the raw values may carry picture addresses.
    qCDebug(lcMonitoringTable).noquote() << "[MonitoringTableModel.fromJson] id=" << table.id
                                         << " section_id=" << table.sectionId;
    // Both range dates are required and read before the lists, so a table without a valid range
    // fails before any cell is parsed.
    table.fromDate = requiredTableDate(fields.value(tableFromDate), fields.key(tableFromDate));
    table.toDate = requiredTableDate(fields.value(tableToDate), fields.key(tableToDate));
    // Null, blank and "null" all collapse to "", the model's mark for the whole section.
    table.sectorId = nullableTableText(fields.value(tableSectorId)).value_or(QString());
    table.stageTransitions = fields.listOf(tableStageTransitions, [](const auto &object) { return readTransition(object); });
    // A reply without intervals leaves the map empty; a present one is keyed by the member names,
    // which are stored unchanged.
    if (const auto intervals = fields.optionalObject(tableStageIntervals)) {
        forEachMember(*intervals, [&](const QString &key, const Value value) {
            table.stageIntervals.insert(key, readInterval(JsonRules::objectElement(value, fields.key(tableStageIntervals))));
        });
    }
    for (const Value parameter : fields.arrayOrEmpty(tableParameters))
        table.parameters.append(JsonRules::textForm(parameter));
    if (const auto entries = fields.optionalObject(tableParameterEntries)) {
        forEachMember(*entries, [&](const QString &key, const Value value) {
            // The key is inserted even when its value isn't an array, so such a parameter is
            // present with an empty list instead of missing from the map.
            QList<MonitoringTableParameterEntry> list;
            if (value.isArray()) {
                const auto array = value.toArray();
                list.reserve(array.size());
                for (const Value entry : array)
                    list.append(readEntry(JsonRules::objectElement(entry, fields.key(tableParameterEntries))));
            }
            table.parameterEntries.insert(key, std::move(list));
        });
    }
    if (const auto keyDates = fields.optionalObject(tableKeyDates)) {
        forEachMemberAsWritten(*keyDates, [&](const QString &key, const Value value) {
            // The list and the map are filled together: toJson walks keyDateKeys while hasKeyDate
            // asks keyDates, so a key put in only one of them would be visible to only one side. A
            // null date keeps its key with an empty optional.
            table.keyDateKeys.append(key);
            table.keyDates.insert(key, optionalTableDate(value, fields.key(tableKeyDates)));
        });
    }
    qCDebug(lcMonitoringTable).noquote() << "[MonitoringTableModel.fromJson] id=" << table.id
                                         << " stage_transitions_count=" << table.stageTransitions.size()
                                         << " stage_intervals_keys=" << table.stageIntervals.keys().join(u',');
    return table;
}

} // namespace
} // namespace monitoring_json

// Example: 7 March 2024 gives "2024-03-07". Years outside 1000 to 9999 take the slower path, where
// the year is not padded: year 987 gives "987-03-07". An invalid date also goes there, as its
// fields are all zero, and gives "0-00-00".
QString monitoringDateText(const QDate &date)
{
    // Every cell's key holds its day: four-digit years are written digit by digit, which costs
    // a fraction of three text arguments.
    const int year = date.year();
    if (date.isValid() && year >= 1000 && year <= 9999) {
        // Keeps only the last decimal digit, so callers just divide: 2024 / 100 is 20, which
        // yields '0'.
        const auto digit = [](int value) { return QChar(u'0' + value % 10); };
        const int month = date.month();
        const int day = date.day();
        const QChar text[10] = {digit(year / 1000), digit(year / 100), digit(year / 10), digit(year), u'-',
                                digit(month / 10),  digit(month),      u'-',             digit(day / 10), digit(day)};
        // The length is passed because the array has no terminator; QString copies the characters,
        // so the local array may go out of scope.
        return QString(text, 10);
    }
    return QStringLiteral("%1-%2-%3")
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

MonitoringTableImage MonitoringTableImage::fromJson(const QJsonObject &json)
{
    return monitoring_json::readImage(json);
}

QJsonObject MonitoringTableImage::toJson() const
{
    return {{QStringLiteral("original_url"), originalUrl}, {QStringLiteral("thumbnail_url"), thumbnailUrl}};
}

MonitoringTableParameterEntry MonitoringTableParameterEntry::fromJson(const QJsonObject &json)
{
    return monitoring_json::readEntry(json);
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
    // A blank source type is left out, which reads back as no source type unless another flag says
    // otherwise. The test trims, but the text is written as stored.
    if (sourceType && !sourceType->trimmed().isEmpty())
        json.insert(QStringLiteral("source_type"), *sourceType);
    return json;
}

MonitoringTableInterval MonitoringTableInterval::fromJson(const QJsonObject &json)
{
    return monitoring_json::readInterval(json);
}

QJsonObject MonitoringTableInterval::toJson() const
{
    return {{QStringLiteral("start"), start.toIsoString()}, {QStringLiteral("end"), end.toIsoString()}};
}

MonitoringTableModel MonitoringTableModel::fromJson(const QJsonObject &json)
{
    return monitoring_json::readTable(json);
}

MonitoringTableModel MonitoringTableModel::fromJson(const JsonTapeObject &json)
{
    return monitoring_json::readTable(json);
}

// Writes every top-level member, even when empty: a whole-section table carries "sector_id" as "",
// and fromJson turns that back into "".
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
    // Undated keys are written as null so they survive a round trip. Their order does not, since
    // QJsonObject keeps its members sorted by key.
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
