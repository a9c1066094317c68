#pragma once

#include "charts/axis/chart_y_axis_helper.h"
#include "common/styles/argb_color.h"
#include "common/converters/date_time.h"
#include "specific_mark_chart_of_sensors/application/specific_mark_chart_page_controller.h"

#include <QColor>
#include <QFont>
#include <QSizeF>

#include <optional>

class QPainter;

// The plot area of the indicator chart: a 60-pixel label column plus 8 at the left, 8 above
// and at the right, a 28-pixel band of time labels below. Values sit on the controller's
// slot grid, so a point and the cursor land on the same pixel column.
struct IndicatorChartFrame {
    static constexpr double left = 68;
    static constexpr double top = 8;

    QSizeF size;
    double plotWidth = 0;  // W
    double plotHeight = 0; // H
    int slotCount = 1;         // N
    ChartYAxisConfig axis;
    std::optional<DateTime> start;
    std::optional<DateTime> end;

    static IndicatorChartFrame build(const SpecificMarkChartPageController &controller, QSizeF size);
    double xOfSlot(int slot) const { return left + slot * plotWidth / slotCount; }
    double y(double value) const { return top + plotHeight - (value - axis.displayMin) * axis.pixelsPerUnit; }
    double xOfTime(const DateTime &time) const;
};

// Everything that changes only with new data: grid, value and time labels, the limits zone,
// one polyline per series and the stage-transition points.
class LineChartPainterStatic {
public:
    LineChartPainterStatic(const SpecificMarkChartPageController &controller, QSizeF size, bool smallLabels);

    void paint(QPainter &painter) const;
    // Another list or plot item, another size, indicator or manual mode.
    bool shouldRepaint(const LineChartPainterStatic &old) const;

    static QColor pointColor(const MeasurementPlotPoint &point);
    static QFont labelFont(bool smallLabels);
    // Each tick of the time axis and its label.
    static QList<std::pair<DateTime, QString>> xAxisTicks(const QString &rangeKey, const DateTime &start,
                                                          const DateTime &end);

private:
    void drawXLine(QPainter &painter, const IndicatorChartFrame &frame) const;
    void drawFallbackXLine(QPainter &painter, const IndicatorChartFrame &frame) const;
    void drawLimitsZone(QPainter &painter, const IndicatorChartFrame &frame) const;

    const SpecificMarkChartPageController &_controller;
    QList<MeasurementPlotPoint> _points;
    PointSeries _series;
    std::optional<MeasurementPlotItem> _plotItem;
    QString _indicatorCode;
    QSizeF _size;
    bool _isManual = false;
    bool _smallLabels = false;
};

// What follows the pointer: the cursor lines and the dot on the active series' value.
class LineChartPainterDynamic {
public:
    LineChartPainterDynamic(const SpecificMarkChartPageController &controller, QSizeF size, bool showHorizontalCursor);

    void paint(QPainter &painter) const;
    bool shouldRepaint(const LineChartPainterDynamic &old) const;
    // The point the dot sits on: the active series' point at the active slot, else its point
    // nearest to that slot.
    std::optional<MeasurementPlotPoint> activePoint() const;
    static int findNearestSeriesIndex(const SpecificMarkChartPageController &controller,
                                      const QList<MeasurementPlotPoint> &series, int target);

private:
    const SpecificMarkChartPageController &_controller;
    QSizeF _size;
    std::optional<int> _activeIndex;
    int _activeSensorId = 0;
    bool _isManual = false;
    bool _showHorizontalCursor = true;
};

namespace IndicatorChartColors {
inline const QColor error{0xFFFF5A5Au};
inline const QColor grey{0xFF828282u};
inline const QColor transition{0xFF6865FFu};
inline const QColor grid{0xFFF1F1F1u};
inline const QColor zone = argbColor(0x4D299320u); // 0xFF299320 at opacity 0.3
} // namespace IndicatorChartColors
