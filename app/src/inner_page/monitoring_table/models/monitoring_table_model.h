#pragma once

#include "common/converters/date_time.h"
#include "common/models/stage_model.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

class JsonTapeObject;

// One picture of a cell, as the backend serves it.
struct MonitoringTableImage
{
    QString originalUrl;
    QString thumbnailUrl;

    static MonitoringTableImage fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    friend bool operator==(const MonitoringTableImage &, const MonitoringTableImage &) = default;
};

// One filled cell of a parameter: the text as entered on its day, with a comment and
// pictures. A source type "manual" marks a value typed over a calculated one.
struct MonitoringTableParameterEntry
{
    QString value;
    QDate day;
    QString comment;
    QList<MonitoringTableImage> images;
    std::optional<QString> sourceType;

    static MonitoringTableParameterEntry fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

// The planned period of one stage.
struct MonitoringTableInterval
{
    DateTime start;
    DateTime end;

    static MonitoringTableInterval fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

// The monitoring table of a section (or one of its sectors) for a range of days. The
// backend answers every read and every change with the whole table, so the record is
// only ever replaced. Dates are calendar dates; toDate is as the backend sent it (the
// last day or the day after it).
struct MonitoringTableModel
{
    QString id;
    QDate fromDate;
    QDate toDate;
    QString sectionId;
    QString sectorId; // "" for the whole section
    QList<StageTransition> stageTransitions;
    QMap<QString, MonitoringTableInterval> stageIntervals;
    QStringList parameters; // the backend's order
    QMap<QString, QList<MonitoringTableParameterEntry>> parameterEntries;
    // A key without a date is still part of the table. keyDateKeys keeps the keys in the
    // order the reply wrote them (read from the reply's bytes; a decoded object has only
    // the keys' own order left).
    QStringList keyDateKeys;
    QMap<QString, std::optional<QDate>> keyDates;

    // Throws JsonReadError for a missing or malformed required field; nothing partial.
    static MonitoringTableModel fromJson(const QJsonObject &json);
    static MonitoringTableModel fromJson(const JsonTapeObject &json);
    QJsonObject toJson() const;

    bool hasKeyDate(const QString &key) const { return keyDates.contains(key); }
    std::optional<QDate> keyDate(const QString &key) const { return keyDates.value(key); }
};

// "yyyy-MM-dd" of a date's calendar fields.
QString monitoringDateText(const QDate &date);
