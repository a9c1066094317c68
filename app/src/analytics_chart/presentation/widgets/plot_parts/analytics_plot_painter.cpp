/*
 * Turns time and value data into the plot picture in three passes: the series layer (grid, limit
 * zones, then series), the axis labels and the cursor. The passes share plotRect and the mappings
 * from time to x and from value to y, so lines, labels and cursor agree on positions. The series
 * layer can also be painted for a strip of columns alone; the points needed are then found by
 * binary search, which requires each series to be sorted by time. Dense lines are reduced per
 * pixel column with their extremes kept. The repaint checks at the end separate changes to the
 * series layer from changes to the cursor.
 */
#include "analytics_chart/presentation/widgets/plot_parts/analytics_plot_painter.h"

#include "analytics_chart/presentation/analytics_value_format.h"
#include "common/styles/argb_color.h"
#include "common/utils/number_text.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/polyline_runs.h"
#include "platform/translations/translations.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 hourUs = DateTime::microsecondsPerHour;
constexpr qint64 dayUs = DateTime::microsecondsPerDay;

const QColor plotGridColor{0xFFDCDCDCu};
const QColor plotZoneColor = argbColor(0x33299320u);
const QColor plotRedColor{0xFFDD3434u};

// The alpha is replaced rather than scaled, so a dimmed colour ends up at 0.1 whatever its alpha
// was before.
QColor dimmedColor(QColor c, bool dim)
{
    if (dim)
        c.setAlphaF(0.1f);
    return c;
}

bool identicalLimit(const MeasurementIndicatorLimit &a, const MeasurementIndicatorLimit &b)
{
    return a.start == b.start && a.end == b.end && a.min == b.min && a.max == b.max;
}

bool sameOptionalLimit(const std::optional<MeasurementIndicatorLimit> &a,
                       const std::optional<MeasurementIndicatorLimit> &b)
{
    if (a.has_value() != b.has_value())
        return false;
    // Past the check above both are empty or both are set, so testing a is enough before b is
    // dereferenced.
    return !a || identicalLimit(*a, *b);
}

// Builds a date of the same kind as frame, UTC or wall clock, so that ticks can be compared with
// the window's ends. buildXAxisTicks passes month 13 when stepping on from December and relies on
// it rolling over into the next January.
DateTime tickDateAt(const DateTime &frame, int year, int month, int day, int hour = 0, int minute = 0)
{
    return frame.isUtc() ? DateTime::utc(year, month, day, hour, minute)
                         : DateTime::wallClock(year, month, day, hour, minute);
}

// Every part draws nothing on an empty plot; otherwise it paints antialiased between a save
// and a restore of its own.
bool beginPart(QPainter &painter, const QRectF &plot)
{
    // False leaves the painter untouched; true means a save is pending, which the caller has to
    // restore on every way out.
    if (plot.width() <= 0 || plot.height() <= 0)
        return false;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    return true;
}

QString formatTickDayMonth(const DateTime &t)
{
    return twoDigitNumber(t.day()) + QLatin1Char('.') + twoDigitNumber(t.month());
}

// Every candidate of a fixed step from the aligned start up to the end.
QList<XAxisTick> ticksByFixedStep(const DateTime &start, const DateTime &end, qint64 stepMinutes, bool includeMinutes)
{
    // Ticks are aligned to midnight, not to the start of the window. With a 30 minute step a start
    // at 10:47 is minute 647, which rounds down to 630, or 10:30.
    DateTime cursor;
    if (stepMinutes < 60) {
        const int minutes = start.hour() * 60 + start.minute();
        const int aligned = minutes - minutes % int(stepMinutes);
        cursor = tickDateAt(start, start.year(), start.month(), start.day(), aligned / 60, aligned % 60);
    } else {
        // From an hour up the step is counted in whole hours: at 240 minutes a start at 10:47
        // rounds down to 08:00.
        const int hours = int(stepMinutes / 60);
        cursor = tickDateAt(start, start.year(), start.month(), start.day(), start.hour() - start.hour() % hours, 0);
    }
    const qint64 step = stepMinutes * DateTime::microsecondsPerMinute;
    // Rounding down can land before the window, so this moves on to the first tick inside it:
    // 11:00 and 12:00 in the two cases above.
    while (cursor < start)
        cursor = cursor.addMicroseconds(step);
    QList<XAxisTick> ticks;
    for (; cursor <= end; cursor = cursor.addMicroseconds(step)) {
        // Midnight ticks are the major ones and carry the date on a second line, which is how a
        // change of day shows on an hourly axis.
        const bool midnight = cursor.hour() == 0 && cursor.minute() == 0;
        QString label;
        if (midnight)
            label = QStringLiteral("00\n") + formatTickDayMonth(cursor);
        else if (includeMinutes)
            label = QString::number(cursor.hour()) + QLatin1Char(':') + twoDigitNumber(cursor.minute());
        else
            label = twoDigitNumber(cursor.hour());
        ticks.append({cursor, label, midnight});
    }
    return ticks;
}

} // namespace

QRectF AnalyticsPlotPainter::plotRect(QSizeF size)
{
    // There is no inset on the right, so the plot reaches the widget's edge. For a very small size
    // the result has no positive width or height, which beginPart turns away.
    return {insetLeft, insetTop, size.width() - insetLeft, size.height() - insetTop - insetBottom};
}

// Rounds x up to 1, 2, 5 or 10 times a power of ten. For 0.37 the power m is 0.1 and r is 3.7, so
// the step is 0.5. Zero, negative and non-finite input gives 1, so callers can divide by the
// result.
double AnalyticsPlotPainter::niceStep(double x)
{
    if (!std::isfinite(x) || x <= 0)
        return 1;
    const double m = std::pow(10.0, std::floor(std::log10(x)));
    const double r = x / m;
    if (r <= 1)
        return m;
    if (r <= 2)
        return 2 * m;
    if (r <= 5)
        return 5 * m;
    return 10 * m;
}

QList<double> AnalyticsPlotPainter::buildYTicks(double minY, double maxY)
{
    // When the values reach above 50, a range that dips below zero still gets its ticks from 0 up.
    const bool zeroFloor = maxY > 50 && minY < 0;
    const double lower = zeroFloor ? 0 : minY;
    // Keeps a flat series, where both ends are equal, from giving an empty range.
    const double upper = std::max(maxY, lower + 0.000001);
    double step = niceStep((upper - lower) / 12);
    if (!(step > 0))
        step = 1;
    QList<double> ticks;
    // Ends at the first multiple of the step at or above upper; the extra thousandth of a step
    // absorbs rounding. For 0 to 97 the step is niceStep(8.08) = 10 and the last tick is 100,
    // which _yFor pins to the top edge.
    const double last = std::ceil(upper / step) * step + step * 0.001;
    double first = zeroFloor ? 0 : std::ceil(lower / step) * step;
    // Each tick is computed from its index, so rounding errors do not add up, and the cap of 1000
    // bounds the loop whatever the range.
    for (int i = 0; first + i * step <= last && i < 1000; ++i) {
        double tick = first + i * step;
        // Turns the rounding residue of a tick at zero into an exact 0.
        if (std::abs(tick) < 0.000000001)
            tick = 0;
        ticks.append(tick);
    }
    if (ticks.isEmpty())
        ticks = {lower, upper};
    return ticks;
}

QString AnalyticsPlotPainter::formatYTick(double value)
{
    return NumberText::withoutTrailingZeros(QString::number(value, 'f', 3));
}

QString AnalyticsPlotPainter::monthLabel(int month)
{
    static const char *keys[] = {"jan_m", "feb_m", "mar_m", "apr_m", "may_m", "jun_m",
                                 "jul_m", "aug_m", "sep_m", "oct_m", "nov_m", "dec_m"};
    // Months count from 1, and anything outside 1 to 12 gives an empty label rather than reading
    // past the table.
    if (month < 1 || month > 12)
        return {};
    return translate(QString::fromLatin1(keys[month - 1])).toLower();
}

// Picks the spacing from the length of the window: half hours up to 12 h, hours up to 24 h, four
// hours up to 7 days, days up to 30, weeks up to 122, then months. Ticks lie within start and end,
// both included. shouldSkipXAxisTick splits at the same lengths up to 30 days, so those limits
// should change together.
QList<XAxisTick> AnalyticsPlotPainter::buildXAxisTicks(const DateTime &start, const DateTime &end)
{
    const qint64 span = end.microsecondsSince(start);
    if (span <= 12 * hourUs)
        return ticksByFixedStep(start, end, 30, true);
    if (span <= 24 * hourUs)
        return ticksByFixedStep(start, end, 60, false);
    if (span <= 7 * dayUs)
        return ticksByFixedStep(start, end, 240, false);

    QList<XAxisTick> ticks;
    if (span <= 30 * dayUs) {
        // A window that starts during a day gets its first tick at the next day's start; one that
        // starts exactly there keeps that tick.
        DateTime t = start.startOfDay();
        if (t < start)
            t = t.addDays(1);
        for (; t <= end; t = t.addDays(1))
            ticks.append({t, formatTickDayMonth(t), true});
        return ticks;
    }
    if (span <= 122 * dayUs) {
        // Goes back to the day whose weekday() is 1. From a start with weekday() 4 that is three
        // days back, before the window, so the first tick falls a week after it.
        DateTime t = start.startOfDay().addDays(-(start.weekday() - 1));
        if (t < start)
            t = t.addDays(7);
        for (; t <= end; t = t.addDays(7))
            ticks.append({t, QString::number(t.day()) + QLatin1Char(' ') + monthLabel(t.month()), true});
        return ticks;
    }
    // Months differ in length, so each tick is rebuilt from the calendar as the first of the month
    // instead of adding a fixed step.
    DateTime t = tickDateAt(start, start.year(), start.month(), 1);
    while (t < start)
        t = tickDateAt(start, t.year(), t.month() + 1, 1);
    for (; t <= end; t = tickDateAt(start, t.year(), t.month() + 1, 1))
        ticks.append({t, monthLabel(t.month()), true});
    return ticks;
}

// Drops ticks close to noMoreDataBefore on either side, distance included. In a 20 hour window the
// threshold is one hour: with the boundary at 06:40 the ticks at 06:00 and 07:00 go, and 08:00, 80
// minutes away, stays. The grid and the labels both ask this, so a line and its label disappear
// together.
bool AnalyticsPlotPainter::shouldSkipXAxisTick(const DateTime &tick, const DateTime &noMoreDataBefore, qint64 span)
{
    qint64 threshold = 72 * hourUs;
    if (span <= 12 * hourUs)
        threshold = 30 * DateTime::microsecondsPerMinute;
    else if (span <= 24 * hourUs)
        threshold = hourUs;
    else if (span <= 7 * dayUs)
        threshold = 2 * hourUs;
    else if (span <= 30 * dayUs)
        threshold = 24 * hourUs;
    return std::abs(tick.microsecondsSince(noMoreDataBefore)) <= threshold;
}

// Both ends of a limit count as inside it. Where limits overlap or touch, the one earlier in the
// list wins; a time in a gap between limits has none.
std::optional<MeasurementIndicatorLimit> AnalyticsPlotPainter::limitForTime(
    const QList<MeasurementIndicatorLimit> &limits, const DateTime &time)
{
    for (const MeasurementIndicatorLimit &limit : limits) {
        if (limit.start <= time && time <= limit.end)
            return limit;
    }
    return std::nullopt;
}

// Maps a time to x and pins times outside the window to the plot's left or right edge. With a 10
// hour window and a width of 600, a time 2.5 hours in lands 150 px right of insetLeft. The span is
// at least 1 ms, so a window of no length does not divide by zero.
double AnalyticsPlotPainter::_xFor(const DateTime &t, double width) const
{
    const double spanMs = std::max<qint64>(1, end.millisecondsSinceEpoch() - start.millisecondsSinceEpoch());
    const double ms = double(t.millisecondsSinceEpoch() - start.millisecondsSinceEpoch());
    return insetLeft + width * std::clamp(ms / spanMs, 0.0, 1.0);
}

// Like _xFor without the pinning, so points beyond the window keep their true distance;
// _drawSeries uses it for points drawn ahead of the window.
double AnalyticsPlotPainter::_xUnclamped(const DateTime &t, double width) const
{
    const double spanMs = std::max<qint64>(1, end.millisecondsSinceEpoch() - start.millisecondsSinceEpoch());
    return insetLeft + width * double(t.millisecondsSinceEpoch() - start.millisecondsSinceEpoch()) / spanMs;
}

// The y axis grows downwards, so minY is at the bottom: with a range of 0 to 100 and a height of
// 200, the value 25 lies 150 px below insetTop. Values outside the range are pinned to the top or
// bottom edge.
double AnalyticsPlotPainter::_yFor(double v, double height) const
{
    return insetTop + height - height * std::clamp((v - minY) / std::max(maxY - minY, 0.000001), 0.0, 1.0);
}

// The inverse of _xUnclamped: an x outside the plot gives a time outside the window, which
// _pointRange needs for strips that reach past an edge. The factor 1000 turns milliseconds into
// microseconds.
DateTime AnalyticsPlotPainter::_timeAtX(double x, double width) const
{
    const double spanMs = double(std::max<qint64>(1, end.millisecondsSinceEpoch() - start.millisecondsSinceEpoch()));
    return start.addMicroseconds(std::llround((x - insetLeft) / std::max(width, 1.0) * spanMs * 1000));
}

namespace {

// The level of detail of `points` (all of them unless `thin`), among first…last; with
// `clamped` the points outside the window share its first or last column.
QList<int> levelOfDetailOf(const QList<AnalyticsChartPoint> &points, bool thin, bool clamped, const DateTime &start,
                           const DateTime &end, double plotWidth, const std::function<bool(int)> &isRed, int first,
                           int last)
{
    // A negative last means up to the end of the list; n is one past the last index used.
    const int n = last < 0 ? int(points.size()) : last + 1;
    QList<int> kept;
    if (!thin) {
        kept.reserve(std::max(0, n - first));
        for (int i = first; i < n; ++i)
            kept.append(i);
        return kept;
    }
    const double spanMs = std::max<qint64>(1, end.millisecondsSinceEpoch() - start.millisecondsSinceEpoch());
    const qint64 startMs = start.millisecondsSinceEpoch();
    // Columns are counted from the window's start, not from first, so a point falls in the same
    // column whichever part of the series is being drawn.
    const auto columnOf = [&](int i) {
        const double f = double(points[i].time.millisecondsSinceEpoch() - startMs) / spanMs;
        return qint64(std::floor((clamped ? std::clamp(f, 0.0, 1.0) : f) * plotWidth));
    };
    kept.reserve(std::min(n - first, int(plotWidth) * 4 + 16));
    QList<int> picks;
    int i = first;
    while (i < n) {
        const qint64 column = columnOf(i);
        const int columnFirst = i;
        int minI = i, maxI = i, columnLast = i;
        picks.clear();
        // Gathers the run of neighbouring points in one column, which works because the points are
        // in time order. The first pass always matches, so the outer loop moves on every time.
        for (; i < n && columnOf(i) == column; ++i) {
            columnLast = i;
            // Strict comparisons keep the earliest of several equal extremes.
            if (points[i].value < points[minI].value)
                minI = i;
            if (points[i].value > points[maxI].value)
                maxI = i;
            // A point whose colour differs from the one before starts a segment of its own.
            if (i > first && isRed(i) != isRed(i - 1)) {
                picks.append(i - 1);
                picks.append(i);
            }
        }
        // First and last keep the joins to the neighbouring columns in place, and the minimum and
        // maximum keep the peaks. A column of points 10 to 19 with its minimum at 14 and maximum
        // at 12 is reduced to 10, 12, 14 and 19.
        picks.append({columnFirst, minI, maxI, columnLast});
        std::sort(picks.begin(), picks.end());
        // The picks may repeat, as in a column of a single point, or reach back to the previous
        // column's last point. Taking only indexes above the last one kept leaves the result
        // strictly ascending.
        for (int index : picks) {
            if (kept.isEmpty() || kept.last() < index)
                kept.append(index);
        }
    }
    return kept;
}

// Whether a line is thinned: decided on the whole series in the window, so that a strip keeps
// the points the whole picture keeps.
bool thinned(const AnalyticsChartSeries &s, double plotWidth)
{
    // Thinning starts above two points per pixel: at a width of 600, 1200 points are all kept and
    // 1201 are thinned.
    return plotWidth > 0 && s.points.size() > 2 * plotWidth;
}

} // namespace

QList<int> AnalyticsPlotPainter::levelOfDetailIndexes(const AnalyticsChartSeries &s, const DateTime &start,
                                                     const DateTime &end, double plotWidth,
                                                     const std::function<bool(int)> &isRed, int first, int last)
{
    return levelOfDetailOf(s.points, thinned(s, plotWidth), true, start, end, plotWidth, isRed, first, last);
}

// Returns the first and last index to draw, both included; an empty series gives {0, -1}, which
// _drawSeries takes as nothing to draw.
std::pair<int, int> AnalyticsPlotPainter::_pointRange(const AnalyticsChartSeries &s, QSizeF size,
                                                      const std::optional<std::pair<double, double>> &columns) const
{
    const QList<AnalyticsChartPoint> &points = drawCachedPoints && !s.cachedPoints.isEmpty() ? s.cachedPoints : s.points;
    const int n = int(points.size());
    if (!columns)
        return {0, n - 1};
    // A manual dot reaches 4 px beside its point, a line's stroke 1 px.
    constexpr double reach = 5;
    const double w = plotRect(size).width();
    // The strip is widened by the reach, so a point just outside it whose dot or stroke extends
    // into it is still found.
    const DateTime from = _timeAtX(columns->first - reach, w);
    const DateTime to = _timeAtX(columns->second + reach, w);
    const auto byTime = [](const AnalyticsChartPoint &p, const DateTime &t) { return p.time < t; };
    // Points outside the window land on the plot's edge: a strip at an edge takes them all.
    const bool clamped = !drawCachedPoints;
    const int begin = clamped && columns->first <= insetLeft
        ? 0
        : int(std::lower_bound(points.cbegin(), points.cend(), from, byTime) - points.cbegin());
    const int past = clamped && columns->second >= insetLeft + w
        ? n
        : int(std::upper_bound(points.cbegin(), points.cend(), to,
                               [](const DateTime &t, const AnalyticsChartPoint &p) { return t < p.time; })
              - points.cbegin());
    // Takes one more point on each side, so that a segment crossing the strip's edge is drawn. If
    // points 40 to 60 fall in the strip, begin is 40 and past is 61, and the range is 39 to 61.
    return {std::max(0, begin - 1), std::min(n - 1, past)};
}

void AnalyticsPlotPainter::_drawSeries(QPainter &painter, const AnalyticsChartSeries &s, QSizeF size,
                                       const std::optional<std::pair<double, double>> &columns) const
{
    // This has to be the same choice as in _pointRange, since the indexes returned there are used
    // on this list.
    const QList<AnalyticsChartPoint> &points = drawCachedPoints && !s.cachedPoints.isEmpty() ? s.cachedPoints : s.points;
    if (points.isEmpty())
        return;
    const auto [first, last] = _pointRange(s, size, columns);
    if (first > last)
        return;
    const QRectF plot = plotRect(size);
    const bool selected = selectedSeriesKey && s.key == *selectedSeriesKey;
    const bool dim = selectedSeriesKey && !selected;
    const QColor color = dimmedColor(s.color, dim);
    const QColor red = dimmedColor(plotRedColor, dim);
    // Limits are checked for the selected series alone. A point is red when its value is strictly
    // outside the limit that covers its time; a value on the bound, or a time without a limit,
    // keeps the series colour.
    const auto isRed = [&](int i) {
        if (!selected)
            return false;
        const auto limit = limitForTime(limits, points[i].time);
        return limit && (points[i].value < limit->min || points[i].value > limit->max);
    };
    const auto pointAt = [&](int i) {
        const double x =
            drawCachedPoints ? _xUnclamped(points[i].time, plot.width()) : _xFor(points[i].time, plot.width());
        return QPointF(x, _yFor(points[i].value, plot.height()));
    };
    // Drawn ahead of the window, the points beyond a strip may lie far off: lines are cut a
    // little outside the strip (and dashes and dots beyond it left out), which the strip's clip
    // would hide anyway.
    constexpr double outside = 8;
    // Infinite bounds switch the cutting off when the whole width is painted or the points are
    // already pinned to the plot.
    const double cutLeft = drawCachedPoints && columns ? columns->first - outside : -qInf();
    const double cutRight = drawCachedPoints && columns ? columns->second + outside : qInf();

    if (s.sourceType == SourceType::manual) {
        painter.setPen(Qt::NoPen);
        QSet<qint64> drawn;
        for (int i = first; i <= last; ++i) {
            const QPointF p = pointAt(i);
            if (p.x() < cutLeft || p.x() > cutRight)
                continue;
            const bool r = isRed(i);
            if (levelOfDetail) {
                // Dots that round to the same pixel are drawn once. The key holds x in the upper
                // half, y above the lowest bit and the colour in the lowest bit, so a red dot is
                // still drawn where a plain one already sits.
                const qint64 cell = (qint64(std::lround(p.x())) << 32) ^ (qint64(std::lround(p.y())) << 1) ^ (r ? 1 : 0);
                if (drawn.contains(cell))
                    continue;
                drawn.insert(cell);
            }
            painter.setBrush(r ? red : color);
            painter.drawEllipse(p, 4, 4);
        }
        painter.setBrush(Qt::NoBrush);
        return;
    }
    if (last - first < 1)
        return;

    QPen pen(color, selected ? 2.0 : 1.5);
    pen.setCapStyle(Qt::FlatCap);
    // A round join costs the raster engine an arc at every point, most of a repaint; a miter
    // looks the same on these gentle turns and falls back to a bevel at sharp ones, so the
    // peaks of a dense line do not grow spikes.
    pen.setJoinStyle(Qt::SvgMiterJoin);

    if (s.isComparison) {
        // Dashes of 8 px every 14 px, restarting at every point.
        for (int i = first + 1; i <= last; ++i) {
            // A segment takes the colour of the point it ends at; the solid line below follows the
            // same rule.
            pen.setColor(isRed(i) ? red : color);
            painter.setPen(pen);
            const QPointF a = pointAt(i - 1);
            const QPointF b = pointAt(i);
            const QLineF line(a, b);
            const double length = line.length();
            if (length <= 0 || b.x() < cutLeft || a.x() > cutRight)
                continue;
            // Along the line from a, where it enters and leaves the columns kept.
            double enter = 0, leave = length;
            // The cuts are converted from x to a distance along the segment. A vertical segment
            // keeps the full length, as there is no x difference to divide by.
            if (b.x() > a.x()) {
                enter = std::max(0.0, (cutLeft - a.x()) / (b.x() - a.x()) * length);
                leave = std::min(length, (cutRight - a.x()) / (b.x() - a.x()) * length);
            }
            // Starts on a multiple of 14 from a, so the dashes in a strip line up with those
            // around it. Going back 8 px includes a dash already under way: for an entry at 100
            // the loop starts at 84, and the dash from 98 to 106 is drawn whole.
            for (double from = std::floor(std::max(0.0, enter - 8) / 14) * 14; from < length && from <= leave;
                 from += 14) {
                const double to = std::min(length, from + 8);
                painter.drawLine(line.pointAt(from / length), line.pointAt(to / length));
            }
        }
        return;
    }

    const QList<int> indexes = levelOfDetailOf(points, thinned(s, plot.width()) && levelOfDetail, !drawCachedPoints,
                                               start, end, levelOfDetail ? plot.width() : 0, isRed, first, last);
    // A point far outside the columns, as the segment's end where it crosses the cut.
    const auto cut = [&](QPointF far, QPointF near) {
        // Moves far along the segment to the cut. With near at (100, 50), far at (500, 250) and
        // the cut at x 200, the result is (200, 100). A point within the cuts, or straight above
        // or below near, comes back unchanged.
        const double x = far.x() < cutLeft ? cutLeft : far.x() > cutRight ? cutRight : far.x();
        if (x == far.x() || far.x() == near.x())
            return far;
        return QPointF(x, near.y() + (far.y() - near.y()) * (x - near.x()) / (far.x() - near.x()));
    };
    // Consecutive segments of one colour go out as one polyline, in runs (see drawPolylineInRuns).
    QList<QPointF> run;
    bool runRed = false;
    const auto flush = [&] {
        // A run of fewer than two points has no segment, which also makes the first flush, on an
        // empty run, do nothing.
        if (run.size() >= 2) {
            pen.setColor(runRed ? red : color);
            painter.setPen(pen);
            KitPainting::drawPolylineInRuns(painter, run.constData(), run.size());
        }
    };
    for (qsizetype k = 1; k < indexes.size(); ++k) {
        const bool r = isRed(indexes[k]);
        // On a change of colour the new run begins at the previous point again, so the line has no
        // gap. For points plain, plain, red, red the runs are 0 to 1 in the series colour and 1 to
        // 3 in red.
        if (run.isEmpty() || r != runRed) {
            flush();
            QPointF from = pointAt(indexes[k - 1]);
            // Only the outermost points can lie far outside a strip, because _pointRange adds one
            // on each side. Both cuts are measured against the uncut neighbour, so a line of just
            // two points keeps its slope.
            if (k == 1)
                from = cut(from, pointAt(indexes[k]));
            run = {from};
            runRed = r;
        }
        QPointF to = pointAt(indexes[k]);
        if (k + 1 == indexes.size())
            to = cut(to, pointAt(indexes[k - 1]));
        run.append(to);
    }
    flush();
}

// The order is the stacking order: the cursor lies over the labels and the series.
void AnalyticsPlotPainter::paint(QPainter &painter, QSizeF size) const
{
    paintSeriesLayer(painter, size);
    paintLabels(painter, size);
    paintCursor(painter, size);
}

void AnalyticsPlotPainter::paintSeriesLayer(QPainter &painter, QSizeF size,
                                            std::optional<std::pair<double, double>> columns) const
{
    const QRectF plot = plotRect(size);
    if (!beginPart(painter, plot))
        return;
    const double w = plot.width();
    const double h = plot.height();
    // The strip spans the full height; without columns it is the whole area, so the grid test
    // below needs no separate case.
    const QRectF strip = columns ? QRectF(columns->first, 0, columns->second - columns->first, size.height())
                                 : QRectF(QPointF(0, 0), size);
    if (columns)
        painter.setClipRect(strip);

    const QPen gridPen(plotGridColor, 1);
    painter.setPen(gridPen);
    for (double tick : buildYTicks(minY, maxY)) {
        const double y = _yFor(tick, h);
        painter.drawLine(QPointF(insetLeft, y), QPointF(insetLeft + w, y));
    }
    const qint64 span = end.microsecondsSince(start);
    for (const XAxisTick &tick : buildXAxisTicks(start, end)) {
        if (noMoreDataBefore && shouldSkipXAxisTick(tick.time, *noMoreDataBefore, span))
            continue;
        const double x = _xFor(tick.time, w);
        // The margin of 1 px keeps a grid line whose stroke reaches into the strip from outside.
        if (x < strip.left() - 1 || x > strip.right() + 1)
            continue;
        painter.drawLine(QPointF(x, insetTop), QPointF(x, insetTop + h));
    }

    // A strip that lies wholly in the left inset has no plot to fill, and the painter still has to
    // be restored before leaving.
    const QRectF inPlot = plot.intersected(strip);
    if (inPlot.isEmpty()) {
        painter.restore();
        return;
    }
    // Replaces the strip's clip with the part inside the plot, so that dots and strokes at the
    // edge do not spill into the label area.
    painter.setClipRect(inPlot);

    // Limit zones.
    painter.setPen(Qt::NoPen);
    for (const MeasurementIndicatorLimit &limit : limits) {
        const QPointF a(_xFor(limit.start, w), _yFor(limit.min, h));
        const QPointF b(_xFor(limit.end, w), _yFor(limit.max, h));
        // The minimum lies below the maximum on screen, so the rectangle from a to b has a
        // negative height until it is normalized.
        painter.fillRect(QRectF(a, b).normalized(), plotZoneColor);
    }

    // Later series are drawn over earlier ones, and all of them over the zones.
    for (const AnalyticsChartSeries &s : series)
        _drawSeries(painter, s, size, columns);
    painter.restore();
}

// Texts are looked up by tick value alone, so one object must be used with one font throughout.
// The cache is emptied as a whole once it holds more than 512 entries; use the returned reference
// before the next call, which may clear or rehash the table.
const QString &AnalyticsPlotLabelMeasures::valueText(double tick, const QFontMetricsF &metrics)
{
    if (_values.size() > 512)
        _values.clear();
    auto found = _values.find(tick);
    if (found == _values.end())
        found = _values.insert(tick, metrics.elidedText(AnalyticsPlotPainter::formatYTick(tick), Qt::ElideRight, 50));
    return *found;
}

const AnalyticsPlotLabelMeasures::TimeLabel &AnalyticsPlotLabelMeasures::timeLabel(const XAxisTick &tick,
                                                                                  const QFontMetricsF &metrics)
{
    // Major and minor labels are cached apart, because the same text has another width in the
    // heavier font.
    QHash<QString, TimeLabel> &labels = _times[tick.isMajor ? 1 : 0];
    if (labels.size() > 512)
        labels.clear();
    auto found = labels.find(tick.label);
    if (found == labels.end()) {
        const QStringList lines = tick.label.split(QLatin1Char('\n')).mid(0, 2);
        TimeLabel label;
        // The label is as wide as its widest line, capped at 80 px; "00" over a date takes the
        // width of the date.
        for (const QString &line : lines)
            label.width = std::max(label.width, std::min(80.0, metrics.horizontalAdvance(line)));
        label.text = lines.join(QLatin1Char('\n'));
        label.lines = int(lines.size());
        found = labels.insert(tick.label, label);
    }
    return *found;
}

// Given measures that outlive the call, the texts and widths are reused on the next repaint; with
// null they are worked out for this call and dropped.
void AnalyticsPlotPainter::paintLabels(QPainter &painter, QSizeF size, AnalyticsPlotLabelMeasures *measures) const
{
    const QRectF plot = plotRect(size);
    if (!beginPart(painter, plot))
        return;
    AnalyticsPlotLabelMeasures once;
    AnalyticsPlotLabelMeasures &measured = measures ? *measures : once;
    const double w = plot.width();
    const double h = plot.height();
    const TextStyle labelStyle = KitText::style(Qt::black, 10, 300);
    const TextStyle majorStyle = KitText::style(Qt::black, 10, 500);
    const QFont labelFont = labelStyle.font();
    const QFont majorFont = majorStyle.font();

    const QFontMetricsF labelMetrics = KitText::metrics(labelStyle);
    const QFontMetricsF majorMetrics = KitText::metrics(majorStyle);
    painter.setFont(labelFont);
    painter.setPen(Qt::black);
    for (double tick : buildYTicks(minY, maxY)) {
        const double y = _yFor(tick, h);
        painter.drawText(QRectF(0, y - 8, 50, labelMetrics.height()), Qt::AlignLeft | Qt::AlignTop,
                         measured.valueText(tick, labelMetrics));
    }

    const qint64 span = end.microsecondsSince(start);
    // On a narrow plot the labels of a dense family would run into each other: a label that
    // would touch the one before it is left out (its grid line stays).
    double lastLabelRight = -1e9;
    // Matches the label font set above. The font is then switched only when a tick differs from
    // the one before, so the two have to stay in step.
    bool majorSet = false;
    for (const XAxisTick &tick : buildXAxisTicks(start, end)) {
        if (noMoreDataBefore && shouldSkipXAxisTick(tick.time, *noMoreDataBefore, span))
            continue;
        const double x = _xFor(tick.time, w);
        const QFontMetricsF &metrics = tick.isMajor ? majorMetrics : labelMetrics;
        const AnalyticsPlotLabelMeasures::TimeLabel &label = measured.timeLabel(tick, metrics);
        const double textWidth = label.width;
        // Centres the label on its tick but keeps it between the plot's left edge and the widget's
        // right one: in a width of 600, a 40 px label for a tick at 595 moves from 575 to 560. The
        // inner max keeps the upper bound from falling below the lower, which std::clamp requires.
        const double left = std::clamp(x - textWidth / 2, insetLeft, std::max(insetLeft, size.width() - textWidth));
        if (left < lastLabelRight + 4)
            continue;
        lastLabelRight = left + textWidth;
        if (tick.isMajor != majorSet) {
            painter.setFont(tick.isMajor ? majorFont : labelFont);
            majorSet = tick.isMajor;
        }
        painter.drawText(QRectF(left, size.height() - 24, textWidth + 1, metrics.height() * label.lines),
                         Qt::AlignHCenter | Qt::AlignTop, label.text);
    }
    painter.restore();
}

void AnalyticsPlotPainter::paintCursor(QPainter &painter, QSizeF size) const
{
    const QRectF plot = plotRect(size);
    // The check for something to draw comes first, because beginPart saves the painter and this
    // return does not restore it.
    if (!(activeTime || (selectedSeriesKey && activeLimit)) || !beginPart(painter, plot))
        return;
    const double w = plot.width();
    const double h = plot.height();
    painter.setClipRect(plot);
    if (selectedSeriesKey && activeLimit) {
        painter.setPen(QPen(plotGridColor, 1));
        for (double v : {activeLimit->min, activeLimit->max}) {
            const double y = _yFor(v, h);
            painter.drawLine(QPointF(insetLeft, y), QPointF(insetLeft + w, y));
        }
    }
    if (activeTime) {
        painter.setPen(QPen(Qt::black, 1));
        const double x = _xFor(*activeTime, w);
        painter.drawLine(QPointF(x, insetTop), QPointF(x, insetTop + h));
        if (cursorY) {
            // cursorY is already a position in pixels, not a value, so it is only held inside the
            // plot. The horizontal line is drawn only along with the vertical one.
            const double y = std::clamp(*cursorY, insetTop, insetTop + h);
            painter.drawLine(QPointF(insetLeft, y), QPointF(insetLeft + w, y));
        }
    }
    painter.restore();
}

bool AnalyticsPlotPainter::sameLimits(const QList<MeasurementIndicatorLimit> &a, const QList<MeasurementIndicatorLimit> &b)
{
    // Lists that share their data are equal without a look at the items. Otherwise they are
    // compared in order, and lists of different length are unequal.
    return a.isSharedWith(b) || std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), identicalLimit);
}

// Series and limits are compared by shared storage, not by content, which is cheap but makes an
// equal list built anew count as a change. Callers that want to avoid the repaint have to keep
// passing the same list.
bool AnalyticsPlotPainter::shouldRepaintSeriesLayer(const AnalyticsPlotPainter &old) const
{
    return !series.isSharedWith(old.series) || !limits.isSharedWith(old.limits) || minY != old.minY
        || maxY != old.maxY || start != old.start || end != old.end || selectedRange != old.selectedRange
        || selectedSeriesKey != old.selectedSeriesKey || noMoreDataBefore != old.noMoreDataBefore
        || levelOfDetail != old.levelOfDetail;
}

// Adds the time, height and limit lines that paintCursor draws, so a mere cursor move is true here
// and false for the series layer.
bool AnalyticsPlotPainter::shouldRepaint(const AnalyticsPlotPainter &old) const
{
    return shouldRepaintSeriesLayer(old) || activeTime != old.activeTime || cursorY != old.cursorY
        || !sameOptionalLimit(activeLimit, old.activeLimit);
}
