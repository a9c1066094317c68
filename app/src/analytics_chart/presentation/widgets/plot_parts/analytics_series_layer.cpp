/*
 * Keeps the series picture in one of two states: an exact image of the window, or, during a pan, a
 * wider buffer of which the view shows a part. update() chooses: it repaints whole, or it keeps
 * the columns whose data is unchanged, paints the missing ones and returns the frame shown. The
 * buffer's column range from validFrom to validTo is one unbroken run, and the steps that narrow,
 * move or extend it rely on that. draw() only reads what the last update left.
 */
#include "analytics_chart/presentation/widgets/plot_parts/analytics_series_layer.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// How far beside its point a point's drawing reaches (a manual dot's radius and the stroke),
// plus the pixel column whose level of detail it shares.
constexpr double pointReach = 6;
// Logical pixels: the picture of a pan reaches this far beyond the view on either side, and
// columns coming into view are painted this many at a time.
constexpr double aheadMargin = 192;
// Must stay within aheadMargin: right after a recentre the view has just the margin beside it, and
// a strip has to fit there.
constexpr double aheadStrip = 48;
// A strip is drawn in the middle of a frame at least this far from the frame's edges, where
// every point it needs keeps its level of detail.
constexpr double stripGuard = 16;

using Points = QList<AnalyticsChartPoint>;

// The points from `from` to `to`, both ends included, found by binary search, so the list must be
// sorted by time. A `to` before `from` gives an empty range.
std::pair<Points::const_iterator, Points::const_iterator> pointsWithin(const Points &points, const DateTime &from,
                                                                       const DateTime &to)
{
    const auto first = std::lower_bound(points.cbegin(), points.cend(), from,
                                        [](const AnalyticsChartPoint &p, const DateTime &t) { return p.time < t; });
    const auto past = std::upper_bound(first, points.cend(), to,
                                       [](const DateTime &t, const AnalyticsChartPoint &p) { return t < p.time; });
    return {first, past};
}

bool samePoint(const AnalyticsChartPoint &p, const AnalyticsChartPoint &q)
{
    return p.time == q.time && p.value == q.value;
}

// The list a strip is painted from. Comparing any other list would keep columns that the next
// strip does not continue.
const Points &drawnPoints(const AnalyticsChartSeries &s)
{
    return s.cachedPoints.isEmpty() ? s.points : s.cachedPoints;
}

// At least 1, because callers divide by it and a window may start and end in the same millisecond.
qint64 spanMsOf(const AnalyticsPlotPainter &painter)
{
    return std::max<qint64>(1, painter.end.millisecondsSinceEpoch() - painter.start.millisecondsSinceEpoch());
}

} // namespace

// Leaves out the window's start, which a pan changes, and the points, which _keepColumnsOf
// compares column by column. The axis bounds must be exactly equal, since any change of scale
// moves every line vertically.
bool AnalyticsSeriesLayer::isPanOf(const AnalyticsPlotPainter &next, const AnalyticsPlotPainter &shown)
{
    if (next.end.microsecondsSince(next.start) != shown.end.microsecondsSince(shown.start) || next.minY != shown.minY
        || next.maxY != shown.maxY || next.selectedRange != shown.selectedRange
        || next.selectedSeriesKey != shown.selectedSeriesKey || next.noMoreDataBefore != shown.noMoreDataBefore
        || next.levelOfDetail != shown.levelOfDetail || !AnalyticsPlotPainter::sameLimits(next.limits, shown.limits)
        || next.series.size() != shown.series.size())
        return false;
    for (qsizetype i = 0; i < next.series.size(); ++i) {
        const AnalyticsChartSeries &a = next.series.at(i);
        const AnalyticsChartSeries &b = shown.series.at(i);
        if (a.key != b.key || a.color != b.color || a.isComparison != b.isComparison || a.sourceType != b.sourceType)
            return false;
    }
    return true;
}

// Turns whole device columns from the anchor into time. With a 24 h window on a plot 960 px wide
// at ratio 2, one column is 0.5 / 960 of the span, or 45 s. Needs a pan under way and a plot width
// above zero.
DateTime AnalyticsSeriesLayer::_frameStart(qint64 offset, double plotWidth) const
{
    const AnalyticsPlotPainter &anchor = _ahead->anchor;
    const qint64 spanUs = anchor.end.microsecondsSince(anchor.start);
    return anchor.start.addMicroseconds(
        std::llround(double(offset) / _devicePixelRatio / plotWidth * double(spanUs)));
}

AnalyticsPlotPainter AnalyticsSeriesLayer::update(AnalyticsPlotPainter painter, QSize size, qreal devicePixelRatio,
                                                  bool panning)
{
    const QSize pixels = (QSizeF(size) * devicePixelRatio).toSize();
    const bool sameFrame = _shown && _pixels == pixels && _devicePixelRatio == devicePixelRatio;
    // The end of a pan paints the exact picture even where the frame shown is the window.
    if (sameFrame && !painter.shouldRepaintSeriesLayer(*_shown) && (panning || !_ahead))
        return painter;
    const double plotWidth = AnalyticsPlotPainter::plotRect(QSizeF(size)).width();
    // Moving a picture needs an earlier one of the same size and ratio and at least one plot
    // column. During a pan the comparison is with the anchor, whose series follow the data at each
    // update.
    if (!sameFrame || !panning || plotWidth <= 0 || pixels.width() <= std::lround(AnalyticsPlotPainter::insetLeft * devicePixelRatio)
        || !isPanOf(painter, _ahead ? _ahead->anchor : *_shown)) {
        _paintWhole(painter, size, devicePixelRatio);
        return painter;
    }
    if (!_ahead)
        _beginAhead();
    // A refusal may leave the valid range already narrowed; that does no harm, because _paintWhole
    // drops the whole buffer.
    if (!_keepColumnsOf(painter, plotWidth)) {
        _paintWhole(painter, size, devicePixelRatio);
        return painter;
    }

    // The frame: the window moved to whole device pixels from the anchor's.
    Ahead &a = *_ahead;
    // A window 30 min later in a 24 h span on a 960 px plot gives a shift of 20 px, or 30 columns
    // at ratio 1.5. The clamp below keeps a very distant window within what llround can return.
    const double shift = plotWidth
        * double(painter.start.millisecondsSinceEpoch() - a.anchor.start.millisecondsSinceEpoch())
        / double(spanMsOf(a.anchor));
    a.offset = std::llround(std::clamp(shift * devicePixelRatio, -1e12, 1e12));

    // What the view needs, with a strip ahead on a side that is not drawn yet.
    const qint64 strip = std::lround(aheadStrip * devicePixelRatio);
    // Reads the offset and the valid range anew at each call, so it can be asked again after a
    // recentre. At ratio 1 with 960 columns and validTo 1146, offset 30 needs columns 222 to 1182;
    // 1182 is past 1146, so painting goes on to 1230. Later moves up to offset 78 then paint
    // nothing on that side.
    const auto needed = [&] {
        const qint64 from = a.margin + a.offset;
        const qint64 to = from + a.plotColumns;
        return std::pair(from < a.validFrom ? from - strip : from, to > a.validTo ? to + strip : to);
    };
    if (const auto [from, to] = needed(); from < 0 || to > a.image.width())
        _recentre(plotWidth);
    const auto [from, to] = needed();
    const qint64 width = a.image.width();
    // With no valid column in the needed range, extending would leave a gap inside the run, so the
    // range is painted afresh and replaces the old one.
    if (a.validTo <= a.validFrom || to <= a.validFrom || from >= a.validTo) {
        _paintColumns(painter, size, plotWidth, std::max<qint64>(0, from), std::min(width, to));
        a.validFrom = std::max<qint64>(0, from);
        a.validTo = std::min(width, to);
    } else {
        if (from < a.validFrom) {
            _paintColumns(painter, size, plotWidth, std::max<qint64>(0, from), a.validFrom);
            a.validFrom = std::max<qint64>(0, from);
        }
        if (to > a.validTo) {
            _paintColumns(painter, size, plotWidth, a.validTo, std::min(width, to));
            a.validTo = std::min(width, to);
        }
    }

    // The caller's painter on the picture's whole-column frame. The window's length is kept, so
    // labels and cursor drawn with it line up with the series.
    AnalyticsPlotPainter framed = painter;
    framed.start = _frameStart(a.offset, plotWidth);
    framed.end = framed.start.addMicroseconds(painter.end.microsecondsSince(painter.start));
    _shown = framed;
    return framed;
}

// Needs `_shown` and the exact `_image`, which update() has made sure of. The plot's columns are
// copied as they are, so the first move of a pan repaints no whole picture.
void AnalyticsSeriesLayer::_beginAhead()
{
    const qreal dpr = _devicePixelRatio;
    Ahead a;
    a.plotLeft = int(std::lround(AnalyticsPlotPainter::insetLeft * dpr));
    a.plotColumns = _image.width() - a.plotLeft;
    a.margin = int(std::lround(aheadMargin * dpr));
    a.image = QImage(a.plotColumns + 2 * a.margin, _image.height(), QImage::Format_ARGB32_Premultiplied);
    a.image.setDevicePixelRatio(dpr);
    a.image.fill(Qt::transparent);
    // Both images have the same format of 4 bytes a pixel, so rows can be copied as raw bytes.
    const qsizetype bytes = qsizetype(a.plotColumns) * 4;
    for (int y = 0; y < _image.height(); ++y)
        std::memcpy(a.image.scanLine(y) + qsizetype(a.margin) * 4, _image.constScanLine(y) + qsizetype(a.plotLeft) * 4,
                    size_t(bytes));
    // The exact picture is cut at its window, and what lies beyond the window landed on its
    // edges: only the columns clear of both show what the points around the window draw.
    const AnalyticsPlotPainter &shown = *_shown;
    a.anchor = shown;
    // The exact picture stands for the points inside its window only, so just these are recorded.
    // The next comparison then finds how far they agree with the longer cached lists.
    for (const AnalyticsChartSeries &s : shown.series) {
        const auto [first, past] = pointsWithin(s.points, shown.start, shown.end);
        a.drawnFrom.append(Points(first, past));
    }
    const int reach = int(std::ceil(pointReach * dpr));
    a.validFrom = a.margin + reach;
    a.validTo = a.margin + a.plotColumns - reach;
    _ahead = std::move(a);
    // From here the buffer holds the picture; draw() looks at `_ahead` first, and _paintWhole
    // makes a new exact image.
    _image = QImage();
}

bool AnalyticsSeriesLayer::_keepColumnsOf(const AnalyticsPlotPainter &next, double plotWidth)
{
    Ahead &a = *_ahead;
    const double reach = std::ceil(pointReach * _devicePixelRatio);
    const double columnsPerMs = plotWidth * _devicePixelRatio / double(spanMsOf(a.anchor));
    const qint64 anchorMs = a.anchor.start.millisecondsSinceEpoch();
    // Clamped to just outside the buffer, so that a point far away in time still converts to a
    // whole number and still counts as outside.
    const auto columnOf = [&](const DateTime &t) {
        const double column = a.margin + double(t.millisecondsSinceEpoch() - anchorMs) * columnsPerMs;
        return std::clamp(column, -1.0, double(a.image.width()) + 1);
    };
    QList<Points> drawing;
    drawing.reserve(next.series.size());
    for (qsizetype i = 0; i < next.series.size(); ++i) {
        const Points &points = drawnPoints(next.series.at(i));
        drawing.append(points);
        // Matching by index is sound because isPanOf has checked that both have the same number of
        // series with the same keys in the same order.
        const Points &drawn = a.drawnFrom.at(i);
        // Lists that share their data are equal without a look at their points, the cheap case
        // when a move brings no new data.
        if (points.isSharedWith(drawn) || (points.isEmpty() && drawn.isEmpty()))
            continue;
        if (points.isEmpty() || drawn.isEmpty())
            return false;
        // Both draw the same between the first and last points they share, and beyond an end
        // they both begin or end with.
        const DateTime from = std::max(points.first().time, drawn.first().time);
        const DateTime to = std::min(points.last().time, drawn.last().time);
        if (to < from)
            return false;
        const auto [n0, n1] = pointsWithin(points, from, to);
        const auto [d0, d1] = pointsWithin(drawn, from, to);
        if (n0 == n1 || !std::equal(n0, n1, d0, d1, samePoint))
            return false;
        // Where the lists begin differently, the line into the first shared point may differ too,
        // so columns up to that point plus its reach are given up. If 10:00 to 12:00 was drawn and
        // the new list runs from 09:00 to 12:00, the left side is cut near 10:00 and the right
        // side stays.
        if (!samePoint(points.first(), drawn.first()))
            a.validFrom = std::max(a.validFrom, qint64(std::ceil(columnOf(n0->time) + reach)));
        if (!samePoint(points.last(), drawn.last()))
            a.validTo = std::min(a.validTo, qint64(std::floor(columnOf((n1 - 1)->time) - reach)));
    }
    // Only after every series has passed: the columns still valid look the same from the new
    // lists, so these become the base for the next comparison.
    a.drawnFrom = std::move(drawing);
    a.anchor.series = next.series;
    return true;
}

void AnalyticsSeriesLayer::_recentre(double plotWidth)
{
    Ahead &a = *_ahead;
    const qint64 by = a.offset;
    const qint64 width = a.image.width();
    // With `by` 150 and 1344 columns, columns 150 to 1343 move to 0 to 1193. A jump of a full
    // buffer or more leaves nothing to move, and the clamps below then make the valid range empty.
    if (std::abs(by) < width) {
        // Column j takes what column j + by showed.
        const qint64 from = std::max<qint64>(0, by);
        const qint64 to = std::min(width, width + by);
        const size_t bytes = size_t(to - from) * 4;
        for (int y = 0; y < a.image.height(); ++y) {
            uchar *row = a.image.scanLine(y);
            // Source and target overlap within the row, which memmove allows and memcpy does not.
            std::memmove(row + (from - by) * 4, row + from * 4, bytes);
        }
    }
    // The anchor moves by the same whole columns as the pixels, so each column keeps its time. The
    // end is set after the start because it is counted from it.
    a.anchor.start = _frameStart(by, plotWidth);
    a.anchor.end = a.anchor.start.addMicroseconds(_shown->end.microsecondsSince(_shown->start));
    a.validFrom = std::clamp<qint64>(a.validFrom - by, 0, width);
    a.validTo = std::clamp<qint64>(a.validTo - by, 0, width);
    a.offset = 0;
}

void AnalyticsSeriesLayer::_paintColumns(const AnalyticsPlotPainter &painter, QSize size, double plotWidth,
                                         qint64 from, qint64 to)
{
    Ahead &a = *_ahead;
    const qreal dpr = _devicePixelRatio;
    const qint64 spanUs = a.anchor.end.microsecondsSince(a.anchor.start);
    const qint64 guard = std::lround(stripGuard * dpr);
    // The widest piece that leaves the guard free on both sides of a frame; at least one column,
    // so that the loop advances even on a very narrow plot.
    const qint64 most = std::max<qint64>(1, a.plotColumns - 2 * guard);
    QPainter p(&a.image);
    for (qint64 begin = from; begin < to; begin += most) {
        const qint64 width = std::min(to - begin, most);
        // A frame that has these columns in its middle, clear of what its edges draw.
        const qint64 left = a.plotLeft + (a.plotColumns - width) / 2;
        // Places the frame so that its column `left` falls on buffer column `begin`. For columns
        // 1146 to 1230 with plotLeft 58, margin 192 and 960 columns, left is 496 and offset 516;
        // the shift of 650 below brings 496 to 1146.
        const qint64 offset = begin - a.margin - (left - a.plotLeft);
        AnalyticsPlotPainter frame = painter;
        frame.start = _frameStart(offset, plotWidth);
        frame.end = frame.start.addMicroseconds(spanUs);
        frame.drawCachedPoints = true;
        // Without the reset the shifts of successive pieces would add up.
        p.resetTransform();
        p.translate(double(a.margin + offset - a.plotLeft) / dpr, 0);
        const double x0 = double(left) / dpr;
        const double x1 = double(left + width) / dpr;
        // Source mode replaces old pixels with transparent ones; painting over them would leave
        // them in place and blend the half-transparent parts twice.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(QRectF(x0, 0, x1 - x0, size.height()), Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        frame.paintSeriesLayer(p, QSizeF(size), std::pair(x0, x1));
        ++_stripRepaints;
    }
}

void AnalyticsSeriesLayer::_paintWhole(const AnalyticsPlotPainter &painter, QSize size, qreal devicePixelRatio)
{
    _ahead.reset();
    _pixels = (QSizeF(size) * devicePixelRatio).toSize();
    _devicePixelRatio = devicePixelRatio;
    _image = QImage(_pixels, QImage::Format_ARGB32_Premultiplied);
    _image.setDevicePixelRatio(devicePixelRatio);
    // A new QImage holds uninitialised memory, so it is cleared before anything is blended onto
    // it.
    _image.fill(Qt::transparent);
    QPainter p(&_image);
    painter.paintSeriesLayer(p, QSizeF(size));
    _shown = painter;
    ++_wholeRepaints;
}

void AnalyticsSeriesLayer::draw(QPainter &painter, QSize size) const
{
    if (!_ahead) {
        painter.drawImage(QPointF(0, 0), _image);
        return;
    }
    const Ahead &a = *_ahead;
    const qreal dpr = _devicePixelRatio;
    // The target is in logical pixels and the source in the buffer's device pixels, equal in size
    // once the ratio is applied, so the picture is not scaled.
    painter.drawImage(QRectF(a.plotLeft / dpr, 0, a.plotColumns / dpr, a.image.height() / dpr), a.image,
                      QRectF(double(a.margin + a.offset), 0, a.plotColumns, a.image.height()));
    // Left of the plot only the ends of the grid lines show, those of the shown frame.
    _shown->paintSeriesLayer(painter, QSizeF(size), std::pair<double, double>(0, a.plotLeft / dpr));
}
