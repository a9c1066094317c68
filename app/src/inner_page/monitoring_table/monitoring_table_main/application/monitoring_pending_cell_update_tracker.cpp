/*
 * Holds the unanswered edits in two parallel lists, where one index stands for the same edit in
 * both, so every insert and removal here touches both. The sequence number given by begin() is
 * what a caller hands back to isCurrent() and completeIfCurrent().
 */
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_pending_cell_update_tracker.h"

MonitoringPendingCellUpdate MonitoringPendingCellUpdateTracker::begin(const QDate &day, bool isManual,
                                                                      const QString &valueKey,
                                                                      const QString &parameterKey,
                                                                      const QString &rawValue)
{
    const MonitoringPendingCellUpdate update{parameterKey, day, rawValue, isManual, ++_lastSequence};
    const qsizetype index = _keys.indexOf(valueKey);
    // Removed and appended again, not replaced in place, so that a cell edited again moves to the
    // end: A, B, A leaves B, A.
    if (index >= 0) {
        _keys.removeAt(index);
        _updates.removeAt(index);
    }
    _keys.append(valueKey);
    _updates.append(update);
    return update;
}

bool MonitoringPendingCellUpdateTracker::isCurrent(const QString &valueKey, qint64 sequence) const
{
    const qsizetype index = _keys.indexOf(valueKey);
    return index >= 0 && _updates[index].sequence == sequence;
}

void MonitoringPendingCellUpdateTracker::completeIfCurrent(const QString &valueKey, qint64 sequence)
{
    const qsizetype index = _keys.indexOf(valueKey);
    // A late reply to edit 1 of a cell finds edit 2 stored and leaves it pending.
    if (index >= 0 && _updates[index].sequence == sequence) {
        _keys.removeAt(index);
        _updates.removeAt(index);
    }
}

QList<MonitoringPendingCellUpdate> MonitoringPendingCellUpdateTracker::activeUpdates() const
{
    return _updates;
}

void MonitoringPendingCellUpdateTracker::clear()
{
    _keys.clear();
    _updates.clear();
}
