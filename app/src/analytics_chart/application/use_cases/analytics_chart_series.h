#pragma once

#include "common/converters/date_time.h"
#include "common/models/measurement_model.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// One point of an analytics series: the measurement time (area wall clock) and its value.
struct AnalyticsChartPoint {
    DateTime time;
    double value = 0;
};

// One line of the analytics plot and one row of its table: an indicator from one source
// (and, for sensors, one sensor), points sorted by time with their statistics.
struct AnalyticsChartSeries {
    // indicator code | source name ("unknown" without one) | sensor id | sensor name
    QString key;
    QString indicator;
    QString title;
    QString sourceTitle;
    std::optional<SourceType> sourceType; // of the series' first point
    QString unit;
    QString indicatorTitle;
    QColor color;
    bool isComparison = false;
    QList<AnalyticsChartPoint> points;
    double lastValue = 0;
    double minValue = 0;
    double maxValue = 0;
    double averageValue = 0;
    // When the series was cut from a longer one (a window of the prefetch cache): all of that
    // one's points, `points` being those in the window; empty otherwise. Shared, not copied: a
    // plot that is dragged draws ahead of its window from them.
    QList<AnalyticsChartPoint> cachedPoints;
};

using LimitsByIndicator = QHash<QString, QList<MeasurementIndicatorLimit>>;

struct BuildAnalyticsSeriesResult {
    QList<AnalyticsChartSeries> series;
    LimitsByIndicator limitsByIndicator;
};
