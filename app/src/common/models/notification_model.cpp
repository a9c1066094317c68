/*
 * Reads a notification from JSON, writes it back and formats its creation time for display.
 * Reading goes over the required fields twice: the first pass only reports refusals, the second
 * builds the record and lets a refusal out as an exception. The read flag sits behind a shared
 * pointer, so copies of a record share one flag and a change through one copy shows in the others.
 */
#include "common/models/notification_model.h"

#include "common/converters/date_time.h"
#include "common/models/json_read.h"
#include "common/models/json_time.h"

#include <QDateTime>

#include <cstdio>
#include <functional>

namespace {

void printLine(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    // Standard output is usually fully buffered when it goes to a pipe or a file; the flush makes
    // the line appear at once there too.
    std::fflush(stdout);
}

} // namespace

NotificationModel::NotificationModel(QString id, QString userId, QString content, bool isRead, QString createdAt,
                                     std::optional<QString> companyId)
    : _id(std::move(id))
    , _userId(std::move(userId))
    , _content(std::move(content))
    , _isRead(std::make_shared<QProperty<bool>>(isRead))
    , _createdAt(std::move(createdAt))
    , _companyId(std::move(companyId))
{
}

NotificationModel NotificationModel::fromJson(const QJsonObject &json)
{
    for (const char *key : {"id", "user_id", "content", "is_read", "created_at"})
        printLine(QStringLiteral("NotificationModel.fromJson ") + QLatin1String(key) + QLatin1Char(' ')
                  + JsonRead::textForm(json.value(QLatin1String(key))));
    // Each check is a separate call, so one refused field does not keep the others from being
    // reported. The values read here are dropped.
    const std::pair<const char *, std::function<void()>> checks[] = {
        {"user_id", [&] { JsonRead::requiredString(json, QStringLiteral("user_id")); }},
        {"id", [&] { JsonRead::requiredString(json, QStringLiteral("id")); }},
        {"content", [&] { JsonRead::requiredString(json, QStringLiteral("content")); }},
        {"is_read", [&] { JsonRead::requiredBool(json, QStringLiteral("is_read")); }},
        {"created_at", [&] { JsonRead::requiredString(json, QStringLiteral("created_at")); }},
    };
    for (const auto &[key, check] : checks) {
        try {
            check();
        } catch (const JsonReadError &error) {
            printLine(QLatin1String(key) + QStringLiteral(" error ") + error.message());
        }
    }
    // Reads the fields again, this time without a catch. The order in which constructor arguments
    // are evaluated is not fixed by the language, so with several bad fields the one named in the
    // exception may differ from the first one printed.
    return NotificationModel(JsonRead::requiredString(json, QStringLiteral("id")),
                             JsonRead::requiredString(json, QStringLiteral("user_id")),
                             JsonRead::requiredString(json, QStringLiteral("content")),
                             JsonRead::requiredBool(json, QStringLiteral("is_read")),
                             JsonRead::requiredString(json, QStringLiteral("created_at")));
}

QJsonObject NotificationModel::toJson() const
{
    // The flag is read at the moment of the call, so a change made through another copy is written
    // too.
    return {{QStringLiteral("id"), _id},
            {QStringLiteral("user_id"), _userId},
            {QStringLiteral("content"), _content},
            {QStringLiteral("is_read"), _isRead->value()},
            {QStringLiteral("created_at"), _createdAt},
            {QStringLiteral("company_id"), jsonOrNull(_companyId)}};
}

QString NotificationModel::formattedCreatedAt() const
{
    static const QString pattern = QStringLiteral("HH:mm dd.MM.yyyy");
    const auto moment = DateTime::tryParseIso(_createdAt);
    if (!moment)
        return _createdAt;
    // A time without a zone already holds the computer's local fields.
    if (!JsonTime::hasZoneDesignator(_createdAt))
        return moment->format(pattern);
    // A time with a zone names one instant, so it is converted through epoch milliseconds:
    // 2024-05-01T22:30:00Z shows as "01:30 02.05.2024" on a computer at UTC+3.
    return QDateTime::fromMSecsSinceEpoch(moment->millisecondsSinceEpoch(), Qt::LocalTime).toString(pattern);
}
