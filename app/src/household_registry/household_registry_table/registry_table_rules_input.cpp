/*
 * Turns what a user types into stored cell values and turns a stored row into the JSON body of a
 * save. applyInput writes the typed text into the shared row by column kind, and for numeric
 * columns it then calls syncPairs, which carries the new number over to the cells that express the
 * same quantity in another unit. saveBody later reads the row back and normalizes each cell again,
 * since a row may also hold values that did not come through applyInput. Computed cells are not
 * recalculated here, and applyInput does not ask acceptsEdit, so both are up to the caller.
 */
#include "household_registry/household_registry_table/registry_table_rules.h"

#include "household_registry/household_registry_table/registry_table_rules_plan.h"
#include "household_registry/household_registry_table/registry_values.h"

#include "common/models/json_read.h"
#include "common/models/registry/registry_row_adapter.h"

#include <QJsonArray>

namespace {

std::optional<double> rawNumber(const SharedRegistryRow &row, const QString &key)
{
    return RegistryRowAdapter(row).getDouble(key);
}

} // namespace

// --- input and saving ---

bool RegistryTableRules::acceptsEdit(const QString &key) const
{
    // Occupancy is compared through its alias, because the schema may hold it under a longer key
    // than the canonical one.
    if (key == RegistryKeys::tasks || key == RegistryKeys::sensor || key == RegistryKeys::staff || key == RegistryKeys::sectionIds || key == occupancyKey())
        return false;
    return !isAutoField(key);
}

// Reads the edited number back from the row, so the cell must be stored before this runs. The
// partner is written straight into the row and not through applyInput, so one edit does not bounce
// between the two cells.
void RegistryTableRules::syncPairs(const SharedRegistryRow &row, const QString &key) const
{
    const auto number = [&](const QString &k) { return rawNumber(row, k); };
    const auto put = [&](const QString &k, std::optional<double> value) {
        row->insert(k, value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null));
    };
    struct Pair {
        const char *small;
        const char *large;
        double factor;
    };
    // The factor is how many small units make one large unit: 2500 kg becomes 2.5 tonnes, and 1.5
    // ha becomes 15000 m2.
    static const Pair pairs[] = {{"planned_total_yield_kg", "planned_total_yield_tonnes", 1000},
                                 {"actual_total_yield_kg", "actual_total_yield_tonnes", 1000},
                                 {"production_area_m2", "production_area_ha", 10000},
                                 {"utilized_area_m2", "utilized_area_ha", 10000}};
    for (const Pair &pair : pairs) {
        const auto small = _aliases.constFind(QString::fromLatin1(pair.small));
        const auto large = _aliases.constFind(QString::fromLatin1(pair.large));
        // A pair is linked only when the schema has both of its columns.
        if (small == _aliases.constEnd() || large == _aliases.constEnd())
            continue;
        if (key == *small) {
            const auto value = number(*small);
            // Clearing one side clears the other, so no outdated twin stays behind.
            put(*large, value ? std::optional<double>(*value / pair.factor) : std::nullopt);
        } else if (key == *large) {
            const auto value = number(*large);
            put(*small, value ? std::optional<double>(*value * pair.factor) : std::nullopt);
        }
    }

    const QString perM2 = keyOf(QStringLiteral("seeding_rate_g_per_m2"));
    const QString perTray = keyOf(QStringLiteral("seeding_rate_g_per_tray"));
    const QString traySizeKey = keyOf(QStringLiteral("tray_size_m2"));
    if (key != perM2 && key != perTray && key != traySizeKey)
        return;
    const auto tray = number(traySizeKey);
    // A missing or zero tray size would make the division below meaningless, so the partner rate
    // is cleared instead.
    const bool usable = tray && *tray > 0;
    const auto m2 = number(perM2);
    const auto pt = number(perTray);
    if (key == perM2) {
        // With a tray of 0.5 m2, 200 g per m2 gives 100 g per tray.
        put(perTray, m2 && usable ? std::optional<double>(*m2 * *tray) : std::nullopt);
    } else if (key == perTray) {
        put(perM2, pt && usable ? std::optional<double>(*pt / *tray) : std::nullopt);
    } else if (usable) {
        // When the tray size itself changed, the rate per m2 is the one kept and the rate per tray
        // follows; only without a rate per m2 does it go the other way.
        if (m2)
            put(perTray, *m2 * *tray);
        else if (pt)
            put(perM2, *pt / *tray);
    } else if (m2) {
        put(perTray, std::nullopt);
    } else if (pt) {
        put(perM2, std::nullopt);
    }
}

// Returns true even when unreadable or negative number text was stored as null; only a date that
// cannot be read leaves the row untouched and gives false.
bool RegistryTableRules::applyInput(const SharedRegistryRow &row, const QString &key, const QString &text) const
{
    if (isNumericField(key)) {
        const std::optional<double> value = RegistryValues::parseInput(text);
        row->insert(key, value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null));
        syncPairs(row, key);
        return true;
    }
    if (isDateField(key)) {
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty()) {
            // Kept as null rather than removed, so the row save sends the clearing.
            row->insert(key, QJsonValue::Null);
            return true;
        }
        const std::optional<QString> date = RegistryValues::normalizeDateInput(trimmed);
        if (!date)
            return false;
        // Dates are stored year first: "05.03.2024" becomes "2024-03-05".
        row->insert(key, *date);
        return true;
    }
    row->insert(key, text.trimmed());
    return true;
}

QJsonObject RegistryTableRules::saveBody(const SharedRegistryRow &row) const
{
    // A cleared cell is sent as null (an emptied list as []), never left out: the backend
    // keeps the values a row update does not name, so leaving a cleared cell out would bring
    // its old value back on the next load.
    QJsonObject body;
    for (const QString &key : _schemaKeys) {
        // A cell the row does not hold at all is skipped, unlike one that holds null.
        if (key == RegistryKeys::index || key == RegistryKeys::sectorId || isAutoField(key) || !row->contains(key))
            continue;
        const QJsonValue value = row->value(key);
        // Tested before the null check, so that a null staff cell goes out as [] and not as null.
        if (key == RegistryKeys::staff) {
            body.insert(key, QJsonArray::fromStringList(RegistryValues::toIdList(value)));
        } else if (value.isNull()) {
            body.insert(key, QJsonValue::Null);
        } else if (key == RegistryKeys::sectorName) {
            const QString name = JsonRead::textForm(value).trimmed();
            body.insert(key, name.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(name));
        } else if (isNumericField(key) && key != occupancyKey()) {
            const std::optional<double> number = RegistryValues::toDouble(value);
            body.insert(key, number ? QJsonValue(*number) : QJsonValue(QJsonValue::Null));
        } else if (value.isString() && value.toString().trimmed().isEmpty()) {
            body.insert(key, QJsonValue::Null);
        } else {
            body.insert(key, value);
        }
    }
    return body;
}
