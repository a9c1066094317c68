#pragma once

#include "common/converters/date_time.h"
#include "common/models/section_model.h"
#include "inner_page/monitoring_table/models/monitoring_table_model.h"

#include <QDate>
#include <QList>
#include <QMetaType>
#include <QString>

// One stage bar of a section: the stage's calendar days on the growing area's wall clock.
// The monitoring table's stage row and the all-stages table draw the same bars, so they
// share this record and its builder.
struct StageBarSegment
{
    QString stageId;
    QString label;
    QDate fromDate; // first day
    QDate toDate;   // last day
    // Only the current stage's bar, when its planned end has passed and a next stage exists.
    bool isOverdue = false;

    friend bool operator==(const StageBarSegment &, const StageBarSegment &) = default;
};

// Builds the stage bars from a section's stage history, its current stage and its planned
// stage intervals. Every date is taken as a calendar day of the area's wall clock: a UTC
// value is moved by `offsetMicroseconds` first, a wall-clock value is taken as it stands.
class StageSegmentBuilder {
public:
    StageSegmentBuilder(qint64 offsetMicroseconds, DateTime now)
        : _offset(offsetMicroseconds)
        , _now(now)
    {
    }

    // The stage of the latest transition; the section's own stage without transitions.
    static QString actualCurrentStageId(const SectionModel &section);

    // History then current and future bars, sorted by first day.
    QList<StageBarSegment> forSection(const SectionModel &section) const;
    // The stages the section went through before its current one (initial stages left out);
    // a stage entered again ends the history at its first entry.
    QList<StageBarSegment> history(const SectionModel &section) const;
    // From the current stage to the last in map order, those with a planned interval;
    // a current stage missing from the map falls back to one bar per planned interval.
    QList<StageBarSegment> currentAndFuture(const SectionModel &section) const;
    QList<StageBarSegment> fallbackFromIntervals(const SectionModel &section) const;
    // A table whose section is not on the page: its own transitions, in table order.
    QList<StageBarSegment> fallbackFromTable(const MonitoringTableModel &table) const;

    QDate areaDay(const DateTime &time) const;
    QDate today() const { return _now.date(); }

private:
    bool isOverdue(const SectionModel &section, const QString &stageId, const QString &currentId) const;

    qint64 _offset = 0;
    DateTime _now;
};

Q_DECLARE_METATYPE(StageBarSegment)
