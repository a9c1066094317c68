// The analytics tab's two hot paths, each against a baseline in the same run:
// - a first load: a reply of 40 indicators x 4 sources x 3,600 points read, merged into the
//   cache, sliced to 12 hours and built into series, against the bare JSON parse of the
//   same bytes;
// - one cached-slice update of a pan (slice of that cache to 12 hours, series built),
//   against a bare loop copying the same points into a QList<QPointF>.

#include "paired_timing.h"

#include "analytics_chart/application/plot_item_cache.h"
#include "analytics_chart/application/use_cases/build_analytics_series_use_case.h"
#include "common/domain/support/json_map.h"
#include "common/models/json_fields.h"
#include "common/models/measurement_model.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPointF>
#include <QTest>

// Builds one synthetic reply of 576,000 measurements in initTestCase, which Qt Test runs before
// the timed slots, and leaves there all they share: the reply's bytes, a cache of the first hour,
// the full cache, the 12-hour window and each item's index range in it. The timed slots only read
// these, so each run starts from the same state. Each comparison keeps point counts from its
// lambdas and checks them afterwards, so a path that drops or adds points in the window fails
// instead of looking fast.
class AnalyticsChartBenchmark : public QObject {
    Q_OBJECT

    static constexpr int indicators = 40;
    static constexpr int pointsPerSeries = 3600; // a minute apart: 60 hours
    const DateTime _first = DateTime::utc(2024, 5, 1);

    QByteArray _reply;
    QList<MeasurementPlotItem> _earlier; // the cache before the reply: its first hour
    QList<MeasurementPlotItem> _cache;   // after the reply
    DateTime _windowStart;
    DateTime _windowEnd;
    // Runs parallel to _cache, entry i belonging to item i, so it is valid only for that very
    // cache.
    QList<std::pair<qsizetype, qsizetype>> _windowIndexes; // per cached item: first, past-the-last

    QJsonObject point(int indicator, int source, int index) const
    {
        // The order matters: index 0 has to stay "sensor", the one source that gets an id and a
        // name below.
        static const char *sources[] = {"sensor", "manual", "meteo", "calculated"};
        QJsonObject json{{"source_type", sources[source]},
                         {"measured_at", _first.addMinutes(index).toIsoString()},
                         {"status", index % 11 == 0 ? QJsonValue() : QJsonValue("ok")},
                         {"value", 18.25 + (index % 100) / 8.0 + indicator}};
        if (source == 0) {
            // Eight probes serve the 40 indicators, five each: sensor-0 reports indicators 0, 8,
            // 16, 24 and 32.
            json.insert("sensor_id", QStringLiteral("sensor-%1").arg(indicator % 8));
            json.insert("sensor_name", QStringLiteral("Probe %1").arg(indicator % 8));
        }
        return json;
    }

    QList<MeasurementPlotItem> read() const
    {
        // The optional is dereferenced unchecked below, so _reply must already hold valid JSON.
        const std::optional<JsonTape> tape = JsonTape::parse(_reply);
        return PlotItemCache::sortedByTime(JsonMap::listOf(
            tape->root().toArray(), [](const JsonTapeObject &item) { return MeasurementPlotItem::fromJson(item); }));
    }

private slots:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("zelvane.*.debug=false"));
        QJsonArray items;
        for (int indicator = 0; indicator < indicators; ++indicator) {
            QJsonArray points;
            for (int index = 0; index < pointsPerSeries; ++index) {
                // Time is the outer loop, so an item's list interleaves its sources: four
                // neighbouring points share each minute.
                for (int source = 0; source < 4; ++source)
                    points.append(point(indicator, source, index));
            }
            const QJsonArray limits{QJsonObject{{"start", "2024-05-01T00:00:00Z"},
                                                {"end", "2024-05-03T12:00:00Z"},
                                                {"min", 18},
                                                {"max", 26.5}}};
            items.append(QJsonObject{{"indicator", QStringLiteral("indicator_%1").arg(indicator)},
                                     {"indicator_limits", limits},
                                     {"measurements", points}});
        }
        _reply = QJsonDocument(items).toJson(QJsonDocument::Compact);
        const QList<MeasurementPlotItem> all = read();
        // The window is compared with the times of points already read, so its bounds go through
        // the backend-to-wall-clock conversion too.
        const DateTime firstWall = GrowingAreaTimeConverter::fromBackendUtc(_first);
        _earlier = PlotItemCache::slice(all, firstWall, firstWall.addMinutes(60));
        _windowEnd = firstWall.addMinutes(pointsPerSeries - 1);
        // Both ends count: minutes 2879 to 3599 make 721 points a series, not 720.
        _windowStart = _windowEnd.addHours(-12);
        _cache = PlotItemCache::merge(_earlier, all);
        for (const MeasurementPlotItem &item : _cache) {
            qsizetype from = 0;
            // A linear scan that relies on the points being in time order. Each range spans 721 x
            // 4 = 2,884 points.
            while (from < item.measurements.size() && item.measurements.at(from).measuredAt < _windowStart)
                ++from;
            qsizetype to = from;
            while (to < item.measurements.size() && !(item.measurements.at(to).measuredAt > _windowEnd))
                ++to;
            _windowIndexes.append({from, to});
        }
    }

    void firstLoad()
    {
        qsizetype parsed = 0;
        qsizetype built = 0;
        comparePaired(
            "analytics first load, 40 x 4 x 3600 points", "bare parse",
            [&] { parsed = QJsonDocument::fromJson(_reply).array().size(); },
            [&] {
                const QList<MeasurementPlotItem> merged = PlotItemCache::merge(_earlier, read());
                const auto result =
                    BuildAnalyticsSeriesUseCase().call(PlotItemCache::slice(merged, _windowStart, _windowEnd));
                // Multiplying by the first series' length assumes equal lengths. With no series,
                // value(0) gives an empty default and the count is 0.
                built = result.series.size() * result.series.value(0).points.size();
            });
        QCOMPARE(parsed, indicators);
        // 40 x 4 x 721 = 115,360 points.
        QCOMPARE(built, qsizetype(indicators) * 4 * (12 * 60 + 1));
    }

    void cachedSliceUpdate()
    {
        qsizetype copied = 0;
        qsizetype built = 0;
        const auto bareCopy = [&] {
            QList<QPointF> points;
            for (qsizetype i = 0; i < _cache.size(); ++i) {
                const QList<MeasurementPlotPoint> &list = _cache.at(i).measurements;
                // The indexes are known beforehand, so the baseline spends nothing on searching
                // for the window.
                for (qsizetype k = _windowIndexes.at(i).first; k < _windowIndexes.at(i).second; ++k)
                    points.append(QPointF(double(list.at(k).measuredAt.millisecondsSinceEpoch()), list.at(k).value));
            }
            copied = points.size();
        };
        comparePaired("analytics cached slice of 12 h", "bare copy", bareCopy, [&] {
            const auto result = BuildAnalyticsSeriesUseCase().call(PlotItemCache::slice(_cache, _windowStart, _windowEnd));
            built = result.series.size() * result.series.value(0).points.size();
        });
        QCOMPARE(copied, built);
        // What a pan does: the window cut from the cache's series, built once before.
        const AnalyticsSeriesCache prefetched(_cache);
        // Cleared so that the check below cannot pass on the previous comparison's count.
        built = 0;
        comparePaired("analytics cached slice of 12 h cut from the cache's series", "bare copy", bareCopy, [&] {
            const auto result = prefetched.window(_windowStart, _windowEnd);
            built = result.series.size() * result.series.value(0).points.size();
        });
        QCOMPARE(copied, built);
    }
};

QTEST_MAIN(AnalyticsChartBenchmark)

#include "analytics_chart_benchmark.moc"
