#pragma once

#include "analytics_chart/application/use_cases/analytics_chart_series.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

class QPainter;

// One tick of the time axis. A label may hold a line break; major labels are bold.
struct XAxisTick {
    DateTime time;
    QString label;
    bool isMajor = false;

    friend bool operator==(const XAxisTick &, const XAxisTick &) = default;
};

// The static picture of the analytics plot: grids and their labels, limit zones, series,
// the selected series' limit lines and the crosshair. A value built for one frame: it
// reads only its fields and the size it is given.
//
// Level of detail: a solid line with more points than twice the plot's width is drawn
// from the first, lowest, highest and last point of each pixel column (plus every point
// where its colour changes), and manual dots are drawn once per pixel; the picture stays
// the same to the eye while a month of minute readings costs a few thousand segments.
struct AnalyticsPlotPainter {
    static constexpr double insetLeft = 58;
    static constexpr double insetTop = 14;
    static constexpr double insetBottom = 34;

    QList<AnalyticsChartSeries> series;
    double minY = 0;
    double maxY = 1;
    DateTime start;
    DateTime end;
    QString selectedRange;
    std::optional<DateTime> activeTime;
    std::optional<double> cursorY;
    QList<MeasurementIndicatorLimit> limits;
    std::optional<QString> selectedSeriesKey;
    std::optional<MeasurementIndicatorLimit> activeLimit;
    std::optional<DateTime> noMoreDataBefore;
    bool levelOfDetail = true;

    // Draws nothing when the plot rectangle is empty.
    void paint(QPainter &painter, QSizeF size) const;
    // Whether the picture of `old` may differ from this one's: lists by identity, the
    // rest by value.
    bool shouldRepaint(const AnalyticsPlotPainter &old) const;

    static QRectF plotRect(QSizeF size);
    static QList<double> buildYTicks(double minY, double maxY);
    static double niceStep(double x);
    // 2.500 → "2.5", 10.000 → "10".
    static QString formatYTick(double value);
    static QList<XAxisTick> buildXAxisTicks(const DateTime &start, const DateTime &end);
    static bool shouldSkipXAxisTick(const DateTime &tick, const DateTime &noMoreDataBefore, qint64 spanMicros);
    // The lower-cased abbreviation of month 1…12; empty for any other number.
    static QString monthLabel(int month);
    // The first period of `limits` in force at `time` (both ends inclusive).
    static std::optional<MeasurementIndicatorLimit> limitForTime(const QList<MeasurementIndicatorLimit> &limits,
                                                                 const DateTime &time);
    // The indexes of the points a solid line keeps at a plot width of `plotWidth` (all of
    // them when it has at most twice as many points as pixels).
    static QList<int> levelOfDetailIndexes(const AnalyticsChartSeries &series, const DateTime &start,
                                           const DateTime &end, double plotWidth,
                                           const std::function<bool(int)> &isRed);

private:
    double _xFor(const DateTime &t, double width) const;
    double _yFor(double v, double height) const;
    void _drawSeries(QPainter &painter, const AnalyticsChartSeries &s, QSizeF size) const;
};
