#pragma once

#include "common/data/backend_provider.h"
#include "inner_page/monitoring_table/domain/monitoring_table_requests.h"
#include "platform/http/cancel_token.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// The monitoring table on the farm service. Every operation completes with a reply and
// never raises: a cancellation is 499 with "cancelled", any other failure 500. A 401 goes
// through ApiClient's token refresh first. The read and the cell writes are sent once; the
// creation, the parameter change and the entry upload are repeated after a status of 500
// and more or a transport failure (three attempts, waits of about 2 s and 4 s).
class MonitoringTableProvider : public BackendProvider {
public:
    static RetryOptions defaultRetryOptions();

    explicit MonitoringTableProvider(HttpClient &client, RetryOptions retryOptions = defaultRetryOptions());

    QCoro::Task<ProviderReply> retrieveMonitoringTable(QString fromText, QString sectionId,
                                                       std::optional<QString> sectorId, QString toText) const;
    QCoro::Task<ProviderReply> updateMonitoringTableParameterValue(QString dayText, QJsonObject body, QString tableId,
                                                                   QString parameter) const;
    QCoro::Task<ProviderReply> updateMonitoringTableKeyDate(QJsonObject body, QString tableId, QString key) const;
    QCoro::Task<ProviderReply> createMonitoringTable(QJsonObject body) const;
    QCoro::Task<ProviderReply> updateMonitoringTableParameters(QString tableId, QJsonObject body) const;
    QCoro::Task<ProviderReply> updateMonitoringTableParameterEntry(QString tableId, QString parameter, QString dayText,
                                                                   UpdateMonitoringTableParameterEntryRequest request,
                                                                   std::optional<CancelToken> cancelToken) const;
};
