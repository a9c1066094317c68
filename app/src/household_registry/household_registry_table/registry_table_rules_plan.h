#pragma once

// What RegistryTableRules settle once per schema and share between their copies: the
// readings of numbers, the formula variables, the built-in values of computed columns and
// how each column's texts are made. Only the rules' own sources include this.

#include "household_registry/household_registry_table/registry_formula_engine.h"
#include "household_registry/household_registry_table/registry_row_key.h"
#include "household_registry/household_registry_table/registry_table_rules.h"

#include <QChar>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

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
