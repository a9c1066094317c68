/*
 * Paints a small line chart in two layers and finds the value under the pointer.
 * LightChartPainterStatic draws the grid, labels, limits band and series, and LightChartDynamic
 * draws a cursor and dot over one chosen value. Both get their geometry from frameOf, so equal
 * inputs put a value on the same pixel in both layers. pickLightChartValue measures with such a
 * frame too, and activeValue finds a value again by its slot index and series id.
 */
#include "charts_for_all_sensors/presentation/light_chart_painter.h"

#include "charts/axis/chart_time_helper.h"
#include "charts/data/range_model.h"
#include "common/models/indicator.h"
#include "common/widgets/kit_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

const QColor errorColor(0xFF, 0x5A, 0x5A);
const QColor manualColor(0x82, 0x82, 0x82);
const QColor atLimitColor(0xEA, 0x99, 0x20);
const QColor transitionColor(0x68, 0x65, 0xFF);
const QColor gridColor(0xDC, 0xDC, 0xDC);
const QColor zoneColor(0x29, 0x93, 0x20);

// Percent-scaled indicators hand 100 to the axis builder as their cap; the others pass no cap.
std::optional<double> percentCap(const QString &indicatorCode)
{
    return IndicatorHelper::hasBoundedPercentScale(indicatorCode) ? std::optional<double>(100) : std::nullopt;
}

// The groups are read only when the flat list is empty, so a value held in both is not counted
// twice. Times come in stored order, group after group, without sorting.
QList<DateTime> timesOf(const LightChartInput &input)
{
    QList<DateTime> times;
    if (!input.values.isEmpty()) {
        for (const ChartValue &value : input.values)
            times.append(value.measuredAt);
        return times;
    }
    for (const auto &group : input.groups) {
        for (const ChartValue &value : group.second)
            times.append(value.measuredAt);
    }
    return times;
}

void dot(QPainter &painter, QPointF at, double radius, const QColor &color)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(at, radius, radius);
}

} // namespace

// The order of steps matters: the axis needs the plot height, the label column is measured from
// the finished axis, and the plot width is what that column and the right padding leave. A height
// of 200 gives a plot height of 200 - 12 - 35 = 153. The start then moves by the data's times,
// while the end stays as the range key gives it.
LightChartFrame LightChartFrame::build(QSizeF size, MinMaxRange bounds, const QString &indicatorCode,
                                       const QString &rangeKey, const QList<DateTime> &times, bool isManual,
                                       const QFont &labelFont)
{
    if (bounds.minValue == 0 && bounds.maxValue == 0)
        bounds = {0, 100};
    LightChartFrame frame;
    frame.size = size;
    frame.plotHeight = size.height() - top - bottom;
    frame.axis = ChartYAxisHelper::build(percentCap(indicatorCode), bounds.maxValue, bounds.minValue, frame.plotHeight);
    frame.left = ChartYAxisHelper::resolveLeftPadding(frame.axis, labelFont);
    frame.plotWidth = size.width() - frame.left - right;
    const auto [start, end] = ChartTimeHelper::calculateRange(rangeKey);
    frame.start = ChartTimeHelper::alignStartToFirstData(rangeKey, start, times, isManual);
    frame.end = end;
    return frame;
}

// Linear in time, and may fall outside the plot. With left 35 and a plot width of 300, a time a
// quarter into the span gives 35 + 0.25 * 300 = 110. An empty or reversed span returns the left
// edge, which avoids dividing by zero.
double LightChartFrame::unclampedX(const DateTime &time) const
{
    const qint64 span = end.millisecondsSinceEpoch() - start.millisecondsSinceEpoch();
    if (span <= 0)
        return left;
    return left + double(time.millisecondsSinceEpoch() - start.millisecondsSinceEpoch()) / double(span) * plotWidth;
}

// Times before the start land on the left edge and times after the end on the right one, so
// callers that must not show such values have to filter them first, as activeValue does.
double LightChartFrame::x(const DateTime &time) const
{
    const qint64 span = end.millisecondsSinceEpoch() - start.millisecondsSinceEpoch();
    if (span <= 0)
        return left;
    const double f = double(time.millisecondsSinceEpoch() - start.millisecondsSinceEpoch()) / double(span);
    return left + std::clamp(f, 0.0, 1.0) * plotWidth;
}

// Screen y grows downwards, so the scaled value is subtracted from the plot's bottom edge. With a
// plot height of 153, a minimum of 0 and 1.53 pixels per unit, 50 gives 12 + 153 - 76.5 = 88.5.
// Nothing is clamped here.
double LightChartFrame::y(double value) const
{
    return top + plotHeight - (value - axis.displayMin) * axis.pixelsPerUnit;
}

QFont LightChartPainterStatic::labelFont(bool wideScreen)
{
    return KitText::style(Qt::black, wideScreen ? 14 : 8, 300).font();
}

// The first match wins, so an error flag beats manual, and a manual value stays grey even beyond
// its limits. With limits 18 and 24, 24 is orange, 24.5 red and 20 black. Touching a limit needs
// only that one limit, while the outside check needs both.
QColor LightChartPainterStatic::valueColor(const ChartValue &value)
{
    if (value.isError || AllSensorsChartValues::isErrorStatus(value.status))
        return errorColor;
    if (value.isManual)
        return manualColor;
    if ((value.limitMin && value.value == *value.limitMin) || (value.limitMax && value.value == *value.limitMax))
        return atLimitColor;
    if (value.limitMin && value.limitMax && (value.value < *value.limitMin || value.value > *value.limitMax))
        return errorColor;
    return Qt::black;
}

LightChartFrame LightChartPainterStatic::frameOf(const LightChartInput &input)
{
    const MinMaxRange bounds = AllSensorsChartValues::verticalBounds(input.values, input.greenZones);
    return LightChartFrame::build(input.size, bounds, input.indicatorCode, input.rangeKey, timesOf(input),
                                  input.isManual, labelFont(input.isWideScreen));
}

// Compares the whole input, lists included, so a change in any field asks for a new paint.
bool LightChartPainterStatic::shouldRepaint(const LightChartPainterStatic &old) const
{
    return !(_input == old._input);
}

void LightChartPainterStatic::paint(QPainter &painter) const
{
    const LightChartFrame frame = frameOf(_input);
    const double H = frame.plotHeight;
    const double L = frame.left;
    const double W = frame.plotWidth;
    const QFont font = labelFont(_input.isWideScreen);
    const QFontMetricsF metrics(font);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setFont(font);

    // Value labels and horizontal grid lines, on the same axis as the values: an axis built
    // again from this one's ends can take another step and bounds, and its labels would then
    // not match the line.
    const ChartYAxisConfig &lines = frame.axis;
    for (const double t : ChartYAxisHelper::labelValues(lines)) {
        const double y = LightChartFrame::top + H - (t - lines.displayMin) / lines.range * H;
        // Half a pixel of slack on both sides of the plot, which runs from 12 to H + 12, keeps
        // lines that rounding puts just past an edge.
        if (y < 11.5 || y > H + 12.5)
            continue;
        // Centres the label on its line, then keeps it inside the chart's height. The inner max
        // stops the upper bound from going below 0, since std::clamp needs ordered bounds.
        const double labelTop = std::clamp(y - metrics.height() / 2, 0.0, std::max(0.0, frame.size.height() - metrics.height()));
        painter.setPen(Qt::black);
        // drawText at a point takes the baseline, hence the ascent added to the label's top.
        painter.drawText(QPointF(5, labelTop + metrics.ascent()), QString::number(t, 'f', lines.decimals));
        painter.setPen(QPen(gridColor, 0.5));
        painter.drawLine(QPointF(L, y), QPointF(L + W, y));
    }

    // Time labels and vertical grid lines.
    if (frame.end.millisecondsSinceEpoch() - frame.start.millisecondsSinceEpoch() >= 1) {
        // Starting with the left edge draws that line and also keeps constLast below valid when
        // there are no ticks.
        QList<double> positions{L};
        const QString pattern = RangeModelHelper::labelPattern(_input.rangeKey);
        for (const DateTime &tick : ChartTimeHelper::axisTicks(_input.rangeKey, frame.start, frame.end)) {
            // Unclamped, so a tick outside the range is not pulled onto the plot's edge as if it
            // belonged there.
            const double x = frame.unclampedX(tick);
            positions.append(x);
            const QString label = tick.format(pattern);
            painter.setPen(Qt::black);
            painter.drawText(QPointF(x - metrics.horizontalAdvance(label) / 2, H + 24 + metrics.ascent()), label);
        }
        // Closes the plot on the right unless the last line is already within 2 pixels. With the
        // edge at 335, a last tick at 334 adds nothing, while one at 300 adds a line at 335.
        if (std::abs(L + W - positions.constLast()) > 2)
            positions.append(L + W);
        painter.setPen(QPen(gridColor, 0.5));
        for (const double x : positions)
            painter.drawLine(QPointF(x, LightChartFrame::top), QPointF(x, H + LightChartFrame::top));
    }

    // The limits band: a rectangle over each limit, a sloped join between limits.
    const QList<GreenZonePointValue> &zones = _input.greenZones;
    // Each quad spans two neighbouring entries, so a single entry draws no band.
    if (zones.size() > 1) {
        painter.setPen(Qt::NoPen);
        QColor fill = zoneColor;
        fill.setAlphaF(0.3);
        painter.setBrush(fill);
        for (qsizetype k = 0; k + 1 < zones.size(); ++k) {
            const GreenZonePointValue &a = zones[k];
            const GreenZonePointValue &b = zones[k + 1];
            // The corners go round the outline, up one side and down the other, so the shape does
            // not cross itself. Equal limits on both entries give a rectangle, differing ones a
            // slope. Clamped times squeeze a stretch outside the range to zero width at the edge.
            const QPolygonF quad{QPointF(frame.x(a.time), frame.y(a.minValue)), QPointF(frame.x(a.time), frame.y(a.maxValue)),
                                 QPointF(frame.x(b.time), frame.y(b.maxValue)), QPointF(frame.x(b.time), frame.y(b.minValue))};
            painter.drawPolygon(quad);
        }
    }

    // Without values the grid and band still stand, but no series is drawn, even if the groups
    // hold some. The early way out has to restore the painter as well.
    if (_input.values.isEmpty()) {
        painter.restore();
        return;
    }

    for (const auto &group : _input.groups) {
        QList<ChartValue> shown;
        // A manual chart drops the other values before joining, so its line runs straight from one
        // manual value to the next.
        for (const ChartValue &value : group.second) {
            if (!_input.isManual || value.isManual)
                shown.append(value);
        }
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const ChartValue &value = shown[i];
            const QPointF at(frame.x(value.measuredAt), frame.y(value.value));
            const QColor color = valueColor(value);
            // A segment takes the colour of the value it starts from, and the last value starts
            // none.
            if (i + 1 < shown.size()) {
                painter.setPen(QPen(color, 1));
                painter.drawLine(at, QPointF(frame.x(shown[i + 1].measuredAt), frame.y(shown[i + 1].value)));
            }
            // Drawn after both segments that meet at this value, so the dot covers their ends.
            if (value.isManual)
                dot(painter, at, 4, color);
        }
        // A second pass puts these dots over the group's finished line. The map names one series
        // for a slot, so when several series have a value in that slot, only the named one is
        // marked.
        for (const ChartValue &value : shown) {
            const auto carrier = _input.transitionSeriesBySlot.constFind(value.slotIndex);
            if (carrier != _input.transitionSeriesBySlot.constEnd() && *carrier == value.seriesId)
                dot(painter, QPointF(frame.x(value.measuredAt), frame.y(value.value)), 2.5, transitionColor);
        }
    }
    painter.restore();
}

std::optional<ChartValue> LightChartDynamic::activeValue(const LightChartFrame &frame) const
{
    if (!_activeIndex)
        return std::nullopt;
    for (const auto &group : _input.groups) {
        if (group.first != _activeSeriesId)
            continue;
        for (const ChartValue &value : group.second) {
            if (value.slotIndex != *_activeIndex || value.seriesId != _activeSeriesId)
                continue;
            // x() would clamp such a value onto the plot's edge and show the cursor at a wrong
            // time, so nothing is returned instead.
            if (value.measuredAt < frame.start || frame.end < value.measuredAt)
                return std::nullopt;
            return value;
        }
    }
    return std::nullopt;
}

void LightChartDynamic::paint(QPainter &painter) const
{
    if (_input.groups.isEmpty())
        return;
    const LightChartFrame frame = LightChartPainterStatic::frameOf(_input);
    const std::optional<ChartValue> value = activeValue(frame);
    if (!value)
        return;
    // Only the slot is checked here, not the series the map names for it, unlike the dots of the
    // static layer.
    const QColor color = _input.transitionSeriesBySlot.contains(value->slotIndex)
        ? transitionColor
        : LightChartPainterStatic::valueColor(*value);
    const double x = frame.x(value->measuredAt);
    const double y = frame.y(value->value);
    const double h = frame.size.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Desktop cards get a grey crosshair bounded by the plot. Other cards get one vertical line in
    // the value's colour, running past the plot's top to the upper edge of the chart.
    if (_input.isDesktopCard) {
        painter.setPen(QPen(manualColor, 1));
        painter.drawLine(QPointF(frame.left, y), QPointF(frame.size.width() - LightChartFrame::right, y));
        painter.drawLine(QPointF(x, LightChartFrame::top), QPointF(x, h - LightChartFrame::bottom));
    } else {
        painter.setPen(QPen(color, 1));
        painter.drawLine(QPointF(x, h - LightChartFrame::bottom), QPointF(x, 0));
    }
    dot(painter, QPointF(x, y), 4, color);
    painter.restore();
}

// Collects three candidates in one pass and chooses between them at the end. Empty groups, or a
// manual chart without manual values, give no value.
std::optional<ChartValue> pickLightChartValue(const SeriesGroups &groups, const LightChartFrame &frame, double pointerX,
                                              bool isManual, int valueCount)
{
    // A pointer over the label column or the right padding counts as being on the nearest plot
    // edge. The clamp needs a plot width that is not negative.
    const double x = std::clamp(pointerX, frame.left, frame.left + frame.plotWidth);
    // Half the width one value takes, but at least 12 pixels. On a 300 pixel plot, 10 values give
    // 15, while 50 values give 3, raised to 12. A count of 0 is treated as 1 to avoid dividing by
    // zero.
    const double radius = std::max(frame.plotWidth / std::max(valueCount, 1) / 2, 12.0);
    const ChartValue *nearest = nullptr;
    double nearestDistance = 0;
    const ChartValue *nearestCandidate = nullptr;
    double candidateDistance = 0;
    const ChartValue *firstErrorCandidate = nullptr;
    for (const auto &group : groups) {
        for (const ChartValue &value : group.second) {
            if (isManual && !value.isManual)
                continue;
            const double distance = std::abs(frame.x(value.measuredAt) - x);
            // The strict comparison lets the earlier value in group order win a tie.
            if (!nearest || distance < nearestDistance) {
                nearest = &value;
                nearestDistance = distance;
            }
            if (isManual || distance > radius)
                continue;
            if (!nearestCandidate || distance < candidateDistance) {
                nearestCandidate = &value;
                candidateDistance = distance;
            }
            // Keeps the first error met in group order, not the closest one. Only the isError flag
            // counts here, not an error status.
            if (!firstErrorCandidate && value.isError)
                firstErrorCandidate = &value;
        }
    }
    // An error in reach wins even when an ordinary value is closer. The last fallback serves
    // manual charts and pointers further than the radius from every value.
    if (firstErrorCandidate)
        return *firstErrorCandidate;
    if (nearestCandidate)
        return *nearestCandidate;
    return nearest ? std::optional<ChartValue>(*nearest) : std::nullopt;
}
