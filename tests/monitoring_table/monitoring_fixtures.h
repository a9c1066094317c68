#pragma once

#include <QJsonArray>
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

} // namespace monitoring_fixtures
