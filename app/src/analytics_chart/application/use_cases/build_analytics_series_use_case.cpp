/*
 * Turns measurement points into coloured chart series, either directly from the items or by
 * cutting series that were built once. A build groups the usable points by indicator, source and
 * sensor, then assigns colours and fills the statistics. AnalyticsSeriesCache runs that build over
 * all its items and remembers which measurement each point came from, so a window is found by
 * binary search instead of regrouping. Both paths have to agree on series order, comparison marks,
 * statistics and colours, so a change to one must be matched in the other. Windowed calls need
 * each item's points sorted by time.
 */
#include "analytics_chart/application/use_cases/build_analytics_series_use_case.h"

#include "analytics_chart/data/analytics_series_color_palette.h"
#include "common/models/indicator.h"
#include "common/utils/translation_lookup.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace {

// Degrees added to the base hue. The length 33 is repeated as a plain number in
// buildSeriesVariant, so the two must change together.
constexpr std::array<int, 33> hueOffsets{0,   44,   -44, 88,  -88, 132, -132, 176,  -176, 28,  -28,
                                         60,  -60,  104, -104, 148, -148, 24,  -24, 72,   -72, 116,
                                         -116, 160, -160, 204,  -204, 248, -248, 292, -292, 336, -336};
// Added to the base lightness and saturation, picked by a remainder of 6 that must match the
// length of both tables.
constexpr std::array<double, 6> lightnessShifts{-0.16, 0.12, -0.08, 0.18, -0.04, 0.06};
constexpr std::array<double, 6> saturationShifts{0.06, -0.05, 0.1, -0.08, 0.03, -0.12};

// A series while its points are being gathered. They are in the order met, and the statistics wait
// until seriesOf finishes it.
struct SeriesBuilder {
    QString key;
    QString indicator;
    QString title;
    QString sourceTitle;
    std::optional<SourceType> sourceType;
    QString unit;
    // Only a start value: assignColors sets the colour of each builder before seriesOf copies it.
    QColor color = QColor::fromRgba(0xFF1976D2);
    bool isComparison = false;
    QList<AnalyticsChartPoint> points;
};

// What tells the series of one item apart; compared field by field, so a point costs no
// text building once its series exists.
struct PointIdentity {
    std::optional<SourceType> sourceType;
    std::optional<QString> sensorId;
    std::optional<QString> sensorName;

    bool matches(const MeasurementPlotPoint &point) const
    {
        // Stricter than the key: an absent text and an empty one differ here, while seriesKey
        // writes both as empty. Such points come together again through the key lookup in _build.
        return sourceType == point.sourceType && sensorId == point.sensorId && sensorName == point.sensorName;
    }
};

// Runs for every point: compared without building a lowered copy of the text.
bool marksComparison(const std::optional<QString> &status)
{
    // Both marks are at least seven letters long and trimming only shortens: the usual short
    // statuses ("ok") are answered without looking at them.
    if (!status || status->size() < 7)
        return false;
    // "comparison" may stand anywhere in the text, but "compare" must be all of it after trimming:
    // " Compare " is a mark and "compared" is not.
    const QStringView text = QStringView(*status).trimmed();
    return text.contains(QLatin1StringView("comparison"), Qt::CaseInsensitive)
        || text.compare(QLatin1StringView("compare"), Qt::CaseInsensitive) == 0;
}

void fillStatistics(AnalyticsChartSeries &series)
{
    // Points must already be sorted by time, since the last one gives lastValue. Values 2, 6, 4
    // give a minimum of 2, a maximum of 6, an average of 4 and a last value of 4. An empty series
    // keeps the numbers it has.
    const QList<AnalyticsChartPoint> &points = series.points;
    if (points.isEmpty())
        return;
    double sum = 0;
    double lo = points.front().value;
    double hi = lo;
    for (const AnalyticsChartPoint &point : points) {
        sum += point.value;
        lo = std::min(lo, point.value);
        hi = std::max(hi, point.value);
    }
    series.minValue = lo;
    series.maxValue = hi;
    series.averageValue = sum / double(points.size());
    series.lastValue = points.back().value;
}

// Compares the time alone, so the stable sort leaves points of equal time in the order they
// arrived.
const auto byTime = [](const AnalyticsChartPoint &a, const AnalyticsChartPoint &b) { return a.time < b.time; };

AnalyticsChartSeries seriesOf(SeriesBuilder &builder)
{
    // Filled by position, so a field added to AnalyticsChartSeries needs its place here too. The
    // points are moved out, which leaves the builder without them, and the title also serves as
    // the indicator title.
    AnalyticsChartSeries series{builder.key,        builder.indicator, builder.title, builder.sourceTitle,
                                builder.sourceType, builder.unit,      builder.title, builder.color,
                                builder.isComparison, std::move(builder.points), 0, 0,
                                0,                  0,                 {}};
    if (!std::is_sorted(series.points.cbegin(), series.points.cend(), byTime))
        std::stable_sort(series.points.begin(), series.points.end(), byTime);
    fillStatistics(series);
    return series;
}

// Works on builders and on finished series alike: both carry an indicator, a key and a colour.
template<typename Series>
void assignColors(QList<Series> &builders)
{
    // Groups by indicator, in order of first appearance.
    QList<QString> codes;
    QHash<QString, QList<qsizetype>> groups;
    for (qsizetype i = 0; i < builders.size(); ++i) {
        auto found = groups.find(builders.at(i).indicator);
        if (found == groups.end()) {
            codes.append(builders.at(i).indicator);
            found = groups.insert(builders.at(i).indicator, {});
        }
        found->append(i);
    }
    for (const QString &code : codes) {
        // Positions count from 1 and palette indexes from 0, so position 3 takes index 2. A code
        // with a position below 1 gets its base colour from its text.
        const int position = IndicatorHelper::getPosition(code);
        const QColor base = position >= 1 ? AnalyticsSeriesColorPalette::byIndex(position - 1)
                                          : AnalyticsSeriesColorPalette::byKey(code);
        QList<qsizetype> members = groups.value(code);
        // Sorted by key, so a colour depends on which series are present and not on the order
        // their points arrived in.
        std::sort(members.begin(), members.end(),
                  [&](qsizetype a, qsizetype b) { return builders.at(a).key < builders.at(b).key; });
        // One set for each indicator: series of one indicator are kept apart, while two indicators
        // may still share a colour.
        QSet<QRgb> used;
        for (qsizetype i = 0; i < members.size(); ++i) {
            Series &builder = builders[members.at(i)];
            builder.color = BuildAnalyticsSeriesUseCase::seriesColorForKey(code, builder.key, base, int(i), used);
        }
    }
}

} // namespace

QString BuildAnalyticsSeriesUseCase::seriesKey(const QString &indicator, const MeasurementPlotPoint &point)
{
    // The key identifies a series in the colour map, the visible set and the stored order, so with
    // another format stored orders would no longer match. A point without source and sensor gives
    // the code followed by "|unknown||".
    const QString source = point.sourceType ? enumName(*point.sourceType) : QStringLiteral("unknown");
    return indicator + u'|' + source + u'|' + point.sensorId.value_or(QString()) + u'|'
        + point.sensorName.value_or(QString());
}

QString BuildAnalyticsSeriesUseCase::sourceTitle(std::optional<SourceType> sourceType)
{
    // A missing source falls through to the sensor title, although its key says "unknown".
    if (sourceType == SourceType::manual)
        return TranslationLookup::text(QStringLiteral("manual_input"));
    if (sourceType == SourceType::meteo)
        return TranslationLookup::text(QStringLiteral("weather_service"));
    if (sourceType == SourceType::calculated)
        return TranslationLookup::text(QStringLiteral("formula"));
    return TranslationLookup::text(QStringLiteral("sensor"));
}

BuildAnalyticsSeriesResult BuildAnalyticsSeriesUseCase::call(const QList<MeasurementPlotItem> &items) const
{
    return _build(items, std::nullopt);
}

BuildAnalyticsSeriesResult BuildAnalyticsSeriesUseCase::call(const QList<MeasurementPlotItem> &items,
                                                             const DateTime &start, const DateTime &end) const
{
    return _build(items, std::pair(start, end));
}

BuildAnalyticsSeriesResult BuildAnalyticsSeriesUseCase::_build(const QList<MeasurementPlotItem> &items,
                                                               const std::optional<std::pair<DateTime, DateTime>> &window,
                                                               QList<PointOrigins> *origins)
{
    // When origins is given, it runs parallel to builders: entry n tells which item and which
    // measurements made series n. It comes back empty when that link could not be kept.
    BuildAnalyticsSeriesResult result;
    QList<SeriesBuilder> builders;
    QHash<QString, qsizetype> builderByKey;
    for (qsizetype itemIndex = 0; itemIndex < items.size(); ++itemIndex) {
        const MeasurementPlotItem &item = items.at(itemIndex);
        auto from = item.measurements.cbegin();
        auto to = item.measurements.cend();
        if (window) {
            // Binary searches, so the item's points must be sorted by time. Both ends of the
            // window are included.
            from = std::lower_bound(from, to, window->first,
                                    [](const MeasurementPlotPoint &p, const DateTime &t) { return p.measuredAt < t; });
            to = std::upper_bound(from, to, window->second,
                                  [](const DateTime &t, const MeasurementPlotPoint &p) { return t < p.measuredAt; });
            if (from == to)
                continue;
            QList<MeasurementIndicatorLimit> touching;
            for (const MeasurementIndicatorLimit &limit : item.indicatorLimits) {
                if (!(limit.end < window->first) && !(limit.start > window->second))
                    touching.append(limit);
            }
            // Stored even when nothing touches the window, so an entry says that the indicator has
            // points there. For a repeated indicator the last such item's limits replace the
            // earlier ones.
            result.limitsByIndicator.insert(item.indicator, touching);
        } else {
            result.limitsByIndicator.insert(item.indicator, item.indicatorLimits);
        }
        // The series met in this item, so a point is matched by its fields; points of one
        // series come in runs, so the last match is tried first.
        QList<std::pair<PointIdentity, qsizetype>> seen;
        // An index into seen, not into builders.
        qsizetype last = -1;
        QString title;
        QString unit;
        bool titled = false;
        for (auto it = from; it != to; ++it) {
            const MeasurementPlotPoint &point = *it;
            // A sensor reading needs an id that is not blank, while other sources may lack one.
            if (point.sourceType == SourceType::sensor && (!point.sensorId || QStringView(*point.sensorId).trimmed().isEmpty()))
                continue;
            // A NaN or an infinity would spoil the sum and the extremes of the whole series.
            if (!std::isfinite(point.value))
                continue;
            qsizetype index = -1;
            if (last >= 0 && seen.at(last).first.matches(point)) {
                index = seen.at(last).second;
            } else {
                for (qsizetype i = 0; i < seen.size(); ++i) {
                    if (seen.at(i).first.matches(point)) {
                        last = i;
                        index = seen.at(i).second;
                        break;
                    }
                }
            }
            if (index < 0) {
                const QString key = seriesKey(item.indicator, point);
                const auto existing = builderByKey.constFind(key);
                // The key may exist already, from an earlier item of the same indicator or from a
                // point whose sensor name is empty where this one's is absent. The point then
                // joins that series.
                if (existing != builderByKey.cend()) {
                    index = *existing;
                } else {
                    // Title and unit are looked up at most once for an item, and only if it starts
                    // a new series.
                    if (!titled) {
                        title = IndicatorHelper::getTitle(item.indicator);
                        unit = IndicatorHelper::getSymbolNoSpace(item.indicator).trimmed();
                        titled = true;
                    }
                    index = builders.size();
                    SeriesBuilder builder;
                    builder.key = key;
                    builder.indicator = item.indicator;
                    builder.title = title;
                    builder.sourceTitle = sourceTitle(point.sourceType);
                    builder.sourceType = point.sourceType;
                    builder.unit = unit;
                    builders.append(std::move(builder));
                    builderByKey.insert(key, index);
                    // Must go together with the append to builders, or index would point at
                    // another series' origins.
                    if (origins)
                        origins->append({itemIndex, {}, {}});
                }
                // Remembered for joined series as well, so the next such point is matched by its
                // fields without building a key.
                seen.append({PointIdentity{point.sourceType, point.sensorId, point.sensorName}, index});
                last = seen.size() - 1;
            }
            SeriesBuilder &builder = builders[index];
            if (origins) {
                PointOrigins &origin = (*origins)[index];
                // Every mark is recorded here, since a later window may hold only some of them.
                // Without origins the first mark settles the flag and the status of later points
                // is not examined.
                if (marksComparison(point.status)) {
                    builder.isComparison = true;
                    // The size before the append below is the index this point will get.
                    origin.comparisonPoints.append(builder.points.size());
                }
                origin.measurements.append(it - item.measurements.cbegin());
            } else if (!builder.isComparison && marksComparison(point.status)) {
                builder.isComparison = true;
            }
            builder.points.append({point.measuredAt, point.value});
        }
    }
    // Before the loop below, because seriesOf copies the builder's colour into the finished
    // series.
    assignColors(builders);
    result.series.reserve(builders.size());
    for (SeriesBuilder &builder : builders) {
        // A series that had to be sorted no longer follows its measurements: no origins.
        if (origins && !std::is_sorted(builder.points.cbegin(), builder.points.cend(), byTime)) {
            // One unsorted series gives up the origins of all. The null pointer stops further
            // checks, and the empty list tells the caller.
            origins->clear();
            origins = nullptr;
        }
        result.series.append(seriesOf(builder));
    }
    return result;
}

AnalyticsSeriesCache::AnalyticsSeriesCache(const QList<MeasurementPlotItem> &items)
    : _items(items)
{
    QSet<QString> indicators;
    for (const MeasurementPlotItem &item : items)
        indicators.insert(item.indicator);
    // Series of one indicator met in two items would be one series of both: cut the plain way.
    if (indicators.size() != items.size())
        return;
    QList<BuildAnalyticsSeriesUseCase::PointOrigins> origins;
    _series = BuildAnalyticsSeriesUseCase::_build(items, std::nullopt, &origins).series;
    // The sizes differ when _build cleared the origins while series exist. The built series are
    // then useless for cutting and are dropped, and window works from _items.
    _cuttable = origins.size() == _series.size();
    if (_cuttable)
        _origins = std::move(origins);
    else
        _series.clear();
}

BuildAnalyticsSeriesResult AnalyticsSeriesCache::window(const DateTime &start, const DateTime &end) const
{
    // The slower path builds the window from the items. Its series carry no cachedPoints.
    if (!_cuttable)
        return BuildAnalyticsSeriesUseCase().call(_items, start, end);
    BuildAnalyticsSeriesResult result;
    // The parts of the cached series inside the window, in the order a build of the window
    // meets them: item by item, within an item by the first point in the window.
    struct Part {
        // An index into _series. The range from..to, with to excluded, counts that series' points,
        // while firstMeasurement counts the item's measurements.
        qsizetype series;
        qsizetype from;
        qsizetype to;
        qsizetype firstMeasurement;
    };
    QList<Part> parts;
    // Only moves forward over all items. That works because _build creates the series item by
    // item, so those of one item stand next to each other.
    qsizetype next = 0;
    for (qsizetype itemIndex = 0; itemIndex < _items.size(); ++itemIndex) {
        const QList<MeasurementPlotPoint> &measurements = _items.at(itemIndex).measurements;
        const auto from = std::lower_bound(measurements.cbegin(), measurements.cend(), start,
                                           [](const MeasurementPlotPoint &p, const DateTime &t) { return p.measuredAt < t; });
        const auto to = std::upper_bound(from, measurements.cend(), end,
                                         [](const DateTime &t, const MeasurementPlotPoint &p) { return t < p.measuredAt; });
        const qsizetype firstOfItem = parts.size();
        const qsizetype begin = from - measurements.cbegin();
        const qsizetype past = to - measurements.cbegin();
        for (; next < _series.size() && _origins.at(next).item == itemIndex; ++next) {
            // The loop still has to step past the series of an item without points in the window,
            // or next would stay behind for the items that follow.
            if (from == to)
                continue;
            const QList<qsizetype> &origin = _origins.at(next).measurements;
            // Turns a range of measurements into a range of the series' points. With origins 0, 2,
            // 5, 7, begin 2 and past 6 this gives a = 1 and b = 3, the points from measurements 2
            // and 5. The search needs origins in ascending order, which the walk in _build
            // ensures.
            const qsizetype a = std::lower_bound(origin.cbegin(), origin.cend(), begin) - origin.cbegin();
            const qsizetype b = std::lower_bound(origin.cbegin() + a, origin.cend(), past) - origin.cbegin();
            if (a < b)
                parts.append({next, a, b, origin.at(a)});
        }
        if (from == to)
            continue;
        QList<MeasurementIndicatorLimit> touching;
        for (const MeasurementIndicatorLimit &limit : _items.at(itemIndex).indicatorLimits) {
            if (!(limit.end < start) && !(limit.start > end))
                touching.append(limit);
        }
        result.limitsByIndicator.insert(_items.at(itemIndex).indicator, touching);
        // Sorts only this item's parts. The series that comes first in the cache need not be first
        // in the window, while a build would create them by their first point there.
        std::sort(parts.begin() + firstOfItem, parts.end(),
                  [](const Part &a, const Part &b) { return a.firstMeasurement < b.firstMeasurement; });
    }
    result.series.reserve(parts.size());
    for (const Part &part : parts) {
        AnalyticsChartSeries series = _series.at(part.series);
        // Must come before the cut: the next line replaces points with those in the window.
        series.cachedPoints = series.points;
        series.points = series.points.mid(part.from, part.to - part.from);
        const QList<qsizetype> &marks = _origins.at(part.series).comparisonPoints;
        // The flag is worked out anew, since the marked points may lie outside the window. With
        // marks 4 and 9 and a part of 5..9, the mark found is 9, which is not below 9, so the
        // series is no comparison here.
        const auto mark = std::lower_bound(marks.cbegin(), marks.cend(), part.from);
        series.isComparison = mark != marks.cend() && *mark < part.to;
        // Replaces the statistics of the whole series with those of the window.
        fillStatistics(series);
        result.series.append(std::move(series));
    }
    // The colours copied from the cache suit its full set of series. A series' index within its
    // indicator and the colours already taken depend on those in the window, so they are assigned
    // again.
    assignColors(result.series);
    return result;
}

QColor BuildAnalyticsSeriesUseCase::seriesColorForKey(const QString &indicator, const QString &key, const QColor &base,
                                                      int index, QSet<QRgb> &used)
{
    const std::uint32_t hash = AnalyticsSeriesColorPalette::stableHash(indicator + u'|' + key);
    // The hash picks where the search starts, which spreads series over the variants but gives the
    // same answer for the same key. A hash of 70 starts at 34 and goes on with 35, 0, 1.
    const int start = int(hash % 36);
    for (int i = 0; i < 36; ++i) {
        const QColor color = buildSeriesVariant(base, (start + i) % 36, index, hash);
        // Compared as 8-bit channels, so variants that differ by less than one step count as the
        // same colour.
        if (!used.contains(color.rgba())) {
            used.insert(color.rgba());
            return color;
        }
    }
    // With all 36 variants taken, the index is moved on by the number of colours used. This result
    // is not checked or recorded, so it may repeat one.
    return buildSeriesVariant(base, start, index + int(used.size()), hash);
}

QColor BuildAnalyticsSeriesUseCase::buildSeriesVariant(const QColor &base, int candidate, int index,
                                                       std::uint32_t hash)
{
    const QColor hsl = base.toHsl();
    // A grey base has no hue and reports -1, which is taken as 0.
    const double baseHue = std::max(0.0, double(hsl.hslHueF())) * 360.0;
    // With a base hue of 200, candidate 34 and index 2, the offset at 34 % 33 = 1 is 44, the index
    // adds 22 and the second round adds 17: 283 in all.
    double hue = std::fmod(baseHue + hueOffsets.at(std::size_t(candidate % 33)) + index * 11.0 + (candidate / 33) * 17.0,
                           360.0);
    // fmod keeps the sign: a base of 20 with offset -44 gives -24, which becomes 336.
    if (hue < 0)
        hue += 360.0;
    // Widened so that the sums below cannot wrap at 32 bits, which would change their remainder.
    const std::uint64_t h = hash;
    // With candidate 1, index 0 and hash 10, the remainder 11 % 6 = 5 picks +0.06. The bounds keep
    // the line away from black and white.
    const double lightness = std::clamp(
        double(hsl.lightnessF()) + lightnessShifts.at(std::size_t((std::uint64_t(candidate + index) + h) % 6)), 0.26,
        0.76);
    // Counts the candidate twice, so lightness and saturation do not step together. The lower
    // bound gives even a grey base a visible hue.
    const double saturation =
        std::clamp(double(hsl.hslSaturationF())
                       + saturationShifts.at(std::size_t((std::uint64_t(2 * candidate + index) + h) % 6)),
                   0.5, 0.98);
    return QColor::fromHslF(float(hue / 360.0), float(saturation), float(lightness), base.alphaF());
}
