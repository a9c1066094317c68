/*
 * Shows grey placeholders for a chart and the table under it while the real ones load. The chart
 * stretches with the width and takes its height from the window's width; the table has a fixed
 * size. Grid lines and label bars get their places from the same two position functions, so each
 * bar stays in line with its grid line.
 */
#include "common/widgets/loaders/analytics_chart_loading_skeleton.h"

#include "common/widgets/kit_colors.h"
#include "common/widgets/page_frames/window_size_watcher.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr qreal plotLeft = 58;
constexpr qreal plotTop = 14;
constexpr qreal plotBottomSpace = 34;
// Both line counts include the lines on the two edges, hence the "- 1" in the divisions below.
constexpr int verticalLines = 16;
constexpr int horizontalLines = 11;
constexpr QSizeF labelSize(24, 12);

void paintBar(QPainter &painter, const QRectF &bar)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(KitColors::inactive);
    painter.drawRoundedRect(bar, 6, 6);
}

qreal verticalLineX(int i, qreal width)
{
    // At a width of 808 the lines stand 750 / 15 = 50 apart, from 58 to 808.
    return plotLeft + i * (width - plotLeft) / (verticalLines - 1);
}

qreal horizontalLineY(int j, qreal height)
{
    // At a height of 402 the lines stand 354 / 10 = 35.4 apart, from 14 to 368.
    return plotTop + j * (height - plotTop - plotBottomSpace) / (horizontalLines - 1);
}

// The grid of the plot area with the axis label bars around it.
class ChartSkeleton : public QWidget {
public:
    ChartSkeleton() { setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const qreal w = width();
        const qreal h = height();
        // The grid is drawn before antialiasing is turned on, which only the rounded bars need.
        painter.setPen(QPen(KitColors::border, 1));
        for (int i = 0; i < verticalLines; ++i)
            painter.drawLine(QPointF(verticalLineX(i, w), plotTop), QPointF(verticalLineX(i, w), h - plotBottomSpace));
        for (int j = 0; j < horizontalLines; ++j)
            painter.drawLine(QPointF(plotLeft, horizontalLineY(j, h)), QPointF(w, horizontalLineY(j, h)));
        painter.setRenderHint(QPainter::Antialiasing);
        for (const QRectF &bar : AnalyticsChartLoadingSkeleton::valueAxisLabels(size()))
            paintBar(painter, bar);
        for (const QRectF &bar : AnalyticsChartLoadingSkeleton::timeAxisLabels(size()))
            paintBar(painter, bar);
    }
};

// A header bar and eight rows of eight cells.
class TableSkeleton : public QWidget {
public:
    // The height is the header, a gap, eight rows and the seven gaps between them: 24 + 13 + 192 +
    // 91 = 320.
    TableSkeleton() { setFixedSize(766, 24 + 13 + 8 * 24 + 7 * 13); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintBar(painter, QRectF(0, 0, 766, 24));
        // Rows start at 37, below the header and its gap, and repeat every 37; the last one spans
        // 296 to 320, the widget's bottom edge.
        for (int row = 0; row < 8; ++row)
            for (int cell = 0; cell < 8; ++cell)
                paintBar(painter, QRectF(cell * (88 + 8), 37 + row * (24 + 13), 88, 24));
    }
};

} // namespace

AnalyticsChartLoadingSkeleton::AnalyticsChartLoadingSkeleton(QWidget *parent)
    : SkeletonShimmer(new QWidget, std::chrono::milliseconds(1400), parent)
    , _chart(new ChartSkeleton)
{
    auto *column = new QVBoxLayout(child());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_chart);
    column->addSpacing(16);
    column->addWidget(new TableSkeleton, 0, Qt::AlignLeft);
    column->addStretch(1);
    new WindowSizeWatcher(this, [this] { _fitToWindow(); });
    // Called once directly too, so the chart has a height before the watcher first reports.
    _fitToWindow();
}

int AnalyticsChartLoadingSkeleton::chartHeightFor(double windowWidth)
{
    // The bounds differ: 1440 itself gets the tallest chart, while 1200 itself still gets the
    // lowest and 1201 the middle one.
    if (windowWidth >= 1440)
        return 402;
    return windowWidth > 1200 ? 327 : 283;
}

void AnalyticsChartLoadingSkeleton::_fitToWindow()
{
    _chart->setFixedHeight(chartHeightFor(window()->width()));
    updateGeometry();
}

QList<QRectF> AnalyticsChartLoadingSkeleton::timeAxisLabels(QSizeF area)
{
    QList<QRectF> bars;
    for (int i = 0; i < verticalLines; ++i) {
        // Each bar is centred under its line but kept inside the area: at a width of 808 the last
        // would start at 796 and is moved to 784. The inner maximum keeps the upper bound from
        // falling below zero in a very narrow area, as std::clamp needs ordered bounds.
        const qreal left = std::clamp(verticalLineX(i, area.width()) - labelSize.width() / 2, 0.0,
                                      std::max(0.0, area.width() - labelSize.width()));
        bars.append(QRectF(QPointF(left, area.height() - 16), labelSize));
    }
    return bars;
}

QList<QRectF> AnalyticsChartLoadingSkeleton::valueAxisLabels(QSizeF area)
{
    QList<QRectF> bars;
    // Bars are centred on their lines, so the first one spans 8 to 20 around the line at 14.
    for (int j = 0; j < horizontalLines; ++j)
        bars.append(QRectF(QPointF(0, horizontalLineY(j, area.height()) - labelSize.height() / 2), labelSize));
    return bars;
}
