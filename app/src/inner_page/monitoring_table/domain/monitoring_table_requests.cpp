/*
 * Turns the monitoring request structs into the JSON bodies sent to the server. Bodies with a
 * range take both dates from MonitoringRange, so the inclusive last day becomes an exclusive end
 * in one place.
 */
#include "inner_page/monitoring_table/domain/monitoring_table_requests.h"

#include "inner_page/monitoring_table/models/monitoring_table_model.h"

#include <QJsonArray>

QString MonitoringRange::fromText() const
{
    return monitoringDateText(from);
}

// A last day of 31 December is sent as 1 January of the next year.
QString MonitoringRange::exclusiveToText() const
{
    // A calendar day, so a day of 23 or 25 hours cannot move the end.
    return monitoringDateText(to.addDays(1));
}

QJsonObject UpdateMonitoringTableParameterValueRequest::toJson() const
{
    QJsonObject json{{QStringLiteral("value"), value},
                     {QStringLiteral("from_date"), range.fromText()},
                     {QStringLiteral("to_date"), range.exclusiveToText()}};
    // An unset or blank source type leaves the key out of the body.
    if (sourceType && !sourceType->trimmed().isEmpty())
        json.insert(QStringLiteral("source_type"), *sourceType);
    return json;
}

// The key date itself is sent unshifted; only the end of the range moves by a day.
QJsonObject UpdateMonitoringTableKeyDateRequest::toJson() const
{
    return {{QStringLiteral("value"), monitoringDateText(value)},
            {QStringLiteral("from_date"), range.fromText()},
            {QStringLiteral("to_date"), range.exclusiveToText()}};
}

QJsonObject CreateMonitoringTableRequest::toJson() const
{
    QJsonObject json{{QStringLiteral("section_id"), sectionId},
                     {QStringLiteral("parameters"), QJsonArray::fromStringList(parameters)},
                     {QStringLiteral("key_dates"), QJsonArray::fromStringList(keyDates)}};
    if (sectorId && !sectorId->isEmpty())
        json.insert(QStringLiteral("sector_id"), *sectorId);
    return json;
}

// Both lists are always sent, so an empty one goes out as an empty array.
QJsonObject UpdateMonitoringTableParametersRequest::toJson() const
{
    return {{QStringLiteral("parameters"), QJsonArray::fromStringList(parameters)},
            {QStringLiteral("key_dates"), QJsonArray::fromStringList(keyDates)},
            {QStringLiteral("from_date"), range.fromText()},
            {QStringLiteral("to_date"), range.exclusiveToText()}};
}
