#pragma once

#include "household_registry/household_registry_table/registry_table_rules.h"

#include "common/models/registry/registry_row.h"

#include <QList>
#include <QString>

#include <functional>
#include <vector>

// The recalculation a bind owes its rows' computed cells, done when the cells are needed
// rather than all before the first frame: a row's cells once the row is shown or touched, a
// computed column of every row once its footer is, everything once the rows are read as a
// whole. Rows and columns left to later come out as recalculating every row at the bind
// would leave them, since that holds only while the rules' computed columns stand alone
// (otherwise the bind finishes at once). The rows are taken by their positions at the bind:
// finish before the list of rows changes.
class RegistryPendingRecalculation {
public:
    // `pending`: the positions in `rows` of the rows the bind recalculates.
    void start(const RegistryTableRules &rules, const QList<SharedRegistryRow> &rows, std::vector<int> pending);
    bool done() const { return _pendingRows == 0; }
    void row(int at);
    // The column of the key in every row, when it is a computed one.
    void column(const QString &key);
    void finish();

private:
    enum class State : unsigned char {
        done,
        untouched, // nothing written yet: whether the row is blank is not known
        started,   // not blank, some of its columns written
    };
    void recalculate(int at, const std::function<bool(int column)> &wanted);
    void release();

    RegistryTableRules _rules;
    QList<SharedRegistryRow> _rows;
    std::vector<State> _states;
    std::vector<bool> _columnsDone;
    qsizetype _pendingRows = 0;
};
