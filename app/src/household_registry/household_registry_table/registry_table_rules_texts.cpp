/*
 * Makes the display text, the edit text and the footer text of the table's columns. A cell's text
 * follows from its column's TextPlan, which is taken from the shared plan or built on the spot for
 * a key the plan does not hold. A footer is blank, a mean, a sum, or a total divided by an area,
 * depending on the column. Its per-row numbers come through FooterReadings, which reads again only
 * the rows reported as changed, so the owner must call forgetRow or forgetAll before asking for a
 * footer after a change.
 */
#include "household_registry/household_registry_table/registry_table_rules.h"

#include "household_registry/household_registry_table/registry_table_rules_plan.h"
#include "household_registry/household_registry_table/registry_values.h"

#include "common/models/json_read.h"
#include "common/models/registry/registry_row_adapter.h"

#include <QJsonArray>
#include <QSet>

#include <algorithm>
#include <iterator>

namespace {

// The yields per area, whose footers divide the total of a column by the utilized area.
struct YieldPerArea {
    // The canonical name of the yield column, matched to a schema key through the alias map.
    const char *canonical;
    // The canonical name of the total to divide, in kilograms in every entry.
    const char *total;
    // Whether to divide by hectares; otherwise by square metres.
    bool hectares;
    // Whether the quotient in kilograms is divided by 1000 before it is shown.
    bool tonnes;
};
const YieldPerArea yieldsPerArea[] = {
    {"planned_yield_per_m2", "planned_total_yield_kg", false, false},
    {"actual_yield_per_m2", "actual_total_yield_kg", false, false},
    {"planned_yield_per_ha", "planned_total_yield_kg", true, false},
    {"actual_yield_per_ha", "actual_total_yield_kg", true, false},
    {"planned_yield_per_ha_tonnes", "planned_total_yield_kg", true, true},
    {"actual_yield_per_ha_tonnes", "actual_total_yield_kg", true, true},
};

} // namespace

// --- texts ---

RegistryTableRules::TextPlan RegistryTableRules::textPlanOf(const QString &key) const
{
    TextPlan plan;
    plan.cell = RowKey(key);
    const RegistryFieldMeta *meta = metaFor(key);
    plan.percent = meta && meta->kind == RegistryValueKind::percent;
    plan.deviation = key == keyOf(QStringLiteral("plan_fact_percent")) || key.contains(QStringLiteral("_plan_fact_percent"));
    // Special keys are tested before the date type, so their own handling wins over what the
    // metadata says. A key that matches nothing keeps the default kind, value.
    if (key == RegistryKeys::tasks)
        plan.kind = TextPlan::Kind::none;
    else if (key == RegistryKeys::staff)
        plan.kind = TextPlan::Kind::list;
    else if (key == RegistryKeys::sensor)
        plan.kind = TextPlan::Kind::sensor;
    else if (key == occupancyKey())
        plan.kind = TextPlan::Kind::occupancy;
    else if (meta && meta->kind == RegistryValueKind::date)
        plan.kind = TextPlan::Kind::date;
    return plan;
}

QString RegistryTableRules::formatted(const TextPlan &plan, double value) const
{
    return RegistryValues::formatForDisplay(value, plan.percent, plan.deviation);
}

QString RegistryTableRules::formatNumber(const QString &key, double value) const
{
    const TextPlan *plan = _plan->textPlan(key);
    return formatted(plan ? *plan : textPlanOf(key), value);
}

QString RegistryTableRules::cellText(const SharedRegistryRow &row, const QString &key) const
{
    const TextPlan *plan = _plan->textPlan(key);
    return plan ? cellText(*plan, row) : cellText(textPlanOf(key), row);
}

// Plain numbers and texts return early without copying the JSON value; the other kinds go on to
// the slower path below.
QString RegistryTableRules::cellText(const TextPlan &plan, const SharedRegistryRow &row) const
{
    if (plan.kind == TextPlan::Kind::none)
        return {};
    // Refers into the row's own storage, so the row must not be modified while this is in use.
    const std::optional<QJsonValueConstRef> stored = plan.cell.ref(*row);
    if (plan.kind == TextPlan::Kind::value) {
        // Most cells: a number or a text, read where it stands in the row.
        if (!stored)
            return {};
        switch (stored->type()) {
        case QJsonValue::Double:
            return formatted(plan, stored->toDouble());
        case QJsonValue::String:
            return stored->toString();
        case QJsonValue::Null:
        case QJsonValue::Undefined:
            return {};
        default:
            break;
        }
    }
    const QJsonValue value = stored ? QJsonValue(*stored) : QJsonValue(QJsonValue::Undefined);
    const bool absent = value.isNull() || value.isUndefined();
    switch (plan.kind) {
    case TextPlan::Kind::list:
    case TextPlan::Kind::sensor: {
        if (absent || (value.isArray() && value.toArray().isEmpty()))
            return {};
        // A sensor cell can also hold the text "[]", which the array test above does not catch; it
        // is shown as blank too.
        const QString text = JsonRead::textForm(value);
        return plan.kind == TextPlan::Kind::sensor && text == u"[]" ? QString() : text;
    }
    case TextPlan::Kind::occupancy: {
        // A stored number takes precedence; occupancy is worked out from the row only when there
        // is none.
        std::optional<double> number = RegistryRowAdapter::numberOf(value);
        if (!number)
            number = occupancyOf(*row);
        return number ? formatted(plan, *number) : QString();
    }
    default:
        break;
    }
    if (absent)
        return {};
    if (plan.kind == TextPlan::Kind::date) {
        if (const std::optional<QDate> date = RegistryValues::parseDate(value))
            return date->toString(QStringLiteral("dd.MM.yyyy"));
        // A date that cannot be parsed is shown as it is stored, so the user still sees what the
        // cell holds.
        return JsonRead::textForm(value);
    }
    return JsonRead::textForm(value); // a value cell holding a truth value, a list or an object
}

QString RegistryTableRules::cellEditText(const SharedRegistryRow &row, const QString &key) const
{
    const QJsonValue value = row->value(key);
    if (value.isNull() || value.isUndefined())
        return {};
    // A date is edited as it is shown (DD.MM.YYYY): the stored form would come out of the date
    // mask as no date at all, and a corrected year would then be dropped without a word.
    if (isDateField(key)) {
        if (const std::optional<QDate> date = RegistryValues::parseDate(value))
            return date->toString(QStringLiteral("dd.MM.yyyy"));
    }
    if (!value.isDouble())
        return JsonRead::textForm(value);
    // Unlike the display text, this has no digit grouping and no plus sign: 12345.67 is shown as
    // "12 345.7" but edited as "12345.7". Percent columns keep their decimal, so 50 becomes
    // "50.0".
    const RegistryFieldMeta *meta = metaFor(key);
    return RegistryValues::formatForEditing(value.toDouble(), meta && meta->kind == RegistryValueKind::percent);
}

bool RegistryTableRules::hasFooterValue(const QString &key) const
{
    static const QSet<QString> none{RegistryKeys::index, RegistryKeys::sectorName, RegistryKeys::sectionIds, RegistryKeys::staff, RegistryKeys::sensor, RegistryKeys::tasks};
    if (none.contains(key))
        return false;
    return isNumericField(key) || key == occupancyKey();
}

// Tells a caller that an edit in one column can change the footer of another, which happens for
// the keys that footerText works out from areas and totals.
bool RegistryTableRules::footerReadsOtherColumns(const QString &key) const
{
    if (key == occupancyKey())
        return true;
    return std::any_of(std::begin(yieldsPerArea), std::end(yieldsPerArea), [&](const YieldPerArea &rule) {
        const auto it = _aliases.constFind(QString::fromLatin1(rule.canonical));
        return it != _aliases.constEnd() && *it == key;
    });
}

QString RegistryTableRules::footerText(const QList<SharedRegistryRow> &rows, const QString &key) const
{
    // An empty store makes every reading fresh, so this overload needs no forgetting but reads all
    // rows each time.
    FooterReadings once;
    return footerText(rows, key, once);
}

void RegistryTableRules::FooterReadings::forgetRow(int row)
{
    // Past a list's worth of changes, reading every row again costs no more.
    if (_columns.empty())
        return;
    // The list of changes is not shortened as columns catch up, because each column may have read
    // a different part of it; this limit keeps it from growing beyond the number of rows.
    if (qsizetype(_changed.size()) >= _rowCount)
        forgetAll();
    else
        _changed.push_back(row);
}

void RegistryTableRules::FooterReadings::forgetAll()
{
    _columns.clear();
    _changed.clear();
    _rowCount = 0;
}

// Returns one reading per row, in row order. The reference points into the stored column: reading
// further columns leaves it valid, but forgetAll ends it.
template<typename ReadRow>
const std::vector<std::optional<double>> &RegistryTableRules::FooterReadings::of(int kind, const QString &key,
                                                                                  const QList<SharedRegistryRow> &rows,
                                                                                  ReadRow readRow)
{
    // Only a changed row count is noticed here. Rows swapped or replaced in a list of the same
    // length would keep old numbers unless forgetAll was called.
    if (rows.size() != _rowCount) {
        forgetAll();
        _rowCount = rows.size();
    }
    // The kind is part of the key because the same name can be read in different ways, for
    // instance as a plain cell or with its unit twin.
    Column &column = _columns[{kind, key}];
    if (qsizetype(column.values.size()) != rows.size()) {
        column.values.clear();
        column.values.reserve(size_t(rows.size()));
        for (const SharedRegistryRow &row : rows)
            column.values.push_back(readRow(*row));
    } else {
        // Reads only the changes this column has not seen. With five changes recorded and seen at
        // 3, the last two rows are read again; a row listed twice is merely read twice.
        for (size_t i = column.seen; i < _changed.size(); ++i)
            if (const int at = _changed[i]; at >= 0 && at < rows.size())
                column.values[size_t(at)] = readRow(*rows.at(at));
    }
    column.seen = _changed.size();
    return column.values;
}

// The order of the tests matters: occupancy and the yields per area have rules of their own and
// must return before the general choice between mean and sum.
QString RegistryTableRules::footerText(const QList<SharedRegistryRow> &rows, const QString &key, FooterReadings &kept) const
{
    if (!hasFooterValue(key))
        return {};
    // These columns are numeric, yet their footer stays blank.
    if (key.contains(QStringLiteral("_seeding_rate_g_per_")) || key.endsWith(QStringLiteral("_flow"))
        || key.endsWith(QStringLiteral("_planting_year")))
        return {};
    // What the totals read of each row, kept between footers; the keys are found once per
    // footer, not once per row.
    enum Kind { column, occupancy, canonical };
    const RowKey columnKey(key);
    const auto columnReadings = [&] {
        return kept.of(column, key, rows, [&](const RegistryRow &row) { return columnKey.number(row); });
    };
    // Rows without a number do not count: 10, empty and 20 give 15. With no numbers at all there
    // is no mean, and a dash is shown.
    const auto mean = [](const std::vector<std::optional<double>> &values) {
        double total = 0;
        int count = 0;
        for (const std::optional<double> &value : values)
            if (value) {
                total += *value;
                ++count;
            }
        return count > 0 ? std::optional<double>(total / count) : std::nullopt;
    };
    const auto shown = [&](std::optional<double> value) {
        return value ? formatNumber(key, *value) : QStringLiteral("\u2014");
    };
    // Each row is read with its unit fallback, so a row that has only tonnes still adds its
    // kilograms to the total.
    const auto sumCanonical = [&](const QString &name) {
        const Reading reading = readingOf(name);
        double total = 0;
        for (const std::optional<double> &value :
             kept.of(canonical, name, rows, [&](const RegistryRow &row) { return read(row, reading); }))
            total += value.value_or(0);
        return total;
    };

    // A plain mean over the rows, not weighted by area: 50 and 100 give 75 whatever the size of
    // each.
    if (key == occupancyKey())
        return shown(mean(kept.of(occupancy, key, rows, [&](const RegistryRow &row) {
            const auto stored = columnKey.number(row);
            return stored ? stored : occupancyOf(row);
        })));

    const auto aliasIs = [&](const char *canonical) {
        const auto it = _aliases.constFind(QString::fromLatin1(canonical));
        return it != _aliases.constEnd() && *it == key;
    };
    // Prefers the sum in the wanted unit and converts the other only when that one is not above
    // zero: 15000 m2 stands for 1.5 ha.
    const auto area = [&](bool hectares) -> std::optional<double> {
        const double m2 = sumCanonical(QStringLiteral("utilized_area_m2"));
        const double ha = sumCanonical(QStringLiteral("utilized_area_ha"));
        if (hectares)
            return ha > 0 ? std::optional<double>(ha) : m2 > 0 ? std::optional<double>(m2 / 10000) : std::nullopt;
        return m2 > 0 ? std::optional<double>(m2) : ha > 0 ? std::optional<double>(ha * 10000) : std::nullopt;
    };
    // A total or an area of zero gives no value, so the footer shows a dash instead of a zero
    // yield or a division by zero.
    const auto divideTotal = [](double total, std::optional<double> by) {
        return total > 0 && by && *by > 0 ? std::optional<double>(total / *by) : std::nullopt;
    };
    // Dividing the sums weights each row by its area, which a mean of the row yields would not.
    // For example, 6000 kg over 1.5 ha gives 4000 kg per ha, or 4 in the tonnes column.
    for (const YieldPerArea &rule : yieldsPerArea) {
        if (!aliasIs(rule.canonical))
            continue;
        std::optional<double> value = divideTotal(sumCanonical(QString::fromLatin1(rule.total)), area(rule.hectares));
        if (value && rule.tonnes)
            *value /= 1000;
        return shown(value);
    }

    // Rates, densities, ages and sizes per unit mean nothing when added up, so these columns show
    // a mean; percent columns join them below.
    bool average = aliasIs("planned_yield_per_tree") || aliasIs("planned_output_per_cell")
                   || aliasIs("planned_output_per_m2") || aliasIs("actual_output_per_m2")
                   || key.contains(QStringLiteral("_planting_density_per_"));
    for (const char *ending : {"_plant_age_days", "_plantation_age_years", "_planned_exploitation_years",
                               "_plants_per_container", "_container_size_liters", "_tray_size_m2",
                               "_sweetness_brix_percent"})
        average = average || key.endsWith(QString::fromLatin1(ending));
    const RegistryFieldMeta *meta = metaFor(key);
    if (average || (meta && meta->kind == RegistryValueKind::percent))
        return shown(mean(columnReadings()));
    // Empty cells add nothing, and a column without any numbers shows 0 here, not the dash that a
    // mean would give.
    double total = 0;
    for (const std::optional<double> &value : columnReadings())
        total += value.value_or(0);
    return formatNumber(key, total);
}
