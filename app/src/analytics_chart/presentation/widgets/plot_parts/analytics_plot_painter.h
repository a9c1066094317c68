#pragma once

#include "analytics_chart/application/use_cases/analytics_chart_series.h"

#include <QHash>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

class QFontMetricsF;
class QPainter;

// One tick of the time axis. A label may hold a line break; major labels are bold.
struct XAxisTick {
    DateTime time;
    QString label;
    bool isMajor = false;

    friend bool operator==(const XAxisTick &, const XAxisTick &) = default;
};

// The measures of the plot's label texts, kept from frame to frame: a pan draws the same time
// and value labels at new places on every frame, and measuring a text costs more than drawing it.
class AnalyticsPlotLabelMeasures {
public:
    struct TimeLabel {
        QString text; // at most two lines
        double width = 0; // of the widest line, at most 80 px
        int lines = 1;
    };
    // A value tick written, then cut to 50 px.
    const QString &valueText(double tick, const QFontMetricsF &metrics);
    const TimeLabel &timeLabel(const XAxisTick &tick, const QFontMetricsF &metrics);

private:
    QHash<double, QString> _values;
    QHash<QString, TimeLabel> _times[2]; // by whether the tick is major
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
    // For the picture a pan draws ahead of its window (AnalyticsSeriesLayer): each series is
    // drawn from its `cachedPoints` where it has them, and points outside the window keep their
    // place instead of landing on the plot's edge, so lines run on through the edges as the
    // data does. Whether a line is thinned is still decided by its points in the window.
    bool drawCachedPoints = false;

    // Draws nothing when the plot rectangle is empty. The same picture as the series layer,
    // then the labels, then the cursor: the three never overlap but for the cursor's lines
    // over the series.
    void paint(QPainter &painter, QSizeF size) const;
    // What moves with the data: the grid lines, the limit zones and the series. With `columns`
    // (from x, to x) only what falls between them, for the strip a pan brings into view.
    void paintSeriesLayer(QPainter &painter, QSizeF size,
                          std::optional<std::pair<double, double>> columns = std::nullopt) const;
    // The value labels in the left gutter and the time labels below the plot; with `measures`
    // the texts are measured once for all the frames that draw them.
    void paintLabels(QPainter &painter, QSizeF size, AnalyticsPlotLabelMeasures *measures = nullptr) const;
    // The selected series' limit lines and the crosshair.
    void paintCursor(QPainter &painter, QSizeF size) const;
    // Whether the picture of `old` may differ from this one's: lists by identity, the
    // rest by value.
    bool shouldRepaint(const AnalyticsPlotPainter &old) const;
    // The same for the series layer alone: the cursor left out.
    bool shouldRepaintSeriesLayer(const AnalyticsPlotPainter &old) const;
    // Limit lists of the same periods and bounds.
    static bool sameLimits(const QList<MeasurementIndicatorLimit> &a, const QList<MeasurementIndicatorLimit> &b);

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
    // them when it has at most twice as many points as pixels), among first…last (to the
    // end when last is -1).
    static QList<int> levelOfDetailIndexes(const AnalyticsChartSeries &series, const DateTime &start,
                                           const DateTime &end, double plotWidth,
                                           const std::function<bool(int)> &isRed, int first = 0, int last = -1);

private:
    double _xFor(const DateTime &t, double width) const;
    double _xUnclamped(const DateTime &t, double width) const;
    double _yFor(double v, double height) const;
    DateTime _timeAtX(double x, double width) const;
    // The indexes first…last of the points a strip of columns needs: those inside it and one
    // beyond on each side; every point without `columns`. Empty when none is needed.
    std::pair<int, int> _pointRange(const AnalyticsChartSeries &s, QSizeF size,
                                    const std::optional<std::pair<double, double>> &columns) const;
    void _drawSeries(QPainter &painter, const AnalyticsChartSeries &s, QSizeF size,
                     const std::optional<std::pair<double, double>> &columns) const;
};
