#pragma once

#include "analytics_chart/presentation/widgets/plot_parts/analytics_plot_painter.h"

#include <QPixmap>
#include <QSize>

#include <optional>

// The series layer of the analytics plot (grid lines, limit zones, series) kept in one pixmap
// and painted again only when what it shows changes. While the user pans, a window that moved
// by whole pixels over the same data scrolls the pixmap and paints only the strip that comes
// into view, so a drag costs a blit and a few columns instead of every series.
class AnalyticsSeriesLayer {
public:
    // Brings the pixmap up to `painter`. With `panning` the pixmap may scroll instead; the
    // result is then `painter` moved by under half a pixel to the pixmap's whole-pixel frame,
    // to draw the labels and the cursor with. A repaint without `panning` is always exact.
    AnalyticsPlotPainter update(AnalyticsPlotPainter painter, QSize size, qreal devicePixelRatio, bool panning);

    const QPixmap &pixmap() const { return _pixmap; }
    // What the pixmap shows (none before the first update).
    const std::optional<AnalyticsPlotPainter> &shown() const { return _shown; }
    int wholeRepaints() const { return _wholeRepaints; }
    int stripRepaints() const { return _stripRepaints; }

    // Whether `next` may show the picture of `shown` moved: a window of the same length over
    // the same series (keys, colours, kinds), axis, limits and selection.
    static bool isPanOf(const AnalyticsPlotPainter &next, const AnalyticsPlotPainter &shown);

private:
    // The columns of the scrolled pixmap that already show `framed` (moved by `shift` pixels
    // from what is shown): inside both windows and, for every series, between the first and
    // last points both pictures are drawn from, where those points are still the same. None
    // when nothing can be kept.
    std::optional<std::pair<double, double>> _keptColumns(const AnalyticsPlotPainter &framed, double plotWidth,
                                                          double shift) const;
    void _paintWhole(const AnalyticsPlotPainter &painter, QSize size, qreal devicePixelRatio);
    void _repaintColumns(const AnalyticsPlotPainter &painter, QSize size, int from, int to);

    QPixmap _pixmap;
    std::optional<AnalyticsPlotPainter> _shown;
    int _wholeRepaints = 0;
    int _stripRepaints = 0;
};
