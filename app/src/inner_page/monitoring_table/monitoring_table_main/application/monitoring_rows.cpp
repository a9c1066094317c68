/*
 * Turns a table model into grid rows and cell values, with static functions that keep no state
 * between calls. Rows and values are built separately from the same parameter entries and meet
 * through the parameter key, which begins each value key. Both read numbers through
 * tryParseNumber(), so in a row of kind number each entry that is not blank also gets a numeric
 * value.
 */
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_rows.h"

#include "common/models/json_read.h"
#include "inner_page/monitoring_table/models/monitoring_definitions.h"

#include <algorithm>


namespace {

// The form nearly every cell holds ("12", "12,5", "-0.75"), read without the general parser:
// at most 15 digits, so the digits make an exact integer and one division by an exact power
// of ten rounds as the parser does. None for anything else, which the parser reads.
std::optional<double> plainMonitoringDecimal(QStringView text)
{
    // Indexed by the number of digits after the separator. The 15-digit cap and the digit required
    // before the separator keep that index at 14 or less.
    static constexpr double powersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    qsizetype at = 0;
    const bool negative = !text.isEmpty() && text.front() == u'-';
    if (negative)
        ++at;
    qint64 digits = 0;
    int count = 0;
    int fraction = -1; // digits after the separator; -1 before it
    for (; at < text.size(); ++at) {
        const char16_t c = text[at].unicode();
        if (c >= u'0' && c <= u'9') {
            // Leading zeros count too, so a short number padded beyond 15 digits goes to the
            // general parser.
            if (++count > 15)
                return std::nullopt;
            digits = digits * 10 + (c - u'0');
            if (fraction >= 0)
                ++fraction;
        } else if ((c == u',' || c == u'.') && fraction < 0 && count > 0) {
            // A separator is taken once and only after a digit: ",5" and "1,2,3" are left to the
            // general parser.
            fraction = 0;
        } else {
            return std::nullopt;
        }
    }
    // Empty text, a lone "-" and a trailing separator as in "12," end here.
    if (count == 0 || fraction == 0)
        return std::nullopt;
    // "12,5" gives digits 125 and fraction 1, so 125 / 10 = 12.5. A whole number still has
    // fraction -1, which max() turns into a division by 1.
    const double value = double(digits) / powersOfTen[std::max(fraction, 0)];
    return negative ? -value : value;
}

} // namespace

std::optional<double> MonitoringRows::tryParseNumber(const QString &text)
{
    if (const std::optional<double> plain = plainMonitoringDecimal(text))
        return plain;
    return JsonRead::parseDecimalWithComma(text);
}

bool MonitoringRows::isManualSource(const std::optional<QString> &sourceType)
{
    // An entry without a source type does not count as manual; case and surrounding spaces make no
    // difference.
    return sourceType && sourceType->trimmed().toLower() == u"manual";
}

QString MonitoringRows::valueKey(const QString &parameterKey, const QDate &day)
{
    return parameterKey + u'_' + monitoringDateText(day);
}

MonitoringCellKind MonitoringRows::resolveCellKind(const QString &parameterKey, const MonitoringTableModel &table)
{
    // These keys settle the kind before any entry is read, so it holds for an empty table too.
    if (parameterKey == monitoring_keys::stageTimeline)
        return MonitoringCellKind::stageBar;
    if (parameterKey == monitoring_keys::weatherForecast)
        return MonitoringCellKind::weather;
    if (parameterKey == monitoring_keys::daylightPeriod)
        return MonitoringCellKind::timeRange;
    if (parameterKey == monitoring_keys::irrigationStart || parameterKey == monitoring_keys::irrigationEnd)
        return MonitoringCellKind::time;
    // A parameter without entries stays a text row until a number is entered.
    bool any = false;
    const auto entries = table.parameterEntries.constFind(parameterKey);
    if (entries == table.parameterEntries.cend())
        return MonitoringCellKind::text;
    // One value that is no number makes the whole row text, while blanks are passed over: "12" and
    // "" give number, "12" and "abc" give text, blanks alone give text.
    for (const MonitoringTableParameterEntry &entry : *entries) {
        const QString value = entry.value.trimmed();
        if (value.isEmpty())
            continue;
        any = true;
        if (!tryParseNumber(value))
            return MonitoringCellKind::text;
    }
    return any ? MonitoringCellKind::number : MonitoringCellKind::text;
}

QList<MonitoringRow> MonitoringRows::buildRows(const MonitoringTableModel &table, const Translate &translate)
{
    const QSet<QString> listed(table.parameters.begin(), table.parameters.end());
    QList<MonitoringRow> rows;
    // Shared by catalogue and custom parameters. The cell kind comes from this table's entries, so
    // the same parameter can be a number row in one table and a text row in another.
    const auto indicatorRow = [&](const QString &key, bool isAutomatic, bool allowsPhotos) {
        const QString label = MonitoringDefinitions::resolveLabel(key, translate);
        std::optional<QString> tooltip;
        if (key == monitoring_keys::stageTimeline)
            tooltip = translate(QStringLiteral("monitoring_tooltip_stage_timeline"));
        else if (key == monitoring_keys::bbchCode)
            tooltip = translate(QStringLiteral("monitoring_tooltip_bbch_scale"));
        rows.append({key, MonitoringRowType::indicator, label, tooltip,
                     MonitoringIndicator{key, label, resolveCellKind(key, table), isAutomatic, allowsPhotos}});
    };
    for (MonitoringDefinitionCategory category : MonitoringDefinitions::displayOrder()) {
        if (category == MonitoringDefinitionCategory::keyDates)
            continue;
        // The header waits for the first listed parameter, so a category with none leaves no empty
        // heading.
        bool headed = false;
        for (const auto &definition : MonitoringDefinitions::parameters()) {
            if (definition.category != category || !listed.contains(definition.key))
                continue;
            if (!headed) {
                rows.append({u"category_"_qs + MonitoringDefinitions::categoryName(category),
                             MonitoringRowType::categoryHeader, translate(MonitoringDefinitions::categoryTitleKey(category)),
                             std::nullopt, std::nullopt});
                headed = true;
            }
            indicatorRow(definition.key, definition.isAutomatic, definition.allowsPhotos);
        }
    }
    bool customHeaded = false;
    // Custom parameters follow the table's own order, whereas the loop above follows the
    // catalogue's and ignores the order in which the table lists them.
    for (const QString &key : table.parameters) {
        if (MonitoringDefinitions::parameterByKey(key))
            continue;
        if (!customHeaded) {
            rows.append({QStringLiteral("category_custom_parameters"), MonitoringRowType::categoryHeader,
                         translate(MonitoringDefinitions::customParametersTitleKey), std::nullopt, std::nullopt});
            customHeaded = true;
        }
        indicatorRow(key, false, true);
    }
    return rows;
}

QHash<QString, MonitoringValue> MonitoringRows::buildValues(const MonitoringTableModel &table,
                                                            const QSet<QString> &manualKeys)
{
    QHash<QString, MonitoringValue> values;
    for (auto it = table.parameterEntries.begin(); it != table.parameterEntries.end(); ++it) {
        for (const MonitoringTableParameterEntry &entry : it.value()) {
            const QString key = valueKey(it.key(), entry.day);
            // insert() replaces the whole value, so a later entry of the same day also drops the
            // earlier one's comment and images. The keys in manualKeys must have the form
            // valueKey() gives, or they match nothing here.
            values.insert(key, MonitoringValue{entry.value, tryParseNumber(entry.value), entry.comment, entry.images,
                                               isManualSource(entry.sourceType) || manualKeys.contains(key)});
        }
    }
    return values;
}
