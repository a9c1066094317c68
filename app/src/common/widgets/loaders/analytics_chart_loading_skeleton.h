#pragma once

#include "common/widgets/loaders/skeleton_shimmer.h"

#include <QList>
#include <QRectF>

// The shimmering placeholder of the analytics chart while its first series load: a chart
// outline (grid and axis labels, as high as the chart will be for the window) and a table
// of bars below it.
class AnalyticsChartLoadingSkeleton : public SkeletonShimmer {
    Q_OBJECT
public:
    explicit AnalyticsChartLoadingSkeleton(QWidget *parent = nullptr);

    // The chart's height for a window `windowWidth` wide.
    static int chartHeightFor(double windowWidth);
    // The bars under the time-axis grid lines in a chart area of `area`, each centred under
    // its line and kept inside the area.
    static QList<QRectF> timeAxisLabels(QSizeF area);
    static QList<QRectF> valueAxisLabels(QSizeF area);

    QWidget *chart() const { return _chart; }

private:
    void _fitToWindow();

    QWidget *_chart;
};
