/*
 * Turns the chart controller's state into pixels in two layers that share one geometry. Both paint
 * methods call IndicatorChartFrame::build with the controller and their size, then place values
 * through the frame, so the cursor dot lands on the line beneath it. The static layer draws grid,
 * time labels, limits and series from lists taken at construction; the dynamic one looks up the
 * active point and draws the cursor over it. Both keep a reference to the controller, which must
 * outlive them, and their shouldRepaint compares a new painter with the previous one.
 */
#include "specific_mark_chart_of_sensors/presentation/line_chart_painters.h"

#include "charts/axis/chart_time_helper.h"
#include "charts/data/range_model.h"
#include "common/models/indicator.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/polyline_runs.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// The upper bound handed to the value axis: 100 for indicators on a bounded percent scale, none
// for the rest.
std::optional<double> percentCap(const QString &code)
{
    return IndicatorHelper::hasBoundedPercentScale(code) ? std::optional<double>(100) : std::nullopt;
}

// Shared by both layers, so the cursor dot treats these sources as the line does.
bool isGreyPoint(const MeasurementPlotPoint &point)
{
    return point.sourceType == SourceType::manual || point.sourceType == SourceType::meteo;
}

} // namespace

// --- frame ---

IndicatorChartFrame IndicatorChartFrame::build(const SpecificMarkChartPageController &controller, QSizeF size)
{
    IndicatorChartFrame frame;
    frame.size = size;
    // 76 is the left column of 68 plus 8 at the right; 36 is 8 above plus 28 below. A 400 by 236
    // widget gives a plot of 324 by 200, and one smaller than the margins gives 0, never a
    // negative size.
    frame.plotWidth = std::max(size.width() - 76, 0.0);
    frame.plotHeight = std::max(size.height() - 36, 0.0);
    // xOfSlot divides by this count, so it is kept at 1 or more even when the controller has no
    // horizontal range yet.
    frame.slotCount = std::max(int(std::round(controller.maxValueHorizontal)), 1);
    double maximum = controller.maxValueVertical;
    double minimum = controller.minValueVertical;
    // The axis needs a range with some height. Two zeros become 0 to 100, while a flat or reversed
    // pair grows up from its minimum: 5 and 5 become 5 to 6.
    if (maximum == 0 && minimum == 0) {
        maximum = 100;
        minimum = 0;
    } else if (maximum <= minimum) {
        maximum = minimum + 1;
    }
    frame.axis = ChartYAxisHelper::build(percentCap(controller.mark), maximum, minimum, frame.plotHeight);
    // Only the start has a fallback. Without displayEnd the end stays empty, and the time-based
    // drawing then takes its no-range branches.
    frame.start = controller.displayStart ? controller.displayStart : controller.rangeStart;
    frame.end = controller.displayEnd;
    return frame;
}

double IndicatorChartFrame::xOfTime(const DateTime &time) const
{
    // A missing, empty or reversed range maps every time to the left edge, which also keeps the
    // division below from meeting a zero span.
    if (!start || !end || !(*start < *end))
        return left;
    const double span = double(end->millisecondsSinceEpoch() - start->millisecondsSinceEpoch());
    // Linear and not clamped. With a plot 324 wide and a 24-hour range, a time 6 hours after the
    // start lands at 68 + 81 = 149; a time before the start lands left of the plot.
    return left + double(time.millisecondsSinceEpoch() - start->millisecondsSinceEpoch()) / span * plotWidth;
}

// --- static layer ---

LineChartPainterStatic::LineChartPainterStatic(const SpecificMarkChartPageController &controller, QSizeF size,
                                               bool smallLabels)
    : _controller(controller)
    , _points(controller.visibleChartValueList())
    , _series(controller.visibleGroupedData())
    , _plotItem(controller.plotItem.value())
    , _indicatorCode(controller.mark)
    , _size(size)
    , _isManual(controller.isManual)
    , _smallLabels(smallLabels)
{
}

// Lists are compared by buffer address, not by content, which costs the same for any length. The
// old painter still holds its copies, so their buffers stay alive and an address cannot pass to
// new data. Equal values in a different buffer count as a change and just cause one more repaint.
bool LineChartPainterStatic::shouldRepaint(const LineChartPainterStatic &old) const
{
    const bool samePlotItem = _plotItem.has_value() == old._plotItem.has_value()
        && (!_plotItem || (_plotItem->measurements.constData() == old._plotItem->measurements.constData()
                           && _plotItem->indicatorLimits.constData() == old._plotItem->indicatorLimits.constData()));
    return _points.constData() != old._points.constData() || _series.constData() != old._series.constData()
        || !samePlotItem || _size != old._size || _indicatorCode != old._indicatorCode || _isManual != old._isManual;
}

QFont LineChartPainterStatic::labelFont(bool smallLabels)
{
    return KitText::style(Qt::black, smallLabels ? 8 : 14, 300).font();
}

// An error status outranks the source, so a manual point in error takes the error colour, not
// grey.
QColor LineChartPainterStatic::pointColor(const MeasurementPlotPoint &point)
{
    if (SpecificMarkChartPageController::isErrorStatus(point.status))
        return IndicatorChartColors::error;
    if (isGreyPoint(point))
        return IndicatorChartColors::grey;
    return Qt::black;
}

QList<std::pair<DateTime, QString>> LineChartPainterStatic::xAxisTicks(const QString &rangeKey, const DateTime &start,
                                                                       const DateTime &end)
{
    QList<std::pair<DateTime, QString>> ticks;
    // An unknown range key gets day numbers instead of being passed to labelPattern.
    const QString pattern = SpecificMarkChartPageController::rangeKeys().contains(rangeKey)
        ? RangeModelHelper::labelPattern(rangeKey)
        : QStringLiteral("dd");
    for (const DateTime &tick : ChartTimeHelper::axisTicks(rangeKey, start, end))
        ticks.append({tick, tick.format(pattern)});
    return ticks;
}

// The order is the stacking order: grid, time lines, limits zone, series lines, their dots, then
// stage transitions on top. Each return after save() must restore the painter first, or the
// caller's painter would keep this pen, font and brush.
void LineChartPainterStatic::paint(QPainter &painter) const
{
    const IndicatorChartFrame frame = IndicatorChartFrame::build(_controller, _size);
    if (frame.plotHeight <= 0 || frame.plotWidth <= 0)
        return; // nothing fits below the label band
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont font = labelFont(_smallLabels);
    painter.setFont(font);
    const double left = IndicatorChartFrame::left;
    const double top = IndicatorChartFrame::top;

    painter.setPen(QPen(IndicatorChartColors::grid, 1));
    painter.drawLine(QPointF(left, top), QPointF(left, frame.plotHeight + top));
    for (const double value : ChartYAxisHelper::labelValues(frame.axis)) {
        const double y = frame.y(value);
        painter.setPen(QPen(IndicatorChartColors::grid, 1));
        painter.drawLine(QPointF(left, y), QPointF(left + frame.plotWidth, y));
        painter.setPen(Qt::black);
        // The label is right-aligned in a box ending at 39, left of the plot edge at 68, and
        // centred on its grid line by reaching 10 pixels either way.
        painter.drawText(QRectF(0, y - 10, 39, 20), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(value, 'f', frame.axis.decimals));
    }
    drawXLine(painter, frame);
    drawLimitsZone(painter, frame);
    // With no points the axes and the limits zone still show; only the series and dots are left
    // out.
    if (_points.isEmpty()) {
        painter.restore();
        return;
    }

    for (const auto &[id, all] : _series) {
        QList<MeasurementPlotPoint> series;
        // Manual mode keeps manual and calculated points only. The line then joins the remaining
        // neighbours straight across the points left out.
        for (const MeasurementPlotPoint &point : all) {
            if (!_isManual || point.sourceType == SourceType::manual || point.sourceType == SourceType::calculated)
                series.append(point);
        }
        // Points of one colour go out as one polyline, in runs (see drawPolylineInRuns).
        QPolygonF run;
        QColor runColor;
        // Paints the collected run and empties it. A run of one point has no segment, so it draws
        // nothing here.
        const auto flush = [&] {
            if (run.size() >= 2) {
                // Miter joins: round ones cost an arc at every point (see the analytics plot).
                painter.setPen(QPen(runColor, 2, Qt::SolidLine, Qt::RoundCap, Qt::SvgMiterJoin));
                KitPainting::drawPolylineInRuns(painter, run.constData(), run.size());
            }
            run.clear();
        };
        for (qsizetype i = 0; i < series.size(); ++i) {
            const MeasurementPlotPoint &point = series[i];
            const QPointF at(frame.xOfSlot(_controller.getPointIndex(point)), frame.y(point.value));
            const QColor color = pointColor(point);
            // A colour change closes the run at the new point and opens the next run from that
            // same point, so the line has no gap. With A and B black and C and D in error, A-B-C
            // goes out black and C-D in the error colour.
            if (run.isEmpty() || color != runColor) {
                if (!run.isEmpty()) {
                    run.append(at); // the previous point's colour paints the joining segment
                    flush();
                }
                runColor = color;
            }
            run.append(at);
        }
        // The last run has no colour change after it to close it, so it is flushed here.
        flush();
        painter.setPen(Qt::NoPen);
        // A second pass, after the lines of this series, puts the manual dots over its own
        // polyline.
        for (const MeasurementPlotPoint &point : series) {
            if (point.sourceType != SourceType::manual)
                continue;
            painter.setBrush(pointColor(point));
            painter.drawEllipse(QPointF(frame.xOfSlot(_controller.getPointIndex(point)), frame.y(point.value)), 4, 4);
        }
    }

    const QMap<int, QString> names = _controller.stageTransitionNames.value();
    if (!names.isEmpty()) {
        const QList<MeasurementPlotPoint> *reference = nullptr;
        for (const auto &[id, series] : _series) {
            // Transition dots follow the longest series; on equal lengths the first one stays. A
            // transition slot where that series has no point gets no dot.
            if (!reference || series.size() > reference->size())
                reference = &series;
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(IndicatorChartColors::transition);
        // The empty list covers the case without any series, where there is nothing to point at.
        for (const MeasurementPlotPoint &point : reference ? *reference : QList<MeasurementPlotPoint>()) {
            const int slot = _controller.getPointIndex(point);
            if (names.contains(slot))
                painter.drawEllipse(QPointF(frame.xOfSlot(slot), frame.y(point.value)), 4, 4);
        }
    }
    painter.restore();
}

void LineChartPainterStatic::drawXLine(QPainter &painter, const IndicatorChartFrame &frame) const
{
    // Ticks are placed by time, which needs a real range; without one the labels are spread
    // evenly, counted back from now.
    if (!frame.start || !frame.end || !(*frame.start < *frame.end)) {
        drawFallbackXLine(painter, frame);
        return;
    }
    for (const auto &[tick, label] : xAxisTicks(_controller.selectedRange.value(), *frame.start, *frame.end)) {
        const double x = frame.xOfTime(tick);
        painter.setPen(QPen(IndicatorChartColors::grid, 1));
        painter.drawLine(QPointF(x, IndicatorChartFrame::top), QPointF(x, frame.plotHeight + IndicatorChartFrame::top));
        // A tick with an empty label keeps its grid line and only loses the text.
        if (label.isEmpty())
            continue;
        painter.setPen(Qt::black);
        painter.drawText(QRectF(x - 30, frame.plotHeight + 20, 60, 20), Qt::AlignHCenter | Qt::AlignTop, label);
    }
}

void LineChartPainterStatic::drawFallbackXLine(QPainter &painter, const IndicatorChartFrame &frame) const
{
    // A key that matches none of the branches keeps the 12-hour span with hourly steps.
    const QString key = _controller.selectedRange.value();
    qint64 stepHours = 1;
    qint64 spanHours = 12;
    QString pattern = QStringLiteral("HH");
    if (key == RangeKeys::hours24) {
        stepHours = 2;
        spanHours = 24;
    } else if (key == RangeKeys::hours72) {
        stepHours = 6;
        spanHours = 72;
    } else if (key == RangeKeys::days7) {
        stepHours = 24;
        spanHours = 7 * 24;
        pattern = QStringLiteral("dd");
    } else if (key == RangeKeys::days30) {
        stepHours = 7 * 24;
        spanHours = 30 * 24;
        pattern = QStringLiteral("dd.MM");
    }
    // Rounding matters when the step does not divide the span: 30 days in 7-day steps is 720 / 168
    // = 4.29, so 4.
    const int count = std::clamp(int(std::round(double(spanHours) / stepHours)), 1, 60);
    const DateTime now = GrowingAreaTimeConverter::now();
    painter.setPen(Qt::black);
    // The loop yields count + 2 labels, and dividing the width by count + 1 puts the first at the
    // left edge and the last at the right. For 30 days that is 6 labels, at -30, -23, -16, -9, -2
    // and +5 days from now.
    for (int i = 0; i <= count + 1; ++i) {
        const DateTime at = now.addHours(-spanHours + i * stepHours);
        const double x = IndicatorChartFrame::left + i * frame.plotWidth / (count + 1);
        painter.drawText(QRectF(x - 30, frame.plotHeight + 20, 60, 20), Qt::AlignHCenter | Qt::AlignTop,
                         at.format(pattern));
    }
}

void LineChartPainterStatic::drawLimitsZone(QPainter &painter, const IndicatorChartFrame &frame) const
{
    // The zone is placed by time, so besides limits it needs the same valid range as the time
    // ticks.
    if (!_plotItem || _plotItem->indicatorLimits.isEmpty() || !frame.start || !frame.end || !(*frame.start < *frame.end))
        return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(IndicatorChartColors::zone);
    for (const MeasurementIndicatorLimit &limit : _plotItem->indicatorLimits) {
        // Each limit is cut to the shown range because xOfTime does not clamp; one that lies
        // wholly outside ends up with from not before to and is skipped.
        const DateTime from = std::max(limit.start, *frame.start);
        const DateTime to = std::min(limit.end, *frame.end);
        if (!(from < to))
            continue;
        // Heights here leave out the top margin, so the clamp runs from 0 to plotHeight and the
        // margin is added in drawRect. With displayMin 0, 2 pixels per unit and a height of 200,
        // limits 20 to 120 give 160 and -40; the latter becomes 0, so the zone stops at the plot's
        // top.
        const double lower = std::clamp(frame.plotHeight - (limit.min - frame.axis.displayMin) * frame.axis.pixelsPerUnit,
                                        0.0, frame.plotHeight);
        const double upper = std::clamp(frame.plotHeight - (limit.max - frame.axis.displayMin) * frame.axis.pixelsPerUnit,
                                        0.0, frame.plotHeight);
        painter.drawRect(QRectF(QPointF(frame.xOfTime(from), upper + IndicatorChartFrame::top),
                                QPointF(frame.xOfTime(to), lower + IndicatorChartFrame::top)));
    }
}

// --- dynamic layer ---

LineChartPainterDynamic::LineChartPainterDynamic(const SpecificMarkChartPageController &controller, QSizeF size,
                                                 bool showHorizontalCursor)
    : _controller(controller)
    , _size(size)
    , _activeIndex(controller.activeIndex)
    , _activeSensorId(controller.activeSensorId.value_or(0))
    , _isManual(controller.isManual)
    , _showHorizontalCursor(showHorizontalCursor)
{
}

// Outside manual mode this is always true. In manual mode a new active slot or sensor asks for a
// repaint.
bool LineChartPainterDynamic::shouldRepaint(const LineChartPainterDynamic &old) const
{
    return !(_isManual && _activeIndex == old._activeIndex && _activeSensorId == old._activeSensorId);
}

int LineChartPainterDynamic::findNearestSeriesIndex(const SpecificMarkChartPageController &controller,
                                                    const QList<MeasurementPlotPoint> &series, int target)
{
    // With no points there is nothing to snap to, so the target slot comes back unchanged.
    if (series.isEmpty())
        return target;
    int best = controller.getPointIndex(series.front());
    for (const MeasurementPlotPoint &point : series) {
        const int slot = controller.getPointIndex(point);
        // The strict comparison keeps the earlier point on a tie: for slots 3 and 7 and a target
        // of 5, slot 3 wins.
        if (std::abs(slot - target) < std::abs(best - target))
            best = slot;
    }
    return best;
}

// An exact match on the active slot is tried first, then the nearest slot that the series does
// have. If several points share a slot, the first in list order is returned.
std::optional<MeasurementPlotPoint> LineChartPainterDynamic::activePoint() const
{
    if (!_activeIndex)
        return std::nullopt;
    const QList<MeasurementPlotPoint> *series = _controller.seriesPoints(_activeSensorId);
    if (!series || series->isEmpty())
        return std::nullopt;
    for (const MeasurementPlotPoint &point : *series) {
        if (_controller.getPointIndex(point) == *_activeIndex)
            return point;
    }
    const int nearest = findNearestSeriesIndex(_controller, *series, *_activeIndex);
    for (const MeasurementPlotPoint &point : *series) {
        if (_controller.getPointIndex(point) == nearest)
            return point;
    }
    return std::nullopt;
}

void LineChartPainterDynamic::paint(QPainter &painter) const
{
    // Without series or an active slot there is no cursor at all, not even the vertical line.
    if (_controller.visibleGroupedData().isEmpty() || !_activeIndex)
        return;
    const std::optional<MeasurementPlotPoint> point = activePoint();
    if (!point)
        return;
    const IndicatorChartFrame frame = IndicatorChartFrame::build(_controller, _size);
    // The cursor is drawn at the slot of the point found, which can differ from the active slot
    // when the series has a gap there.
    const int slot = _controller.getPointIndex(*point);
    QColor color = Qt::black;
    // Order of precedence: a stage transition at the active slot, then an error status, then a
    // grey source, else black.
    if (_controller.stageTransitionNames.value().contains(*_activeIndex))
        color = IndicatorChartColors::transition;
    else if (SpecificMarkChartPageController::isErrorStatus(point->status))
        color = IndicatorChartColors::error;
    else if (isGreyPoint(*point))
        color = IndicatorChartColors::grey;
    const double x = frame.xOfSlot(slot);
    const double y = frame.y(point->value);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(IndicatorChartColors::grey, 1));
    painter.drawLine(QPointF(x, IndicatorChartFrame::top), QPointF(x, frame.plotHeight + IndicatorChartFrame::top));
    if (_showHorizontalCursor)
        painter.drawLine(QPointF(IndicatorChartFrame::left, y), QPointF(IndicatorChartFrame::left + frame.plotWidth, y));
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QPointF(x, y), 4, 4);
    painter.restore();
}
