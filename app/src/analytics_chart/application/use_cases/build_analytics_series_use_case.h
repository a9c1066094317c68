#pragma once

#include "analytics_chart/application/use_cases/analytics_chart_series.h"

#include <QColor>
#include <QList>
#include <QSet>
#include <QString>

#include <cstdint>
#include <optional>
#include <utility>

// Turns plot items into the series of the analytics plot: one per indicator, source and
// sensor, in the order their first points arrive, each with a colour derived from its
// indicator's base colour that depends only on the keys of that indicator (never on the
// order of the points). One pass over the points; pure apart from the translated titles.
class BuildAnalyticsSeriesUseCase {
public:
    BuildAnalyticsSeriesResult call(const QList<MeasurementPlotItem> &items) const;
    // The same of the items' points inside start..end (both included) and the limits that
    // touch it, items without such points left out: what the call of the cache's slice
    // (PlotItemCache::slice) builds, read from the cache's points in place instead of from a
    // copy of them. Expects points sorted by time.
    BuildAnalyticsSeriesResult call(const QList<MeasurementPlotItem> &items, const DateTime &start,
                                    const DateTime &end) const;

    // indicator | source name or "unknown" | sensor id | sensor name
    static QString seriesKey(const QString &indicator, const MeasurementPlotPoint &point);
    // "manual_input", "weather_service", "formula" or "sensor", translated.
    static QString sourceTitle(std::optional<SourceType> sourceType);

    // The colour of the series at `index` among its indicator's keys in text order, picked
    // from 36 variants of `base` so that no two keys of one indicator share a colour.
    static QColor seriesColorForKey(const QString &indicator, const QString &key, const QColor &base, int index,
                                    QSet<QRgb> &used);
    static QColor buildSeriesVariant(const QColor &base, int candidate, int index, std::uint32_t hash);

    // Where each point of a built series came from, for AnalyticsSeriesCache.
    struct PointOrigins {
        qsizetype item = 0;
        QList<qsizetype> measurements;     // each point's index among its item's measurements
        QList<qsizetype> comparisonPoints; // the points whose status marks a comparison
    };

private:
    friend class AnalyticsSeriesCache;
    // With `origins`, one entry per returned series; left empty when a series had to be
    // sorted (its points then no longer follow their measurements).
    static BuildAnalyticsSeriesResult _build(const QList<MeasurementPlotItem> &items,
                                             const std::optional<std::pair<DateTime, DateTime>> &window,
                                             QList<PointOrigins> *origins = nullptr);
};

// The series of the whole prefetch cache, built once, from which every window of a pan is cut:
// a window then costs two binary searches and one block copy per series instead of reading
// every point of the window again. `window` gives exactly what
// BuildAnalyticsSeriesUseCase().call(items, start, end) gives (order, colours, statistics,
// comparison marks, limits); items it cannot cut that way (an indicator in two items, points
// out of time order) are built the plain way.
class AnalyticsSeriesCache {
public:
    AnalyticsSeriesCache() = default;
    explicit AnalyticsSeriesCache(const QList<MeasurementPlotItem> &items);

    // Whether this cache was built from this very list (not a copy that was changed since).
    bool isBuiltFrom(const QList<MeasurementPlotItem> &items) const { return _items.isSharedWith(items); }
    BuildAnalyticsSeriesResult window(const DateTime &start, const DateTime &end) const;

private:
    QList<MeasurementPlotItem> _items;
    QList<AnalyticsChartSeries> _series; // every point of each series, in build order
    QList<BuildAnalyticsSeriesUseCase::PointOrigins> _origins;
    bool _cuttable = false;
};
