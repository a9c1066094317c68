#pragma once

#include <QJsonValue>
#include <QLoggingCategory>
#include <QString>

// Developer log of the monitoring table: its model, backend chain and controller.
Q_DECLARE_LOGGING_CATEGORY(lcMonitoringTable)

class MonitoringLog {
public:
    MonitoringLog() = delete;

    // A body for a debug line: picture addresses lose their query (they may be signed
    // links that grant access on their own), then the log redactor hides credentials.
    static QString body(const QJsonValue &body);
    static QJsonValue withoutImageQueries(const QJsonValue &value);
};
