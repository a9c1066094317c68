#pragma once

#include "common/data/result.h"
#include "inner_page/monitoring_table/data/monitoring_table_provider.h"
#include "inner_page/monitoring_table/domain/monitoring_table_failure.h"
#include "inner_page/monitoring_table/domain/monitoring_table_requests.h"
#include "inner_page/monitoring_table/models/monitoring_table_model.h"

#include <QDate>
#include <QString>

#include <optional>

// The monitoring table as records: every operation answers with the whole table for the
// range sent, or a MonitoringTableFailure; it never throws. One reply rule serves all
// operations: a cancellation, a table (unreadable: invalid response), a missing table (a
// null body, on the read only), otherwise the operation's server-error text.
class MonitoringTableRepository {
public:
    explicit MonitoringTableRepository(MonitoringTableProvider provider);

    using Outcome = QCoro::Task<Result<MonitoringTableModel, MonitoringTableFailure>>;

    Outcome retrieveMonitoringTable(QDate from, QString sectionId, std::optional<QString> sectorId, QDate to) const;
    Outcome updateMonitoringTableParameterValue(QDate day, QString tableId, QString parameter,
                                                UpdateMonitoringTableParameterValueRequest request) const;
    Outcome updateMonitoringTableKeyDate(QString tableId, QString key, UpdateMonitoringTableKeyDateRequest request) const;
    Outcome createMonitoringTable(CreateMonitoringTableRequest request) const;
    Outcome updateMonitoringTableParameters(QString tableId, UpdateMonitoringTableParametersRequest request) const;
    Outcome updateMonitoringTableParameterEntry(QString tableId, QString parameter, QDate day,
                                                UpdateMonitoringTableParameterEntryRequest request,
                                                std::optional<CancelToken> cancelToken = std::nullopt) const;

    static Result<MonitoringTableModel, MonitoringTableFailure> parse(const ProviderReply &reply, QStringView failureText,
                                                                      bool treatNullAsNotFound = false);

private:
    MonitoringTableProvider _provider;
};
