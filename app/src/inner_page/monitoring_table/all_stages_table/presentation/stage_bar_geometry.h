#pragma once

#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_stage_segments.h"

#include <QDate>
#include <QList>
#include <QRectF>

#include <optional>

// Where the stage bars of one row go over a run of consecutive days. The monitoring table's
// stage row and the all-stages table draw their bars by the same measures: a 40-high row,
// bars 30 high and 5 from the top, inset 4 at both ends, the days before today hatched and
// today's day solid. Rectangles are in row coordinates.
struct StageBarGeometry
{
    static constexpr double rowHeight = 40;
    static constexpr double barTop = 5;
    static constexpr double barHeight = 30;
    static constexpr double inset = 4;
    static constexpr double radius = 16;
    static constexpr double overdueButtonMinWidth = 88;
    static constexpr double overdueButtonMaxWidth = 170;

    StageBarSegment segment;
    int firstColumn = -1; // none: the bar has no day among the shown ones
    int lastColumn = -1;
    QRectF bar;           // the drawn bar
    QRectF hitArea;       // its full columns and the row's height
    bool isPast = false;  // its last day is before today
    bool isFuture = false; // its first day is after today
    // The days lived through, from the bar's first day; square on the right when today's
    // block follows it.
    std::optional<QRectF> elapsed;
    bool elapsedJoinsToday = false;
    std::optional<QRectF> today;
    bool todayRoundsLeft = false;
    bool todayRoundsRight = false;
    // The dark part of the label, from the bar's left edge.
    double highlightStart = 0;
    double highlightWidth = 0;
    // An overdue stage: the days from the day after its end to today, and the button that
    // leads to the next stage when the run leaves room for it.
    int overdueFirstColumn = -1;
    int overdueLastColumn = -1;
    std::optional<QRectF> overdueButton;

    bool hasBar() const { return firstColumn >= 0; }
    bool isDone() const { return isPast && !segment.isOverdue; }

    // One entry per segment, in their given order (a segment without a shown day draws
    // nothing but its overdue days); a day shared with the next bar's first day goes to
    // the next bar.
    static QList<StageBarGeometry> layout(const QList<StageBarSegment> &segments, const QList<QDate> &days,
                                          const QDate &today, double dayWidth = 80);
    // The monitoring row's bars: the distinct segments met along the shown days, in that
    // order (the first segment covering a day wins it).
    static QList<StageBarSegment> visibleSegments(const QList<StageBarSegment> &segments, const QList<QDate> &days);
    // The index of the bar whose full columns hold a point of row coordinates; none over
    // the days no bar covers.
    static std::optional<int> barAt(const QList<StageBarGeometry> &bars, QPointF inRow);
    // The "select a stage" prompt of a section at its initial stage: four days around
    // today, or from the third shown day when today is not shown. None without days.
    static std::optional<QRectF> initialStagePrompt(const QList<QDate> &days, const QDate &today,
                                                    double dayWidth = 80);
};
