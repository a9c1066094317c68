#pragma once

#include "common/models/registry/registry_consts/registry_field_meta.h"
#include "common/models/registry/registry_row.h"

#include <QDate>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class RegistryRowKey;

// What a bound registry's schema decides about its table: the column order, the map from
// the formulas' type-less keys to the schema's real keys, the computed columns and their
// recalculation, the texts of cells and footer, how typed input is stored and what a row
// save sends. Built once per bind; holds no rows of its own.
//
// What depends on the schema alone is settled when the rules are built, in a plan shared
// by the copies of the rules: for each computed column its formula read into steps and
// every operand's schema keys, for each column how its texts are made. A row then costs
// only the look-ups of its values.
//
// Where it is: registry_table_rules.cpp builds the plan (aliases, column order, formula
// variables, built-in values) and recalculates the computed cells; registry_table_rules_texts.cpp
// makes the cells' and footers' texts (with FooterReadings); registry_table_rules_input.cpp
// stores typed input and makes a row save's body. The plan's parts are in
// registry_table_rules_plan.h, the cached key look-up in registry_row_key.h.
class RegistryTableRules {
public:
    RegistryTableRules();
    // "today" and "current_year" are read from the app-wide clock each time a formula is
    // evaluated, so a table left open past midnight counts ages from the new day.
    explicit RegistryTableRules(QStringList schemaKeys);
    // The same, counting from a fixed local calendar day.
    RegistryTableRules(QStringList schemaKeys, QDate today);

    const QStringList &schemaKeys() const { return _schemaKeys; }
    const QHash<QString, QString> &aliases() const { return _aliases; }

    // The columns in display order: grouping and culture first, then the guessed object
    // type's keys in its section order, then other schema keys in schema order, employees
    // last. A non-empty `selected` keeps only the schema keys it holds.
    QStringList orderedColumnKeys(const QStringList &selected = {}) const;
    // For each canonical key the best schema key ending with it.
    static QHash<QString, QString> buildAliases(const QStringList &schemaKeys);

    // The schema key a canonical key stands for, else the canonical key itself.
    QString keyOf(const QString &canonical) const;
    static const RegistryFieldMeta *metaFor(const QString &key);
    static bool isAutoField(const QString &key);
    bool isNumericField(const QString &key) const;
    bool isDateField(const QString &key) const;
    QString occupancyKey() const { return keyOf(QStringLiteral("production_area_utilization")); }

    // Recomputes the row's computed cells in schema order; true when any cell changed.
    // A row holding nothing but blanks is left alone.
    bool recalculate(const SharedRegistryRow &row) const;
    // Whether no computed column reads a computed cell. Then each column's cells follow from
    // the row's other cells alone, so a column recalculated in every row on its own, before
    // or after the others, leaves the rows as recalculating each row does.
    bool computedColumnsStandAlone() const;
    int computedColumnCount() const;
    // The computed column of the key in schema order, or -1.
    int computedColumnOf(const QString &key) const;
    // As recalculate, for the computed columns `wanted` gives true for. `blank`: whether the
    // row, as it was before any of its computed cells were written, holds nothing but blanks;
    // worked out only when a cell is to be written, unless known already.
    bool recalculateColumns(RegistryRow &row, const std::function<bool(int column)> &wanted,
                            std::optional<bool> &blank) const;
    // Whether the row holds its number (else it is one of the empty rows below the data).
    bool isNumbered(const RegistryRow &row) const;
    // One formula variable of a row.
    std::optional<double> resolve(const SharedRegistryRow &row, const QString &name) const;
    // A number under a canonical key: a valid number, or one unit fallback (kg/tonnes, m2/ha).
    std::optional<double> canonicalReading(const SharedRegistryRow &row, const QString &canonical) const;

    QString cellText(const SharedRegistryRow &row, const QString &key) const;
    QString cellEditText(const SharedRegistryRow &row, const QString &key) const;
    QString formatNumber(const QString &key, double value) const;
    QString footerText(const QList<SharedRegistryRow> &rows, const QString &key) const;

    // What the footers' totals read of each row, kept by the table between footers: a row is
    // read again only once it is forgotten, so a footer after an edit folds kept numbers instead
    // of looking its keys up in every row. Forget a row whenever it changed and everything
    // whenever the list of rows or the rules changed.
    class FooterReadings {
    public:
        void forgetRow(int row);
        void forgetAll();

    private:
        friend class RegistryTableRules;
        template<typename ReadRow>
        const std::vector<std::optional<double>> &of(int kind, const QString &key, const QList<SharedRegistryRow> &rows,
                                                     ReadRow readRow);

        struct Column {
            std::vector<std::optional<double>> values; // one per row
            size_t seen = 0;                            // the changes read into them
        };
        std::map<std::pair<int, QString>, Column> _columns;
        std::vector<int> _changed; // rows changed since the columns were read, in order
        qsizetype _rowCount = 0;
    };
    // The same footer, from the readings kept in `kept`.
    QString footerText(const QList<SharedRegistryRow> &rows, const QString &key, FooterReadings &kept) const;
    bool hasFooterValue(const QString &key) const;
    // Whether the key's footer reads other columns than its own (the occupancy and the yields
    // per area, from areas and totals).
    bool footerReadsOtherColumns(const QString &key) const;

    // Whether an edit of the column is accepted at all.
    bool acceptsEdit(const QString &key) const;
    // Writes typed text into the row as the column stores it; false when nothing was written
    // (an impossible date).
    bool applyInput(const SharedRegistryRow &row, const QString &key, const QString &text) const;
    // The body of a row save: the schema's editable cells as the backend reads them.
    QJsonObject saveBody(const SharedRegistryRow &row) const;

private:
    using RowKey = RegistryRowKey;
    struct Plan;
    struct Reading;
    struct Operand;
    struct BuiltIn;
    struct TextPlan;

    Reading readingOf(const QString &canonical) const;
    std::vector<Reading> readingsOf(const QStringList &canonicals) const;
    Operand operandOf(const QString &name) const;
    BuiltIn builtInOf(const QString &key) const;
    TextPlan textPlanOf(const QString &key) const;
    QString cellText(const TextPlan &plan, const SharedRegistryRow &row) const;
    QString formatted(const TextPlan &plan, double value) const;
    static std::optional<double> read(const RegistryRow &row, const Reading &reading);
    // The same, with the reading's own cell found already.
    static std::optional<double> read(const RegistryRow &row, const Reading &reading,
                                      std::optional<QJsonValueConstRef> cell);
    static std::optional<double> base(const RegistryRow &row, const std::vector<Reading> &first,
                                      const std::vector<Reading> &sum);
    std::optional<double> value(const RegistryRow &row, const Operand &operand) const;
    std::optional<double> value(const RegistryRow &row, const BuiltIn &builtIn) const;
    std::optional<double> occupancyOf(const RegistryRow &row) const;
    void syncPairs(const SharedRegistryRow &row, const QString &key) const;
    // Whether the reading, operand or built-in value reads a cell under a key `key` accepts.
    static bool reads(const Reading &reading, const std::function<bool(const QString &)> &key);
    static bool reads(const std::vector<Reading> &readings, const std::function<bool(const QString &)> &key);
    static bool reads(const Operand &operand, const std::function<bool(const QString &)> &key);
    static bool reads(const BuiltIn &builtIn, const std::function<bool(const QString &)> &key);

    QStringList _schemaKeys;
    QHash<QString, QString> _aliases;
    QDate today() const;

    std::optional<QDate> _fixedToday;
    // The local day of the clock's latest second, asked for again once the second is past.
    mutable std::optional<std::pair<qint64, QDate>> _todayAt;
    std::shared_ptr<const Plan> _plan;
};
