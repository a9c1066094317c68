#pragma once

#include "charts/axis/chart_y_axis_helper.h"
#include "charts_for_all_sensors/application/all_sensors_chart_values.h"

#include <QColor>
#include <QFont>
#include <QMap>
#include <QSizeF>

#include <optional>

class QPainter;

// What one small chart draws from: the indicator's entries of the controller, its range
// key and the layout it sits in.
struct LightChartInput {
    QList<ChartValue> values;
    SeriesGroups groups;
    QString indicatorCode;
    QString rangeKey;
    QSizeF size;
    QMap<int, int> transitionSeriesBySlot;
    bool isManual = false;
    QList<GreenZonePointValue> greenZones;
    bool isDesktopCard = false;
    // The window is wider than 550 and at least 550 high: larger labels.
    bool isWideScreen = false;

    friend bool operator==(const LightChartInput &, const LightChartInput &) = default;
};

// The plot area of a small chart: padding 12 above, 20 right, 35 below, a label column at
// the left as wide as the value labels need; values placed by time between start and end.
struct LightChartFrame {
    static constexpr double top = 12;
    static constexpr double right = 20;
    static constexpr double bottom = 35;

    QSizeF size;
    double plotHeight = 0; // H
    double left = 35;      // L
    double plotWidth = 0;  // W
    ChartYAxisConfig axis;
    DateTime start;
    DateTime end;

    // `bounds` are the value-axis bounds of the indicator (0..100 when both are 0), `times`
    // the times the line may start at.
    static LightChartFrame build(QSizeF size, MinMaxRange bounds, const QString &indicatorCode, const QString &rangeKey,
                                 const QList<DateTime> &times, bool isManual, const QFont &labelFont);

    // Clamped into the plot; the left edge when the range is empty.
    double x(const DateTime &time) const;
    double unclampedX(const DateTime &time) const;
    double y(double value) const;
};

class LightChartPainterStatic {
public:
    explicit LightChartPainterStatic(LightChartInput input) : _input(std::move(input)) {}

    void paint(QPainter &painter) const;
    bool shouldRepaint(const LightChartPainterStatic &old) const;

    static QColor valueColor(const ChartValue &value);
    static QFont labelFont(bool wideScreen);
    static LightChartFrame frameOf(const LightChartInput &input);

private:
    LightChartInput _input;
};

// The hover dot and cursor of the value the pointer rests on.
class LightChartDynamic {
public:
    LightChartDynamic(LightChartInput input, std::optional<int> activeIndex, int activeSeriesId)
        : _input(std::move(input)), _activeIndex(activeIndex), _activeSeriesId(activeSeriesId) {}

    void paint(QPainter &painter) const;
    bool shouldRepaint(const LightChartDynamic &old) const
    {
        return _activeIndex != old._activeIndex || _activeSeriesId != old._activeSeriesId;
    }
    // The value drawn: none when it lies outside the drawn time range.
    std::optional<ChartValue> activeValue(const LightChartFrame &frame) const;

private:
    LightChartInput _input;
    std::optional<int> _activeIndex;
    int _activeSeriesId = 0;
};

// The value under the pointer: the nearest in pixels by time; on a chart that is not
// manual an error value within the hit radius wins; a manual chart picks manual values only.
std::optional<ChartValue> pickLightChartValue(const SeriesGroups &groups, const LightChartFrame &frame, double pointerX,
                                              bool isManual, int valueCount);
