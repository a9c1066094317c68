#pragma once

#include "analytics_chart/presentation/widgets/plot_parts/analytics_plot_painter.h"

#include <QImage>
#include <QSize>

#include <optional>

class QPainter;

// The series layer of the analytics plot (grid lines, limit zones, series) kept as a picture
// and painted again only when what it shows changes.
//
// While the user pans, the picture is wider than the view: the plot's columns and a margin on
// each side, drawn from the points around the window (each series' `cachedPoints`). A window
// that moved by whole pixels over the same data shows another part of it; columns about to come
// into view are painted ahead in strips several moves wide, and the picture moves within its
// buffer when the view nears the buffer's end. A drag so costs a blit per move and a strip
// every few moves instead of every series.
class AnalyticsSeriesLayer {
public:
    // Brings the layer up to `painter`. With `panning` the picture may move instead; the
    // result is then `painter` moved by under half a pixel to the picture's whole-pixel frame,
    // to draw the labels and the cursor with. A repaint without `panning` is always exact.
    AnalyticsPlotPainter update(AnalyticsPlotPainter painter, QSize size, qreal devicePixelRatio, bool panning);
    // Draws the layer as the last update left it onto a canvas of `size`.
    void draw(QPainter &painter, QSize size) const;

    // What the layer shows (none before the first update).
    const std::optional<AnalyticsPlotPainter> &shown() const { return _shown; }
    int wholeRepaints() const { return _wholeRepaints; }
    // Strips painted while panning.
    int stripRepaints() const { return _stripRepaints; }

    // Whether `next` may show the picture of `shown` moved: a window of the same length over
    // the same series (keys, colours, kinds), axis, limits and selection.
    static bool isPanOf(const AnalyticsPlotPainter &next, const AnalyticsPlotPainter &shown);

private:
    // The picture of a pan, in device pixels: column `margin` shows the plot's first column of
    // `anchor`'s frame; the shown frame's plot starts at `margin + offset`.
    struct Ahead {
        QImage image;
        AnalyticsPlotPainter anchor;
        // What each series' columns were drawn from.
        QList<QList<AnalyticsChartPoint>> drawnFrom;
        int plotLeft = 0;    // the plot's first column on the canvas
        int plotColumns = 0; // the plot's width
        int margin = 0;
        qint64 offset = 0;
        // The columns that show the picture of `drawnFrom`.
        qint64 validFrom = 0;
        qint64 validTo = 0;
    };

    void _paintWhole(const AnalyticsPlotPainter &painter, QSize size, qreal devicePixelRatio);
    // Starts a pan from the exact picture of `_shown`.
    void _beginAhead();
    // Keeps only the columns where `next`'s series draw what was drawn; false when none can be kept.
    bool _keepColumnsOf(const AnalyticsPlotPainter &next, double plotWidth);
    // Moves the picture within its buffer so that the shown frame starts at `margin`.
    void _recentre(double plotWidth);
    void _paintColumns(const AnalyticsPlotPainter &painter, QSize size, double plotWidth, qint64 from, qint64 to);
    DateTime _frameStart(qint64 offset, double plotWidth) const;

    QImage _image; // the exact picture of `_shown`, when not panning
    QSize _pixels;
    qreal _devicePixelRatio = 1;
    std::optional<Ahead> _ahead;
    std::optional<AnalyticsPlotPainter> _shown;
    int _wholeRepaints = 0;
    int _stripRepaints = 0;
};
