#pragma once

#include "common/models/task_model.h"
#include "inner_page/monitoring_table/application/use_cases/monitoring_table_use_cases.h"
#include "inner_page/monitoring_table/models/monitoring_table_model.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_pending_cell_update_tracker.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_rows.h"

#include <QCoroTask>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

class MonitoringTableController;

// The cells of the shown table and what the grower writes into them: a value (shown at once,
// one request each) and a cell's comment and photos. The values are rebuilt from every table
// that becomes the shown one, with the edits still on their way laid over them, and only the
// newest edit of a cell may roll the cell back. The controller's `manualValueKeys` says which
// cells hold a value typed over a calculated one.
class MonitoringCellEdits {
public:
    MonitoringCellEdits(MonitoringTableController &owner, std::optional<RetryOptions> retryOptions);

    std::optional<MonitoringValue> value(const QString &valueKey) const;
    const MonitoringPendingCellUpdateTracker &pending() const { return _pending; }

    // The cells of a table that became the shown one.
    void showTable(const MonitoringTableModel &table);
    void clear();

    // False when nothing was sent (the text did not change) or the save failed.
    QCoro::Task<bool> setValueFromRaw(QString parameterKey, QDate day, QString text, bool markAsManual);
    QCoro::Task<bool> savePhotoEntry(std::optional<CancelToken> cancelToken, QString comment, QDate day,
                                     QString parameterKey, QList<TaskPhoto> photos);

private:
    void syncManualKeys(const MonitoringTableModel &table);
    void setManualKey(const QString &valueKey, bool manual);
    void applyLocalValue(const QString &parameterKey, const QDate &day, const QString &text, bool manual);
    void restoreLocalValue(const QString &valueKey, const std::optional<MonitoringValue> &previous, bool previousManual);

    MonitoringTableController &_owner;
    UpdateMonitoringTableParameterValueUseCase _updateValueUseCase;
    UpdateMonitoringTableParameterEntryUseCase _updateEntryUseCase;
    QHash<QString, MonitoringValue> _values;
    MonitoringPendingCellUpdateTracker _pending;
    // The table the manual marks belong to: another table starts them afresh.
    std::optional<QString> _manualKeysTableId;
};
