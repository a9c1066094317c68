#include "analytics_chart/presentation/widgets/plot_parts/analytics_series_layer.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// How far beside its point a point's drawing reaches (a manual dot's radius and the stroke),
// plus the pixel column whose level of detail it shares.
constexpr double pointReach = 6;

using Points = QList<AnalyticsChartPoint>;

std::pair<Points::const_iterator, Points::const_iterator> pointsWithin(const Points &points, const DateTime &from,
                                                                       const DateTime &to)
{
    const auto first = std::lower_bound(points.cbegin(), points.cend(), from,
                                        [](const AnalyticsChartPoint &p, const DateTime &t) { return p.time < t; });
    const auto past = std::upper_bound(first, points.cend(), to,
                                       [](const DateTime &t, const AnalyticsChartPoint &p) { return t < p.time; });
    return {first, past};
}

double xOf(const AnalyticsPlotPainter &painter, const DateTime &t, double plotWidth)
{
    const double spanMs =
        double(std::max<qint64>(1, painter.end.millisecondsSinceEpoch() - painter.start.millisecondsSinceEpoch()));
    return AnalyticsPlotPainter::insetLeft
        + plotWidth * double(t.millisecondsSinceEpoch() - painter.start.millisecondsSinceEpoch()) / spanMs;
}

} // namespace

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

std::optional<std::pair<double, double>> AnalyticsSeriesLayer::_keptColumns(const AnalyticsPlotPainter &framed,
                                                                           double plotWidth, double shift) const
{
    // Columns both windows show, clear of what either window's edge drew (points outside a
    // window land on its edge)…
    double from = AnalyticsPlotPainter::insetLeft + std::max(0.0, shift) + pointReach;
    double to = AnalyticsPlotPainter::insetLeft + plotWidth + std::min(0.0, shift) - pointReach;
    const DateTime overlapFrom = std::max(framed.start, _shown->start);
    const DateTime overlapTo = std::min(framed.end, _shown->end);
    for (qsizetype i = 0; i < framed.series.size(); ++i) {
        const Points &next = framed.series.at(i).points;
        const Points &shown = _shown->series.at(i).points;
        if (next.isEmpty() && shown.isEmpty())
            continue;
        if (shown.isEmpty())
            return std::nullopt;
        // …between the first and last points both pictures are drawn from, where the points
        // are still the same: a picture draws nothing beyond its series' points. (A new slice
        // is cut at the exact window, the frame at whole pixels: either may hold a point at
        // the edge that the other does not.)
        if (next.isEmpty())
            return std::nullopt;
        const DateTime drawnFrom = std::max({overlapFrom, shown.first().time, next.first().time});
        const DateTime drawnTo = std::min({overlapTo, shown.last().time, next.last().time});
        const auto [n0, n1] = pointsWithin(next, drawnFrom, drawnTo);
        if (n0 == n1)
            return std::nullopt;
        if (!next.isSharedWith(shown)) {
            const auto [s0, s1] = pointsWithin(shown, drawnFrom, drawnTo);
            if (!std::equal(n0, n1, s0, s1, [](const AnalyticsChartPoint &p, const AnalyticsChartPoint &q) {
                    return p.time == q.time && p.value == q.value;
                }))
                return std::nullopt;
        }
        from = std::max(from, xOf(framed, n0->time, plotWidth) + pointReach);
        to = std::min(to, xOf(framed, (n1 - 1)->time, plotWidth) - pointReach);
    }
    if (to - from < 1)
        return std::nullopt;
    return std::pair(from, to);
}

AnalyticsPlotPainter AnalyticsSeriesLayer::update(AnalyticsPlotPainter painter, QSize size, qreal devicePixelRatio,
                                                  bool panning)
{
    const QSize pixels = (QSizeF(size) * devicePixelRatio).toSize();
    const bool sameFrame = _shown && _pixmap.size() == pixels && _pixmap.devicePixelRatio() == devicePixelRatio;
    if (sameFrame && !painter.shouldRepaintSeriesLayer(*_shown))
        return painter;
    const double plotWidth = AnalyticsPlotPainter::plotRect(QSizeF(size)).width();
    if (!sameFrame || !panning || plotWidth <= 0 || !isPanOf(painter, *_shown)) {
        _paintWhole(painter, size, devicePixelRatio);
        return painter;
    }

    // The shift in device pixels, whole; the frame moves to it.
    const qint64 spanMs =
        std::max<qint64>(1, _shown->end.millisecondsSinceEpoch() - _shown->start.millisecondsSinceEpoch());
    const double shiftPixels = plotWidth * double(_shown->start.millisecondsSinceEpoch()
                                                  - painter.start.millisecondsSinceEpoch())
        / double(spanMs);
    const int deviceShift = int(std::lround(shiftPixels * devicePixelRatio));
    const double shift = deviceShift / devicePixelRatio;
    if (std::abs(shift) >= plotWidth - 2 * pointReach) {
        _paintWhole(painter, size, devicePixelRatio);
        return painter;
    }
    const qint64 spanUs = painter.end.microsecondsSince(painter.start);
    const DateTime frameStart = _shown->start.addMicroseconds(-std::llround(shift / plotWidth * double(spanUs)));
    AnalyticsPlotPainter framed = painter;
    framed.start = frameStart;
    framed.end = frameStart.addMicroseconds(spanUs);
    if (deviceShift == 0) {
        // Under half a pixel: what the pixmap shows is this frame already.
        framed.start = _shown->start;
        framed.end = _shown->end;
        _shown = framed;
        return framed;
    }

    const auto kept = _keptColumns(framed, plotWidth, shift);
    if (!kept) {
        _paintWhole(painter, size, devicePixelRatio);
        return painter;
    }

    _pixmap.scroll(deviceShift, 0, _pixmap.rect());
    _repaintColumns(framed, size, 0, int(std::ceil(kept->first)));
    _repaintColumns(framed, size, int(std::floor(kept->second)), size.width());
    _shown = framed;
    ++_stripRepaints;
    return framed;
}

void AnalyticsSeriesLayer::_paintWhole(const AnalyticsPlotPainter &painter, QSize size, qreal devicePixelRatio)
{
    _pixmap = QPixmap((QSizeF(size) * devicePixelRatio).toSize());
    _pixmap.setDevicePixelRatio(devicePixelRatio);
    _pixmap.fill(Qt::transparent);
    QPainter p(&_pixmap);
    painter.paintSeriesLayer(p, QSizeF(size));
    _shown = painter;
    ++_wholeRepaints;
}

void AnalyticsSeriesLayer::_repaintColumns(const AnalyticsPlotPainter &painter, QSize size, int from, int to)
{
    if (to <= from)
        return;
    QPainter p(&_pixmap);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(QRect(from, 0, to - from, size.height()), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.paintSeriesLayer(p, QSizeF(size), std::pair<double, double>(from, to));
}
