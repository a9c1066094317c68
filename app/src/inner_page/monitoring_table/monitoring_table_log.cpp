/*
 * Prepares JSON bodies for debug lines: a recursive walk shortens picture addresses first, and its
 * result then goes through the shared redactor.
 */
#include "inner_page/monitoring_table/monitoring_table_log.h"

#include "common/data/log_redactor.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>

Q_LOGGING_CATEGORY(lcMonitoringTable, "zelvane.monitoring")

QString MonitoringLog::body(const QJsonValue &body)
{
    return LogRedactor::body(withoutImageQueries(body));
}

QJsonValue MonitoringLog::withoutImageQueries(const QJsonValue &value)
{
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue &element : value.toArray())
            array.append(withoutImageQueries(element));
        return array;
    }
    if (!value.isObject())
        return value;
    // Edits go into a copy, so the JSON that the caller is about to send or parse stays as it was.
    QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Scheme, host and path stay: a.jpg?s=1#x is logged as a.jpg.
        if ((it.key() == u"original_url" || it.key() == u"thumbnail_url" || it.key() == u"image_urls") && it->isString())
            *it = QUrl(it->toString()).adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
        else
            *it = withoutImageQueries(*it);
    }
    return object;
}
