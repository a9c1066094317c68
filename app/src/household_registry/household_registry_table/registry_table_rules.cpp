/*
 * Works out the read-only columns of a registry row from its other cells. The constructor maps
 * type-less keys to the schema's prefixed ones, then builds a plan of the cells behind the
 * formulas and built-in calculations, so that this text work is done once per schema and not per
 * row. A recalculation walks the plan in schema order, tries a column's formula, then its
 * built-in, and writes only results that differ. Operand values are kept during the pass and
 * dropped when a cell they read is written, which holds only while reads() and value() agree on
 * those cells.
 */
#include "household_registry/household_registry_table/registry_table_rules.h"

#include "household_registry/household_registry_table/registry_formula_engine.h"
#include "household_registry/household_registry_table/registry_table_rules_plan.h"
#include "household_registry/household_registry_table/registry_values.h"

#include "common/models/registry/registry_consts/registry_column_x.h"
#include "common/models/registry/registry_consts/registry_object_type.h"
#include "common/models/registry/registry_consts/registry_schema.h"
#include "common/models/registry/registry_row_adapter.h"
#include "platform/async/clock.h"

#include <QJsonArray>
#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

namespace {

using RegistryValues::validNumber;

// The type-less keys the formulas and footers address; a schema names them with a prefix.
const QStringList &canonicalKeys()
{
    static const QStringList keys = [] {
        QStringList list;
        for (const char *key :
             {"production_area_m2", "utilized_area_m2", "production_area_ha", "utilized_area_ha",
              "production_area_utilization", "plant_count", "bush_count", "planting_density_per_m2",
              "planting_density_per_ha", "planned_yield_per_m2", "actual_yield_per_m2", "planned_yield_per_ha",
              "actual_yield_per_ha", "planned_yield_per_ha_tonnes", "actual_yield_per_ha_tonnes",
              "planned_yield_per_tree", "tree_count", "planned_total_yield_kg", "planned_total_yield_tonnes",
              "actual_total_yield_kg", "actual_total_yield_tonnes", "plan_fact_percent", "planned_output_per_m2",
              "actual_output_per_m2", "planned_output_per_ha", "actual_output_per_ha", "planned_output_per_cell",
              "planned_output_total_pieces", "actual_output_total_pieces", "planned_output_count",
              "actual_output_count", "quality_class_a_kg", "quality_standard_kg", "quality_defect_kg",
              "quality_extra_kg", "quality_processing_kg", "quality_class_a_count", "quality_standard_count",
              "quality_defect_count", "quality_processing_count", "quality_extra_pieces", "quality_class_a_pieces",
              "quality_defect_pieces", "stem_length_0_40_pieces", "stem_length_0_40_percent",
              "stem_length_40_50_pieces", "stem_length_40_50_percent", "stem_length_50_60_pieces",
              "stem_length_50_60_percent", "stem_length_70_80_pieces", "stem_length_70_80_percent",
              "stem_length_80_90_pieces", "stem_length_80_90_percent", "stem_length_90_plus_pieces",
              "stem_length_90_plus_percent"})
            list.append(QString::fromLatin1(key));
        return list;
    }();
    return keys;
}

// Added up as the whole of the kilogram percentages, and as total_kg, when the actual total yield
// is absent or not above 0.
const QStringList qualityKg{QStringLiteral("quality_class_a_kg"), QStringLiteral("quality_standard_kg"),
                            QStringLiteral("quality_defect_kg"), QStringLiteral("quality_extra_kg"),
                            QStringLiteral("quality_processing_kg")};
// Added up as the whole when no total of pieces is above 0. Count and piece keys stand in one
// list, so a row that fills both for one class adds both.
const QStringList qualityCounts{QStringLiteral("quality_class_a_count"), QStringLiteral("quality_standard_count"),
                                QStringLiteral("quality_defect_count"), QStringLiteral("quality_processing_count"),
                                QStringLiteral("quality_extra_pieces"), QStringLiteral("quality_class_a_pieces"),
                                QStringLiteral("quality_defect_pieces")};
// Both the parts of the stem length percentages and, added up, their whole when the total of
// pieces is absent or not above 0.
const QStringList stemBuckets{QStringLiteral("stem_length_0_40_pieces"), QStringLiteral("stem_length_40_50_pieces"),
                              QStringLiteral("stem_length_50_60_pieces"), QStringLiteral("stem_length_70_80_pieces"),
                              QStringLiteral("stem_length_80_90_pieces"), QStringLiteral("stem_length_90_plus_pieces")};

// Null, a missing value, text of nothing but spaces and an empty array are blank. A 0, a false and
// an object, even an empty one, count as content.
bool isBlankValue(const QJsonValue &value)
{
    if (value.isNull() || value.isUndefined())
        return true;
    if (value.isString())
        return value.toString().trimmed().isEmpty();
    if (value.isArray())
        return value.toArray().isEmpty();
    return false;
}

// Looks at the type first, so a number, a boolean or an object is answered without copying it out
// of the row; only texts and arrays go to the other overload.
bool isBlankValue(QJsonValueConstRef value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return true;
    case QJsonValue::String:
    case QJsonValue::Array:
        return isBlankValue(QJsonValue(value));
    default:
        return false;
    }
}

// Blank means that nothing but the row number and the sector id is filled. A row with number 4, a
// sector id and an empty name is blank; add a yield of 0 and it is not, as 0 is the third filled
// value.
bool isTrulyBlank(const RegistryRow &row)
{
    // The values first: reading an entry's key makes a text of it, and a third value that is
    // not blank is under neither the number nor the sector id.
    int filled = 0;
    for (auto it = row.constBegin(); it != row.constEnd(); ++it)
        if (!isBlankValue(it.value()) && ++filled > 2)
            return false;
    if (filled == 0)
        return true;
    for (auto it = row.constBegin(); it != row.constEnd(); ++it) {
        if (isBlankValue(it.value()))
            continue;
        if (const QString key = it.key(); key != RegistryKeys::index && key != RegistryKeys::sectorId)
            return false;
    }
    return true;
}

} // namespace

// --- the plan: what reads what, and building it once per schema ---

bool RegistryTableRules::reads(const Reading &reading, const std::function<bool(const QString &)> &key)
{
    // The predicate is asked about stored keys, own cell first and then the cell in the other
    // unit. An empty twin key means the quantity has no second unit and must not reach the
    // predicate.
    return key(reading.key.key()) || (!reading.twin.key().isEmpty() && key(reading.twin.key()));
}

bool RegistryTableRules::reads(const std::vector<Reading> &readings, const std::function<bool(const QString &)> &key)
{
    return std::any_of(readings.begin(), readings.end(), [&](const Reading &reading) { return reads(reading, key); });
}

// Has to name the cells value() may look at for this operand, including fallbacks that a given row
// never gets to. A cell left out here would let a kept value outlive a write to it in
// recalculateColumns(). The day and the year come from the clock and read no cell.
bool RegistryTableRules::reads(const Operand &operand, const std::function<bool(const QString &)> &key)
{
    if (operand.kind == Operand::Kind::today || operand.kind == Operand::Kind::currentYear)
        return false;
    return (!operand.key.key().isEmpty() && key(operand.key.key())) || reads(operand.reading, key)
        || (operand.year && key(operand.yearDateKey.key())) || (operand.yearNumber && reads(*operand.yearNumber, key))
        || reads(operand.first, key) || reads(operand.sum, key);
}

// The same duty for built-ins: a percentage depends on its part, on the preferred totals and on
// the summands, even though one evaluation may stop at the first total above 0.
bool RegistryTableRules::reads(const BuiltIn &builtIn, const std::function<bool(const QString &)> &key)
{
    switch (builtIn.kind) {
    case BuiltIn::Kind::none:
    case BuiltIn::Kind::occupancy: // the areas in the plan, checked by the caller
        return false;
    case BuiltIn::Kind::hectares:
        return key(builtIn.squareMetres.key());
    case BuiltIn::Kind::percent:
        break;
    }
    return reads(builtIn.part, key) || reads(builtIn.first, key) || reads(builtIn.sum, key);
}

RegistryTableRules::RegistryTableRules()
    : RegistryTableRules(QStringList())
{
}

RegistryTableRules::RegistryTableRules(QStringList schemaKeys, QDate today)
    : RegistryTableRules(std::move(schemaKeys))
{
    // Setting the day after the plan is built is soon enough: the plan records that a formula asks
    // for the day or the year, not which one it is.
    _fixedToday = today;
}

QDate RegistryTableRules::today() const
{
    if (_fixedToday)
        return *_fixedToday;
    // The local day of a moment asks the time zone each time; a bind recalculates thousands
    // of rows within one second.
    const qint64 second = Clock::instance().now().toSecsSinceEpoch();
    // The kept date serves one second only, so once local midnight has passed the next call works
    // out the new day.
    if (!_todayAt || _todayAt->first != second)
        _todayAt = std::pair(second, Clock::instance().now().toLocalTime().date());
    return _todayAt->second;
}

// The aliases come before the body because keyOf(), and with it the operands and built-ins, looks
// names up in them. They are built from the member, the argument having been moved from, so
// _schemaKeys must be declared ahead of _aliases.
RegistryTableRules::RegistryTableRules(QStringList schemaKeys)
    : _schemaKeys(std::move(schemaKeys))
    , _aliases(buildAliases(_schemaKeys))
{
    auto plan = std::make_shared<Plan>();
    plan->productionArea = RowKey(keyOf(QStringLiteral("production_area_m2")));
    plan->utilizedArea = RowKey(keyOf(QStringLiteral("utilized_area_m2")));
    // Formulas share operands by name: two columns that both use plant_count hold the same index,
    // and a pass works the value out once unless a write in between drops it.
    QHash<QString, int> operandIndex;
    for (const QString &key : _schemaKeys) {
        const RegistryFieldMeta *meta = metaFor(key);
        // Editable columns and keys without a known column are never computed, so a recalculation
        // does not write to them.
        if (!meta || meta->editable)
            continue;
        Plan::Computed column{RowKey(key), std::nullopt, {}, builtInOf(key), {}};
        // Formulas are compiled for number and percent columns only; another read-only column
        // stays in the plan with whatever built-in it has.
        if ((meta->kind == RegistryValueKind::number || meta->kind == RegistryValueKind::percent) && meta->formula
            && !meta->formula->trimmed().isEmpty()) {
            column.formula = RegistryFormulaEngine::compile(*meta->formula);
            // column.operands runs parallel to the formula's names. The evaluator asks by position
            // in that list, and recalculateColumns() turns the position into an index into
            // plan->operands, so the order must match.
            for (const QString &name : column.formula->names) {
                auto found = operandIndex.constFind(name);
                if (found == operandIndex.constEnd()) {
                    found = operandIndex.insert(name, int(plan->operands.size()));
                    plan->operands.push_back(operandOf(name));
                }
                column.operands.push_back(*found);
            }
        }
        plan->computed.push_back(std::move(column));
    }
    // An operand's value is kept through a row's recalculation until a cell it reads is written.
    QSet<QString> computedKeys;
    // A loop of its own, because the operand list must be complete: a formula further down the
    // schema can add an operand that reads a column planned earlier.
    for (Plan::Computed &column : plan->computed) {
        const QString &key = column.key.key();
        computedKeys.insert(key);
        for (size_t i = 0; i < plan->operands.size(); ++i)
            if (reads(plan->operands[i], [&](const QString &read) { return read == key; }))
                column.readers.push_back(int(i));
    }
    const auto isComputed = [&](const QString &key) { return computedKeys.contains(key); };
    // True when no computed column reads a computed cell. Unit twins count: if the hectare column
    // is computed, a formula naming production_area_m2 depends on it, since that reading falls
    // back to hectares. The occupancy areas are tested here because they are kept in the plan, out
    // of sight of reads().
    plan->standAlone = std::none_of(plan->computed.begin(), plan->computed.end(), [&](const Plan::Computed &column) {
        return std::any_of(column.operands.begin(), column.operands.end(),
                           [&](int operand) { return reads(plan->operands[size_t(operand)], isComputed); })
            || reads(column.builtIn, isComputed)
            || (column.builtIn.kind == BuiltIn::Kind::occupancy
                && (isComputed(plan->productionArea.key()) || isComputed(plan->utilizedArea.key())));
    });
    // Schema keys come first, so a fixed key that the schema also names is planned once, under the
    // schema's own string.
    for (const QString &key : _schemaKeys + QStringList{RegistryKeys::sectorName, RegistryKeys::sectionIds,
                                                        RegistryKeys::staff, RegistryKeys::sensor, RegistryKeys::tasks})
        if (!plan->textOfKey.contains(key)) {
            plan->textOfKey.insert(key, int(plan->texts.size()));
            // Finds a text plan by the address of the key's characters, without hashing them. The
            // address stays valid because textOfKey holds a copy that shares the same buffer; an
            // equal text in another buffer has to be looked up there.
            plan->textAtAddress.insert(key.constData(), int(plan->texts.size()));
            plan->texts.push_back(textPlanOf(key));
        }
    _plan = std::move(plan);
}

// Pairs a key with the same quantity in another unit, so a schema that has only one of the two can
// answer for both. For planned_total_yield_kg the twin is planned_total_yield_tonnes times 1000:
// 2.5 t reads as 2500.
RegistryTableRules::Reading RegistryTableRules::readingOf(const QString &canonical) const
{
    Reading reading;
    reading.key = RowKey(keyOf(canonical));
    struct Fallback {
        const char *ending;
        const char *twin;
        double factor;
    };
    static const Fallback fallbacks[] = {{"_kg", "_tonnes", 1000},
                                         {"_tonnes", "_kg", 1.0 / 1000},
                                         {"_area_ha", "_area_m2", 1.0 / 10000},
                                         {"_area_m2", "_area_ha", 10000}};
    for (const Fallback &fallback : fallbacks) {
        const QString ending = QString::fromLatin1(fallback.ending);
        if (!canonical.endsWith(ending))
            continue;
        // The ending is cut off and the other one put in its place: production_area_ha loses
        // _area_ha and becomes production_area_m2. The result goes through keyOf() separately, as
        // the two units may carry different prefixes in the schema.
        reading.twin = RowKey(keyOf(canonical.left(canonical.size() - ending.size()) + QString::fromLatin1(fallback.twin)));
        // Divide rather than multiply by the reciprocal, so 1500 kg is exactly 1.5 t.
        reading.divide = fallback.factor < 1;
        // Rounding brings 1 / 0.001 back to a whole 1000, whatever the reciprocal lost as a
        // double.
        reading.by = reading.divide ? std::round(1 / fallback.factor) : fallback.factor;
        break;
    }
    return reading;
}

std::vector<RegistryTableRules::Reading> RegistryTableRules::readingsOf(const QStringList &canonicals) const
{
    std::vector<Reading> list;
    for (const QString &canonical : canonicals)
        list.push_back(readingOf(canonical));
    return list;
}

// Settles once how a name in a formula gets its value; value() then follows the result row by row
// without building any keys.
RegistryTableRules::Operand RegistryTableRules::operandOf(const QString &name) const
{
    Operand operand;
    // Tested before the _year ending, which current_year carries too; it would otherwise be looked
    // for as the year of a date cell named current.
    if (name == u"current_year" || name == u"today") {
        operand.kind = name == u"today" ? Operand::Kind::today : Operand::Kind::currentYear;
        return operand;
    }
    // For planting_date_year this gives the date cell planting_date and, as second choice, the
    // number in planting_year. For planting_year it gives only a date cell named planting. Both
    // still go on to the plain cell set up below.
    if (name.endsWith(QStringLiteral("_year"))) {
        const QString date = name.left(name.size() - 5);
        operand.year = true;
        operand.yearDateKey = RowKey(keyOf(date));
        if (date.endsWith(QStringLiteral("_date")))
            operand.yearNumber = readingOf(date.left(date.size() - 5) + QStringLiteral("_year"));
    }
    if (name == u"total_kg") {
        operand.kind = Operand::Kind::total;
        operand.first = readingsOf({QStringLiteral("actual_total_yield_kg")});
        operand.sum = readingsOf(qualityKg);
        return operand;
    }
    if (name == u"total_count") {
        operand.kind = Operand::Kind::total;
        operand.first = readingsOf({QStringLiteral("actual_output_total_pieces"), QStringLiteral("actual_output_count")});
        operand.sum = readingsOf(qualityCounts);
        return operand;
    }
    operand.key = RowKey(keyOf(name));
    operand.aliased = _aliases.contains(name);
    operand.reading = readingOf(name);
    return operand;
}

// --- aliases, column order and field kinds ---

QHash<QString, QString> RegistryTableRules::buildAliases(const QStringList &schemaKeys)
{
    // An exact schema key wins, then a key ending in the canonical name after an underscore, then
    // any key with that ending. For plant_count, fruit_plant_count is taken over the shorter
    // replant_count. A name without a candidate gets no entry.
    QHash<QString, QString> aliases;
    const QSet<QString> keySet(schemaKeys.begin(), schemaKeys.end());
    // The shortest candidate, the earlier one in schema order among equals.
    const auto shortest = [](const QStringList &candidates) {
        // The list must not be empty, as first() has nothing to return then; the calls below see
        // to that.
        QString best = candidates.first();
        for (const QString &candidate : candidates)
            if (candidate.size() < best.size())
                best = candidate;
        return best;
    };
    for (const QString &canonical : canonicalKeys()) {
        if (keySet.contains(canonical)) {
            aliases.insert(canonical, canonical);
            continue;
        }
        QStringList withUnderscore;
        QStringList plain;
        for (const QString &key : schemaKeys) {
            if (key.endsWith(u'_' + canonical))
                withUnderscore.append(key);
            if (key.endsWith(canonical))
                plain.append(key);
        }
        // The plain list contains the underscore matches as well, so the second branch is reached
        // only when there are no underscore matches. Length decides only among several candidates
        // of the same sort.
        if (withUnderscore.size() == 1)
            aliases.insert(canonical, withUnderscore.first());
        else if (plain.size() == 1)
            aliases.insert(canonical, plain.first());
        else if (!withUnderscore.isEmpty())
            aliases.insert(canonical, shortest(withUnderscore));
        else if (!plain.isEmpty())
            aliases.insert(canonical, shortest(plain));
    }
    return aliases;
}

// Puts the sector name and sections first, then the dynamic columns in the order of the best
// matching object type, then the remaining ones in schema order, and staff last. An empty
// selection means that no column is filtered out. The sector id, number, sensor and tasks are not
// returned, even if selected.
QStringList RegistryTableRules::orderedColumnKeys(const QStringList &selected) const
{
    static const QSet<QString> fixed{RegistryKeys::sectorId, RegistryKeys::index, RegistryKeys::sensor, RegistryKeys::tasks, RegistryKeys::sectorName, RegistryKeys::sectionIds, RegistryKeys::staff};
    const QSet<QString> schemaSet(_schemaKeys.begin(), _schemaKeys.end());
    const QSet<QString> selectedSet(selected.begin(), selected.end());
    const auto shownDynamically = [&](const QString &key) {
        return schemaSet.contains(key) && !fixed.contains(key) && (selectedSet.isEmpty() || selectedSet.contains(key));
    };

    // The object type whose sections name most of the schema's keys; the earlier type wins a tie.
    QStringList typeKeys;
    // Starting at 0 with a strict comparison, a type that shares no key with the schema is not
    // chosen; typeKeys then stays empty and the dynamic columns keep schema order.
    int bestHits = 0;
    for (const RegistryObjectTypeRow &type : RegistryObjectTypeBackendX::table()) {
        // Gathers the keys section by section, which sets the column order. The field references
        // must hold a SupportedFieldRef, since std::get throws on another alternative.
        QStringList keys;
        for (const RegistrySectionSchema &section : RegistrySchema::forType(type.type))
            for (const RegistryFieldRef &field : section.fields)
                keys.append(RegistryColumnX::apiName(std::get<SupportedFieldRef>(field).column));
        const int hits = int(std::count_if(keys.begin(), keys.end(), [&](const QString &k) { return schemaSet.contains(k); }));
        if (hits > bestHits) {
            bestHits = hits;
            typeKeys = keys;
        }
    }

    QStringList ordered{RegistryKeys::sectorName, RegistryKeys::sectionIds};
    // A type may name one column in several sections; the first place counts and later ones are
    // skipped.
    QSet<QString> seen(ordered.begin(), ordered.end());
    const auto add = [&](const QString &key) {
        if (!seen.contains(key)) {
            seen.insert(key);
            ordered.append(key);
        }
    };
    const QSet<QString> typeKeySet(typeKeys.begin(), typeKeys.end());
    // The schema's own texts of the keys, which the plan's texts are found by at once.
    for (const QString &key : typeKeys)
        if (shownDynamically(key))
            add(*schemaSet.constFind(key));
    for (const QString &key : _schemaKeys)
        if (!typeKeySet.contains(key) && shownDynamically(key))
            add(key);
    add(RegistryKeys::staff);
    return ordered;
}

// A name without an alias comes back unchanged, so a stored schema key can be passed in as well,
// and applying this twice gives the same key.
QString RegistryTableRules::keyOf(const QString &canonical) const
{
    return _aliases.value(canonical, canonical);
}

const RegistryFieldMeta *RegistryTableRules::metaFor(const QString &key)
{
    const std::optional<RegistryColumn> column = RegistryColumnX::tryFromApi(key);
    // A key with spaces around it is turned down even if it resolves to a column, so that metadata
    // belongs to the exact stored text only. Callers must expect null.
    if (!column || key != key.trimmed())
        return nullptr;
    return &registryFieldMeta(*column);
}

bool RegistryTableRules::isAutoField(const QString &key)
{
    const RegistryFieldMeta *meta = metaFor(key);
    return meta && !meta->editable;
}

bool RegistryTableRules::isNumericField(const QString &key) const
{
    const RegistryFieldMeta *meta = metaFor(key);
    return meta && (meta->kind == RegistryValueKind::number || meta->kind == RegistryValueKind::percent);
}

bool RegistryTableRules::isDateField(const QString &key) const
{
    const RegistryFieldMeta *meta = metaFor(key);
    return meta && meta->kind == RegistryValueKind::date;
}

// --- readings ---

std::optional<double> RegistryTableRules::canonicalReading(const SharedRegistryRow &row, const QString &canonical) const
{
    // Builds the reading anew on each call; the recalculation uses the ones kept in the plan
    // instead.
    return read(*row, readingOf(canonical));
}

std::optional<double> RegistryTableRules::read(const RegistryRow &row, const Reading &reading)
{
    return read(row, reading, reading.key.ref(row));
}

// A number in the own cell settles the matter, even one that validNumber() turns down. The twin is
// asked only when the own cell is missing or gives no number: with no kilograms and 1.5 tonnes the
// result is 1500.
std::optional<double> RegistryTableRules::read(const RegistryRow &row, const Reading &reading,
                                               std::optional<QJsonValueConstRef> cell)
{
    if (const std::optional<double> number = cell ? RegistryRowAdapter::numberOf(*cell) : std::nullopt)
        return validNumber(*number);
    if (reading.twin.key().isEmpty())
        return std::nullopt;
    const std::optional<double> number = reading.twin.number(row);
    const std::optional<double> valid = number ? validNumber(*number) : std::nullopt;
    if (!valid)
        return std::nullopt;
    return reading.divide ? *valid / reading.by : *valid * reading.by;
}

// The first reading above 0, else the sum of the others' readings; absent when that is not above 0.
std::optional<double> RegistryTableRules::base(const RegistryRow &row, const std::vector<Reading> &first,
                                               const std::vector<Reading> &sum)
{
    // A total of 0 is passed over like a missing one: a yield of 0 with qualities of 30, 50 and 20
    // kg gives 100. As the result is above 0 whenever there is one, the percentages can divide by
    // it.
    for (const Reading &reading : first)
        if (const double value = read(row, reading).value_or(0); value > 0)
            return value;
    double total = 0;
    for (const Reading &reading : sum)
        total += read(row, reading).value_or(0);
    return total > 0 ? std::optional<double>(total) : std::nullopt;
}

std::optional<double> RegistryTableRules::resolve(const SharedRegistryRow &row, const QString &name) const
{
    return value(*row, operandOf(name));
}

std::optional<double> RegistryTableRules::value(const RegistryRow &row, const Operand &operand) const
{
    switch (operand.kind) {
    case Operand::Kind::today:
        return double(RegistryValues::dayNumber(today()));
    case Operand::Kind::currentYear:
        return double(today().year());
    case Operand::Kind::total:
        return base(row, operand.first, operand.sum);
    case Operand::Kind::cell:
        break;
    }
    // The year of the date cell goes first, then the separate year number, then the name's own
    // cell below. A planting_date in 2021 gives 2021 even when planting_year says 2019.
    if (operand.year) {
        if (const std::optional<QDate> date = RegistryValues::parseDate(operand.yearDateKey.value(row)))
            return double(date->year());
        if (operand.yearNumber)
            if (const std::optional<double> year = read(row, *operand.yearNumber))
                return year;
    }
    // The name's own cell, found once: the reading's key is the operand's.
    const std::optional<QJsonValueConstRef> cell = operand.key.ref(row);
    // The own cell as a day number, absent when it holds no date.
    const auto days = [&]() -> std::optional<double> {
        if (!cell)
            return std::nullopt;
        const std::optional<QDate> date = RegistryValues::parseDate(QJsonValue(*cell));
        return date ? std::optional<double>(double(RegistryValues::dayNumber(*date))) : std::nullopt;
    };
    // The order matters for a cell that can be taken both as a date and as a number: names in the
    // alias map try the date first, the others try the number first and the date last.
    if (operand.aliased) {
        if (const auto date = days())
            return date;
        if (const auto number = cell ? RegistryRowAdapter::numberOf(*cell) : std::nullopt)
            if (const auto valid = validNumber(*number))
                return valid;
    }
    if (const auto reading = read(row, operand.reading, cell))
        return reading;
    return days();
}

// Uses the two square metre cells alone, without falling back to hectares. A production area that
// is missing, 0 or negative gives no result. 750 of 1000 gives 75, and nothing caps the value:
// 1200 of 1000 gives 120.
std::optional<double> RegistryTableRules::occupancyOf(const RegistryRow &row) const
{
    const std::optional<double> production = _plan->productionArea.number(row);
    const std::optional<double> utilized = _plan->utilizedArea.number(row);
    if (!production || !(*production > 0) || !utilized)
        return std::nullopt;
    return *utilized / *production * 100;
}

// Chooses the calculation for a column whose formula is missing or yields nothing. The key is
// compared with keyOf() of each name, so a prefixed schema key is matched through its alias; a
// name outside canonicalKeys() matches only when spelled exactly so.
RegistryTableRules::BuiltIn RegistryTableRules::builtInOf(const QString &key) const
{
    BuiltIn builtIn;
    const auto is = [&](const QString &canonical) { return key == keyOf(canonical); };
    const auto percent = [&](const QString &part, const QStringList &first, const QStringList &sum) {
        builtIn.kind = BuiltIn::Kind::percent;
        builtIn.part = readingOf(part);
        builtIn.first = readingsOf(first);
        builtIn.sum = readingsOf(sum);
        return builtIn;
    };
    if (is(QStringLiteral("production_area_ha")) || is(QStringLiteral("utilized_area_ha"))) {
        builtIn.kind = BuiltIn::Kind::hectares;
        builtIn.squareMetres = RowKey(keyOf(is(QStringLiteral("production_area_ha")) ? QStringLiteral("production_area_m2")
                                                                                     : QStringLiteral("utilized_area_m2")));
        return builtIn;
    }
    if (is(QStringLiteral("production_area_utilization"))) {
        builtIn.kind = BuiltIn::Kind::occupancy;
        return builtIn;
    }
    for (const char *part : {"class_a", "standard", "defect", "extra", "processing"}) {
        const QString name = QString::fromLatin1(part);
        if (is(QStringLiteral("quality_%1_percent").arg(name)))
            return percent(QStringLiteral("quality_%1_kg").arg(name), {QStringLiteral("actual_total_yield_kg")}, qualityKg);
    }
    for (const char *part : {"class_a", "defect", "extra"}) {
        const QString name = QString::fromLatin1(part);
        if (is(QStringLiteral("quality_%1_percent_flowers").arg(name)))
            return percent(QStringLiteral("quality_%1_pieces").arg(name),
                           {QStringLiteral("actual_output_total_pieces"), QStringLiteral("actual_output_count")},
                           qualityCounts);
    }
    // Dropping the six letters of "pieces" and adding "percent" turns stem_length_0_40_pieces into
    // stem_length_0_40_percent, the column this bucket is the part of.
    for (const QString &bucket : stemBuckets)
        if (is(bucket.left(bucket.size() - 6) + QStringLiteral("percent")))
            return percent(bucket, {QStringLiteral("actual_output_total_pieces")}, stemBuckets);
    return builtIn;
}

std::optional<double> RegistryTableRules::value(const RegistryRow &row, const BuiltIn &builtIn) const
{
    switch (builtIn.kind) {
    case BuiltIn::Kind::none:
        return std::nullopt;
    case BuiltIn::Kind::hectares: {
        // 12500 square metres give 1.25 hectares.
        const std::optional<double> m2 = builtIn.squareMetres.number(row);
        return m2 ? std::optional<double>(*m2 / 10000) : std::nullopt;
    }
    case BuiltIn::Kind::occupancy:
        return occupancyOf(row);
    case BuiltIn::Kind::percent:
        break;
    }
    // A missing part leaves the percentage absent, while a part of 0 gives 0. With 30 kg of class
    // A and an actual yield of 120 kg the result is 25.
    const std::optional<double> part = read(row, builtIn.part);
    if (!part)
        return std::nullopt;
    const std::optional<double> whole = base(row, builtIn.first, builtIn.sum);
    if (!whole)
        return std::nullopt;
    return *part / *whole * 100;
}

// --- recalculation ---

bool RegistryTableRules::isNumbered(const RegistryRow &row) const
{
    // Only null and a missing cell count as no number; an empty text in the cell still makes the
    // row numbered.
    const std::optional<QJsonValueConstRef> number = _plan->index.ref(row);
    return number && !number->isNull() && !number->isUndefined();
}

// When true, recalculating a few columns gives them the same values as a full pass, since none
// waits for another's result.
bool RegistryTableRules::computedColumnsStandAlone() const
{
    return _plan->standAlone;
}

int RegistryTableRules::computedColumnCount() const
{
    return int(_plan->computed.size());
}

// The position is the one recalculateColumns() hands to its predicate; -1 means the key is not a
// computed column.
int RegistryTableRules::computedColumnOf(const QString &key) const
{
    const auto found = std::find_if(_plan->computed.begin(), _plan->computed.end(),
                                    [&](const Plan::Computed &column) { return column.key.key() == key; });
    return found == _plan->computed.end() ? -1 : int(found - _plan->computed.begin());
}

bool RegistryTableRules::recalculate(const SharedRegistryRow &row) const
{
    std::optional<bool> blank;
    return recalculateColumns(*row, [](int) { return true; }, blank);
}

// Columns run in schema order, so one sees the fresh values of computed columns before it and the
// stored values of those after it. The caller keeps `blank` per row: it is filled at the first
// write and spares further calls for that row the scan. Returns whether a cell was written.
bool RegistryTableRules::recalculateColumns(RegistryRow &row, const std::function<bool(int column)> &wanted,
                                            std::optional<bool> &blank) const
{
    // A blank row is left alone. Whether it is matters only at its first write, and a cell
    // about to be written that holds content answers it without reading the others.
    const auto writable = [&](bool storedContent) {
        // Decided once and kept: clearing the last filled cell can leave the row blank midway, and
        // asking again would then cut the pass short.
        if (!blank)
            blank = !storedContent && isTrulyBlank(row);
        return !*blank;
    };
    bool changed = false;
    const size_t operandCount = _plan->operands.size();
    QVarLengthArray<std::optional<double>, 64> operandValues(qsizetype(operandCount), std::nullopt);
    // Kept apart from the values because an absent value is a result too and need not be worked
    // out again.
    QVarLengthArray<bool, 64> known(qsizetype(operandCount), false);
    for (size_t c = 0; c < _plan->computed.size(); ++c) {
        if (!wanted(int(c)))
            continue;
        const Plan::Computed &column = _plan->computed[c];
        std::optional<double> value;
        if (column.formula)
            value = RegistryFormulaEngine::evaluate(*column.formula, [&](int name) {
                const int operand = column.operands[size_t(name)];
                if (!known[operand]) {
                    operandValues[operand] = this->value(row, _plan->operands[size_t(operand)]);
                    known[operand] = true;
                }
                return operandValues[operand];
            });
        // Steps in both for a column without a formula and for one whose formula gave no value.
        if (!value)
            value = this->value(row, column.builtIn);
        // The stored value is let go before the row is written: a text value holds on to
        // the row's entries, and a write while it does would copy them all.
        const qsizetype at = column.key.find(row);
        bool stored = false;
        bool storedContent = false;
        std::optional<double> current;
        if (at >= 0) {
            const QJsonValueConstRef old = (row.constBegin() + at).value();
            // Two questions about the old cell: whether there is something to clear, and whether
            // it proves the row is not blank. An empty text is stored but proves nothing, so the
            // other cells have to be scanned.
            stored = !old.isNull() && !old.isUndefined();
            storedContent = stored && !isBlankValue(old);
            if (value)
                current = RegistryValues::toDouble(old);
        }
        if (!value) {
            // Without a result the old value must go, or the row would show a figure its inputs no
            // longer support. A cell that is already null or missing is left as it is and counts
            // as no change.
            if (stored) {
                if (!writable(storedContent))
                    return false;
                column.key.write(row, at, QJsonValue::Null);
                // Operands that read this cell are worked out again at their next use, so later
                // columns build on what was just written.
                for (const int reader : column.readers)
                    known[reader] = false;
                changed = true;
            }
            continue;
        }
        // Differences up to 1e-9 are taken for rounding: 0.1 + 0.2 against a stored 0.3 neither
        // writes the cell nor reports a change.
        if (current && std::fabs(*current - *value) <= 1e-9)
            continue;
        // Returning false cannot hide an earlier write, because a blank row is stopped at its
        // first one.
        if (!writable(storedContent))
            return false;
        column.key.write(row, at, *value);
        for (const int reader : column.readers)
            known[reader] = false;
        changed = true;
    }
    return changed;
}
