/*
 * Tracks a state for each row and a done flag for each computed column, so that work can be taken
 * off by row or by column without computing a finished cell again. Once no row is pending or the
 * last column is done, the lists are dropped and later calls do nothing.
 */
#include "household_registry/household_registry_table/registry_pending_recalculation.h"

#include <algorithm>

// The positions in `pending` must be distinct and within `rows`: they index the states unchecked,
// and their number becomes the count of rows still owed.
void RegistryPendingRecalculation::start(const RegistryTableRules &rules, const QList<SharedRegistryRow> &rows,
                                         std::vector<int> pending)
{
    _rules = rules;
    _rows = rows;
    _states.assign(size_t(rows.size()), State::done);
    for (const int at : pending)
        _states[size_t(at)] = State::untouched;
    _pendingRows = qsizetype(pending.size());
    _columnsDone.assign(size_t(rules.computedColumnCount()), false);
    if (_pendingRows == 0 || _columnsDone.empty())
        release();
}

void RegistryPendingRecalculation::recalculate(int at, const std::function<bool(int column)> &wanted)
{
    State &state = _states[size_t(at)];
    std::optional<bool> blank;
    // A started row is known not to be blank, so the answer is handed in; for an untouched row it
    // is left open and read back after the call.
    if (state == State::started)
        blank = false;
    _rules.recalculateColumns(*_rows.at(at), wanted, blank);
    if (blank && *blank) {
        // Recalculating leaves a blank row alone.
        state = State::done;
        --_pendingRows;
    } else if (blank) {
        state = State::started;
    }
}

void RegistryPendingRecalculation::row(int at)
{
    if (done() || at < 0 || at >= _rows.size() || _states[size_t(at)] == State::done)
        return;
    // Skips the columns that column() has already written in every pending row.
    recalculate(at, [this](int column) { return !_columnsDone[size_t(column)]; });
    if (_states[size_t(at)] != State::done) {
        _states[size_t(at)] = State::done;
        --_pendingRows;
    }
    if (_pendingRows == 0)
        release();
}

void RegistryPendingRecalculation::column(const QString &key)
{
    if (done())
        return;
    const int column = _rules.computedColumnOf(key);
    if (column < 0 || _columnsDone[size_t(column)])
        return;
    // recalculate lowers the row count but does not release, so the lists stay intact during this
    // loop.
    for (int at = 0; at < _rows.size(); ++at)
        if (_states[size_t(at)] != State::done)
            recalculate(at, [column](int other) { return other == column; });
    _columnsDone[size_t(column)] = true;
    // Every computed column done is every row done.
    if (_pendingRows == 0 || std::all_of(_columnsDone.begin(), _columnsDone.end(), [](bool columnDone) { return columnDone; }))
        release();
}

void RegistryPendingRecalculation::finish()
{
    // row() may release and clear the lists in the middle of the loop, hence the done() check on
    // each turn.
    for (int at = 0; at < _rows.size() && !done(); ++at)
        row(at);
    release();
}

void RegistryPendingRecalculation::release()
{
    _pendingRows = 0;
    _rows.clear();
    _states.clear();
    _columnsDone.clear();
}
