#include "household_registry/household_registry_table/registry_table_rules.h"

#include "household_registry/household_registry_table/registry_formula_engine.h"
#include "household_registry/household_registry_table/registry_values.h"

#include "common/models/json_read.h"
#include "common/models/registry/registry_consts/registry_column_x.h"
#include "common/models/registry/registry_consts/registry_object_type.h"
#include "common/models/registry/registry_consts/registry_schema.h"
#include "common/models/registry/registry_row_adapter.h"
#include "platform/async/clock.h"

#include <QCborMap>
#include <QCborValue>
#include <QJsonArray>
#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <atomic>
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

const QStringList qualityKg{QStringLiteral("quality_class_a_kg"), QStringLiteral("quality_standard_kg"),
                            QStringLiteral("quality_defect_kg"), QStringLiteral("quality_extra_kg"),
                            QStringLiteral("quality_processing_kg")};
const QStringList qualityCounts{QStringLiteral("quality_class_a_count"), QStringLiteral("quality_standard_count"),
                                QStringLiteral("quality_defect_count"), QStringLiteral("quality_processing_count"),
                                QStringLiteral("quality_extra_pieces"), QStringLiteral("quality_class_a_pieces"),
                                QStringLiteral("quality_defect_pieces")};
const QStringList stemBuckets{QStringLiteral("stem_length_0_40_pieces"), QStringLiteral("stem_length_40_50_pieces"),
                              QStringLiteral("stem_length_50_60_pieces"), QStringLiteral("stem_length_70_80_pieces"),
                              QStringLiteral("stem_length_80_90_pieces"), QStringLiteral("stem_length_90_plus_pieces")};

std::optional<double> rawNumber(const SharedRegistryRow &row, const QString &key)
{
    return RegistryRowAdapter(row).getDouble(key);
}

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

// The yields per area, whose footers divide the total of a column by the utilized area.
struct YieldPerArea {
    const char *canonical;
    const char *total;
    bool hectares;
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

// --- the plan ---

// A key the plan reads, with the place in a row's entries where it was last found: the rows
// of one registry hold the same keys, so the next row most likely holds it at the same
// place, and checking that place costs less than looking the key up.
class RegistryTableRules::RowKey {
public:
    RowKey() = default;
    explicit RowKey(QString key)
        : _key(std::move(key))
        , _keyValue(_key)
    {
    }
    RowKey(const RowKey &other)
        : _key(other._key)
        , _keyValue(other._keyValue)
        , _at(other._at.load(std::memory_order_relaxed))
    {
    }
    RowKey &operator=(const RowKey &other)
    {
        _key = other._key;
        _keyValue = other._keyValue;
        _at.store(other._at.load(std::memory_order_relaxed), std::memory_order_relaxed);
        return *this;
    }

    const QString &key() const { return _key; }
    // The entry's place in the row, or -1 when the row lacks the key.
    qsizetype find(const RegistryRow &row) const
    {
        const qsizetype at = _at.load(std::memory_order_relaxed);
        if (at >= 0 && at < row.size() && holdsAt(row, at))
            return at;
        const auto found = row.constFind(_key);
        if (found == row.constEnd())
            return -1;
        const qsizetype place = found - row.constBegin();
        _at.store(place, std::memory_order_relaxed);
        return place;
    }
    // The entry's value where it stands in the row: reading it there makes no copy of it.
    std::optional<QJsonValueConstRef> ref(const RegistryRow &row) const
    {
        const qsizetype at = find(row);
        return at < 0 ? std::nullopt : std::optional<QJsonValueConstRef>((row.constBegin() + at).value());
    }
    QJsonValue value(const RegistryRow &row) const
    {
        const std::optional<QJsonValueConstRef> found = ref(row);
        return found ? QJsonValue(*found) : QJsonValue(QJsonValue::Undefined);
    }
    std::optional<double> number(const RegistryRow &row) const
    {
        const std::optional<QJsonValueConstRef> found = ref(row);
        return found ? RegistryRowAdapter::numberOf(*found) : std::nullopt;
    }
    std::optional<double> days(const RegistryRow &row) const
    {
        if (const std::optional<QDate> date = RegistryValues::parseDate(value(row)))
            return double(RegistryValues::dayNumber(*date));
        return std::nullopt;
    }
    // Writes the value under the key, at its place when the row holds it.
    void write(RegistryRow &row, qsizetype at, const QJsonValue &value) const
    {
        if (at >= 0)
            *(row.begin() + at) = value;
        else
            row.insert(_key, value);
    }

private:
    // Whether the row's entry at `at` is under the key. A JSON object's key read as a text
    // is a copy made for the reader; the same entries seen as a CBOR map (the two share
    // their storage) compare their key in place, at half the cost and with no allocation.
    bool holdsAt(const RegistryRow &row, qsizetype at) const
    {
        const QCborMap entries = QCborMap::fromJsonObject(row);
        return (entries.constBegin() + at).key() == _keyValue;
    }

    QString _key;
    QCborValue _keyValue; // the key as its CBOR text
    mutable std::atomic<qsizetype> _at{-1};
};

// A number under a canonical key (see canonicalReading): the schema key read first, and the
// unit twin read when that holds no number.
struct RegistryTableRules::Reading {
    RowKey key;
    RowKey twin; // empty: the key has no unit twin
    double by = 1;
    bool divide = false; // the twin's value divided by `by`, else multiplied
};

// One formula variable (see resolve) with its keys looked up in the alias map.
struct RegistryTableRules::Operand {
    enum class Kind { today, currentYear, total, cell };
    Kind kind = Kind::cell;
    // A name ending with "_year": the key of the date whose year it is, and the number read
    // when that holds no date (for a "…_date_year" name).
    bool year = false;
    RowKey yearDateKey;
    std::optional<Reading> yearNumber;
    // Total mass or count: the readings tried in turn, then the readings summed.
    std::vector<Reading> first;
    std::vector<Reading> sum;
    // Any other name: its key, whether the alias map holds the name, and its reading.
    RowKey key;
    bool aliased = false;
    Reading reading;
};

// The built-in value of a computed column, used when its formula gives none.
struct RegistryTableRules::BuiltIn {
    enum class Kind { none, hectares, occupancy, percent };
    Kind kind = Kind::none;
    RowKey squareMetres; // hectares: the key of the area in m2
    // percent: part / base * 100, the base the first of `first` above 0, else the sum of `sum`.
    Reading part;
    std::vector<Reading> first;
    std::vector<Reading> sum;
};

// How a column's cell texts are made.
struct RegistryTableRules::TextPlan {
    enum class Kind { none, list, sensor, occupancy, date, value };
    Kind kind = Kind::value;
    RowKey cell;
    bool percent = false;
    bool deviation = false; // a plan-fact deviation: a positive value shows "+"
};

struct RegistryTableRules::Plan {
    // A computed column of the schema, in schema order.
    struct Computed {
        RowKey key;
        std::optional<RegistryFormulaEngine::Program> formula;
        std::vector<int> operands; // for each name of the formula, its index in `operands`
        BuiltIn builtIn;
        std::vector<int> readers; // the operands that read this column's cell
    };
    std::vector<Computed> computed;
    std::vector<Operand> operands;
    // How each column's texts are made, found by the column's key: first by the address of
    // the key's characters, since callers ask with the keys these rules handed out, which
    // share their characters with the plan's; then by the characters.
    std::vector<TextPlan> texts;
    QHash<const QChar *, int> textAtAddress;
    QHash<QString, int> textOfKey;
    const TextPlan *textPlan(const QString &key) const
    {
        if (const auto same = textAtAddress.constFind(key.constData()); same != textAtAddress.constEnd()) {
            const TextPlan &plan = texts[size_t(*same)];
            if (plan.cell.key().size() == key.size())
                return &plan;
        }
        const auto found = textOfKey.constFind(key);
        return found != textOfKey.constEnd() ? &texts[size_t(*found)] : nullptr;
    }
    RowKey productionArea; // the keys of the areas in m2, for the occupancy
    RowKey utilizedArea;
    bool standAlone = true; // no computed column reads a computed cell
    RowKey index{RegistryKeys::index};
};

bool RegistryTableRules::reads(const Reading &reading, const std::function<bool(const QString &)> &key)
{
    return key(reading.key.key()) || (!reading.twin.key().isEmpty() && key(reading.twin.key()));
}

bool RegistryTableRules::reads(const std::vector<Reading> &readings, const std::function<bool(const QString &)> &key)
{
    return std::any_of(readings.begin(), readings.end(), [&](const Reading &reading) { return reads(reading, key); });
}

bool RegistryTableRules::reads(const Operand &operand, const std::function<bool(const QString &)> &key)
{
    if (operand.kind == Operand::Kind::today || operand.kind == Operand::Kind::currentYear)
        return false;
    return (!operand.key.key().isEmpty() && key(operand.key.key())) || reads(operand.reading, key)
        || (operand.year && key(operand.yearDateKey.key())) || (operand.yearNumber && reads(*operand.yearNumber, key))
        || reads(operand.first, key) || reads(operand.sum, key);
}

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
    _fixedToday = today;
}

QDate RegistryTableRules::today() const
{
    if (_fixedToday)
        return *_fixedToday;
    // The local day of a moment asks the time zone each time; a bind recalculates thousands
    // of rows within one second.
    const qint64 second = Clock::instance().now().toSecsSinceEpoch();
    if (!_todayAt || _todayAt->first != second)
        _todayAt = std::pair(second, Clock::instance().now().toLocalTime().date());
    return _todayAt->second;
}

RegistryTableRules::RegistryTableRules(QStringList schemaKeys)
    : _schemaKeys(std::move(schemaKeys))
    , _aliases(buildAliases(_schemaKeys))
{
    auto plan = std::make_shared<Plan>();
    plan->productionArea = RowKey(keyOf(QStringLiteral("production_area_m2")));
    plan->utilizedArea = RowKey(keyOf(QStringLiteral("utilized_area_m2")));
    QHash<QString, int> operandIndex;
    for (const QString &key : _schemaKeys) {
        const RegistryFieldMeta *meta = metaFor(key);
        if (!meta || meta->editable)
            continue;
        Plan::Computed column{RowKey(key), std::nullopt, {}, builtInOf(key), {}};
        if ((meta->kind == RegistryValueKind::number || meta->kind == RegistryValueKind::percent) && meta->formula
            && !meta->formula->trimmed().isEmpty()) {
            column.formula = RegistryFormulaEngine::compile(*meta->formula);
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
    for (Plan::Computed &column : plan->computed) {
        const QString &key = column.key.key();
        computedKeys.insert(key);
        for (size_t i = 0; i < plan->operands.size(); ++i)
            if (reads(plan->operands[i], [&](const QString &read) { return read == key; }))
                column.readers.push_back(int(i));
    }
    const auto isComputed = [&](const QString &key) { return computedKeys.contains(key); };
    plan->standAlone = std::none_of(plan->computed.begin(), plan->computed.end(), [&](const Plan::Computed &column) {
        return std::any_of(column.operands.begin(), column.operands.end(),
                           [&](int operand) { return reads(plan->operands[size_t(operand)], isComputed); })
            || reads(column.builtIn, isComputed)
            || (column.builtIn.kind == BuiltIn::Kind::occupancy
                && (isComputed(plan->productionArea.key()) || isComputed(plan->utilizedArea.key())));
    });
    for (const QString &key : _schemaKeys + QStringList{RegistryKeys::sectorName, RegistryKeys::sectionIds,
                                                        RegistryKeys::staff, RegistryKeys::sensor, RegistryKeys::tasks})
        if (!plan->textOfKey.contains(key)) {
            plan->textOfKey.insert(key, int(plan->texts.size()));
            plan->textAtAddress.insert(key.constData(), int(plan->texts.size()));
            plan->texts.push_back(textPlanOf(key));
        }
    _plan = std::move(plan);
}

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
        reading.twin = RowKey(keyOf(canonical.left(canonical.size() - ending.size()) + QString::fromLatin1(fallback.twin)));
        // Divide rather than multiply by the reciprocal, so 1500 kg is exactly 1.5 t.
        reading.divide = fallback.factor < 1;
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

RegistryTableRules::Operand RegistryTableRules::operandOf(const QString &name) const
{
    Operand operand;
    if (name == u"current_year" || name == u"today") {
        operand.kind = name == u"today" ? Operand::Kind::today : Operand::Kind::currentYear;
        return operand;
    }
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

QHash<QString, QString> RegistryTableRules::buildAliases(const QStringList &schemaKeys)
{
    QHash<QString, QString> aliases;
    const QSet<QString> keySet(schemaKeys.begin(), schemaKeys.end());
    // The shortest candidate, the earlier one in schema order among equals.
    const auto shortest = [](const QStringList &candidates) {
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
    int bestHits = 0;
    for (const RegistryObjectTypeRow &type : RegistryObjectTypeBackendX::table()) {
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

QString RegistryTableRules::keyOf(const QString &canonical) const
{
    return _aliases.value(canonical, canonical);
}

const RegistryFieldMeta *RegistryTableRules::metaFor(const QString &key)
{
    const std::optional<RegistryColumn> column = RegistryColumnX::tryFromApi(key);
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
    return read(*row, readingOf(canonical));
}

std::optional<double> RegistryTableRules::read(const RegistryRow &row, const Reading &reading)
{
    return read(row, reading, reading.key.ref(row));
}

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
    if (operand.year) {
        if (const std::optional<QDate> date = RegistryValues::parseDate(operand.yearDateKey.value(row)))
            return double(date->year());
        if (operand.yearNumber)
            if (const std::optional<double> year = read(row, *operand.yearNumber))
                return year;
    }
    // The name's own cell, found once: the reading's key is the operand's.
    const std::optional<QJsonValueConstRef> cell = operand.key.ref(row);
    const auto days = [&]() -> std::optional<double> {
        if (!cell)
            return std::nullopt;
        const std::optional<QDate> date = RegistryValues::parseDate(QJsonValue(*cell));
        return date ? std::optional<double>(double(RegistryValues::dayNumber(*date))) : std::nullopt;
    };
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

std::optional<double> RegistryTableRules::occupancyOf(const RegistryRow &row) const
{
    const std::optional<double> production = _plan->productionArea.number(row);
    const std::optional<double> utilized = _plan->utilizedArea.number(row);
    if (!production || !(*production > 0) || !utilized)
        return std::nullopt;
    return *utilized / *production * 100;
}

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
        const std::optional<double> m2 = builtIn.squareMetres.number(row);
        return m2 ? std::optional<double>(*m2 / 10000) : std::nullopt;
    }
    case BuiltIn::Kind::occupancy:
        return occupancyOf(row);
    case BuiltIn::Kind::percent:
        break;
    }
    const std::optional<double> part = read(row, builtIn.part);
    if (!part)
        return std::nullopt;
    const std::optional<double> whole = base(row, builtIn.first, builtIn.sum);
    if (!whole)
        return std::nullopt;
    return *part / *whole * 100;
}

bool RegistryTableRules::isNumbered(const RegistryRow &row) const
{
    const std::optional<QJsonValueConstRef> number = _plan->index.ref(row);
    return number && !number->isNull() && !number->isUndefined();
}

bool RegistryTableRules::computedColumnsStandAlone() const
{
    return _plan->standAlone;
}

int RegistryTableRules::computedColumnCount() const
{
    return int(_plan->computed.size());
}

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

bool RegistryTableRules::recalculateColumns(RegistryRow &row, const std::function<bool(int column)> &wanted,
                                            std::optional<bool> &blank) const
{
    // A blank row is left alone. Whether it is matters only at its first write, and a cell
    // about to be written that holds content answers it without reading the others.
    const auto writable = [&](bool storedContent) {
        if (!blank)
            blank = !storedContent && isTrulyBlank(row);
        return !*blank;
    };
    bool changed = false;
    const size_t operandCount = _plan->operands.size();
    QVarLengthArray<std::optional<double>, 64> operandValues(qsizetype(operandCount), std::nullopt);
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
            stored = !old.isNull() && !old.isUndefined();
            storedContent = stored && !isBlankValue(old);
            if (value)
                current = RegistryValues::toDouble(old);
        }
        if (!value) {
            if (stored) {
                if (!writable(storedContent))
                    return false;
                column.key.write(row, at, QJsonValue::Null);
                for (const int reader : column.readers)
                    known[reader] = false;
                changed = true;
            }
            continue;
        }
        if (current && std::fabs(*current - *value) <= 1e-9)
            continue;
        if (!writable(storedContent))
            return false;
        column.key.write(row, at, *value);
        for (const int reader : column.readers)
            known[reader] = false;
        changed = true;
    }
    return changed;
}

// --- texts ---

RegistryTableRules::TextPlan RegistryTableRules::textPlanOf(const QString &key) const
{
    TextPlan plan;
    plan.cell = RowKey(key);
    const RegistryFieldMeta *meta = metaFor(key);
    plan.percent = meta && meta->kind == RegistryValueKind::percent;
    plan.deviation = key == keyOf(QStringLiteral("plan_fact_percent")) || key.contains(QStringLiteral("_plan_fact_percent"));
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

QString RegistryTableRules::cellText(const TextPlan &plan, const SharedRegistryRow &row) const
{
    if (plan.kind == TextPlan::Kind::none)
        return {};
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
        const QString text = JsonRead::textForm(value);
        return plan.kind == TextPlan::Kind::sensor && text == u"[]" ? QString() : text;
    }
    case TextPlan::Kind::occupancy: {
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
    FooterReadings once;
    return footerText(rows, key, once);
}

void RegistryTableRules::FooterReadings::forgetRow(int row)
{
    // Past a list's worth of changes, reading every row again costs no more.
    if (_columns.empty())
        return;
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

template<typename ReadRow>
const std::vector<std::optional<double>> &RegistryTableRules::FooterReadings::of(int kind, const QString &key,
                                                                                  const QList<SharedRegistryRow> &rows,
                                                                                  ReadRow readRow)
{
    if (rows.size() != _rowCount) {
        forgetAll();
        _rowCount = rows.size();
    }
    Column &column = _columns[{kind, key}];
    if (qsizetype(column.values.size()) != rows.size()) {
        column.values.clear();
        column.values.reserve(size_t(rows.size()));
        for (const SharedRegistryRow &row : rows)
            column.values.push_back(readRow(*row));
    } else {
        for (size_t i = column.seen; i < _changed.size(); ++i)
            if (const int at = _changed[i]; at >= 0 && at < rows.size())
                column.values[size_t(at)] = readRow(*rows.at(at));
    }
    column.seen = _changed.size();
    return column.values;
}

QString RegistryTableRules::footerText(const QList<SharedRegistryRow> &rows, const QString &key, FooterReadings &kept) const
{
    if (!hasFooterValue(key))
        return {};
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
    const auto sumCanonical = [&](const QString &name) {
        const Reading reading = readingOf(name);
        double total = 0;
        for (const std::optional<double> &value :
             kept.of(canonical, name, rows, [&](const RegistryRow &row) { return read(row, reading); }))
            total += value.value_or(0);
        return total;
    };

    if (key == occupancyKey())
        return shown(mean(kept.of(occupancy, key, rows, [&](const RegistryRow &row) {
            const auto stored = columnKey.number(row);
            return stored ? stored : occupancyOf(row);
        })));

    const auto aliasIs = [&](const char *canonical) {
        const auto it = _aliases.constFind(QString::fromLatin1(canonical));
        return it != _aliases.constEnd() && *it == key;
    };
    const auto area = [&](bool hectares) -> std::optional<double> {
        const double m2 = sumCanonical(QStringLiteral("utilized_area_m2"));
        const double ha = sumCanonical(QStringLiteral("utilized_area_ha"));
        if (hectares)
            return ha > 0 ? std::optional<double>(ha) : m2 > 0 ? std::optional<double>(m2 / 10000) : std::nullopt;
        return m2 > 0 ? std::optional<double>(m2) : ha > 0 ? std::optional<double>(ha * 10000) : std::nullopt;
    };
    const auto divideTotal = [](double total, std::optional<double> by) {
        return total > 0 && by && *by > 0 ? std::optional<double>(total / *by) : std::nullopt;
    };
    for (const YieldPerArea &rule : yieldsPerArea) {
        if (!aliasIs(rule.canonical))
            continue;
        std::optional<double> value = divideTotal(sumCanonical(QString::fromLatin1(rule.total)), area(rule.hectares));
        if (value && rule.tonnes)
            *value /= 1000;
        return shown(value);
    }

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
    double total = 0;
    for (const std::optional<double> &value : columnReadings())
        total += value.value_or(0);
    return formatNumber(key, total);
}

// --- input and saving ---

bool RegistryTableRules::acceptsEdit(const QString &key) const
{
    if (key == RegistryKeys::tasks || key == RegistryKeys::sensor || key == RegistryKeys::staff || key == RegistryKeys::sectionIds || key == occupancyKey())
        return false;
    return !isAutoField(key);
}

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
    static const Pair pairs[] = {{"planned_total_yield_kg", "planned_total_yield_tonnes", 1000},
                                 {"actual_total_yield_kg", "actual_total_yield_tonnes", 1000},
                                 {"production_area_m2", "production_area_ha", 10000},
                                 {"utilized_area_m2", "utilized_area_ha", 10000}};
    for (const Pair &pair : pairs) {
        const auto small = _aliases.constFind(QString::fromLatin1(pair.small));
        const auto large = _aliases.constFind(QString::fromLatin1(pair.large));
        if (small == _aliases.constEnd() || large == _aliases.constEnd())
            continue;
        if (key == *small) {
            const auto value = number(*small);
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
    const bool usable = tray && *tray > 0;
    const auto m2 = number(perM2);
    const auto pt = number(perTray);
    if (key == perM2) {
        put(perTray, m2 && usable ? std::optional<double>(*m2 * *tray) : std::nullopt);
    } else if (key == perTray) {
        put(perM2, pt && usable ? std::optional<double>(*pt / *tray) : std::nullopt);
    } else if (usable) {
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
        if (key == RegistryKeys::index || key == RegistryKeys::sectorId || isAutoField(key) || !row->contains(key))
            continue;
        const QJsonValue value = row->value(key);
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
