#pragma once

#include "../models/record_fixtures.h"
#include "backend_fixture.h"

#include "common/models/section_model.h"
#include "platform/async/retry.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// Reply bodies of the monitoring table.
namespace monitoring_fixtures {

inline QJsonObject entry(const QString &day, const QString &value, const QJsonObject &extra = {})
{
    QJsonObject json{{"day", day}, {"value", value}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        json.insert(it.key(), it.value());
    return json;
}

// A table of one week with the given parameters; entries by parameter.
inline QJsonObject table(const QString &from, const QString &to, const QStringList &parameters,
                         const QJsonObject &entries = {}, const QJsonObject &keyDates = {},
                         const QString &id = QStringLiteral("t1"), const QString &sectionId = QStringLiteral("s1"))
{
    return {{"id", id},
            {"section_id", sectionId},
            {"sector_id", QJsonValue::Null},
            {"from_date", from},
            {"to_date", to},
            {"parameters", QJsonArray::fromStringList(parameters)},
            {"parameter_entries", entries},
            {"key_dates", keyDates}};
}

// The table's reply as bytes with its key dates written as given (`keyDates` is the object's
// text): a QJsonObject would sort them by key.
inline QByteArray withKeyDatesAsWritten(QJsonObject table, const QByteArray &keyDates)
{
    table.remove(QStringLiteral("key_dates"));
    QByteArray bytes = QJsonDocument(table).toJson(QJsonDocument::Compact);
    bytes.chop(1);
    return bytes + R"(,"key_dates":)" + keyDates + '}';
}

// The paths and setup of the tests that load a week through the controller.
namespace weekLoad {

inline const QString readPath = QStringLiteral("/farm/api/v1/sections/s1/monitoring-table");
inline const QString tablePath = QStringLiteral("/farm/api/v1/monitoring-tables/t1");

inline QString valuePath(const QString &parameter, const QString &day)
{
    return tablePath + u"/parameters/"_qs + parameter + u"/entries/"_qs + day;
}

inline SectionModel section(const QString &id)
{
    QJsonObject json = jsonOf(sectionReply);
    json.insert("id", id);
    return SectionModel::fromJson(json);
}

// One attempt per call: the tests decide every reply.
inline RetryOptions once()
{
    RetryOptions options;
    options.maxAttempts = 1;
    return options;
}

} // namespace weekLoad

} // namespace monitoring_fixtures
