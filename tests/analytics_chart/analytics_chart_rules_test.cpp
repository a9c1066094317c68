// The pure rules of the analytics chart: time ranges and request steps, the axis, the pan
// step, stage markers, the series builder and its colours, and the prefetch cache's merge
// and slice.

#include "test_main.h"

#include "analytics_chart/application/plot_item_cache.h"
#include "analytics_chart/application/use_cases/build_analytics_series_use_case.h"
#include "analytics_chart/application/use_cases/plot_axis_and_range.h"
#include "analytics_chart/application/use_cases/series_order_storage_use_case.h"
#include "analytics_chart/data/analytics_series_color_palette.h"
#include "charts/data/nice_step.h"
#include "charts/data/range_model.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace analytics_chart_rules_test {

using namespace std::chrono;

namespace {

// The defaults describe a sensor point that the series builder keeps: a source, a non-blank id and
// an ordinary status. A test overrides just the part it is about, for instance a missing id or a
// comparison status.
MeasurementPlotPoint point(const DateTime &time, double value, std::optional<SourceType> source = SourceType::sensor,
                           std::optional<QString> sensorId = QStringLiteral("s1"),
                           std::optional<QString> status = QStringLiteral("ok"))
{
    MeasurementPlotPoint p;
    p.sourceType = source;
    p.sensorId = sensorId;
    // The name follows the id, so "s1" becomes "Probe s1" and a point without an id has no name
    // either. Both end up in the series key, which is why the expected keys below read "|s1|Probe
    // s1" for a sensor and "||" for a source without an id.
    p.sensorName = sensorId ? std::optional<QString>(QStringLiteral("Probe ") + *sensorId) : std::nullopt;
    p.value = value;
    p.measuredAt = time;
    p.status = status;
    return p;
}

// Keeps the fixtures on one wall-clock day, so hours compare directly and a window can be written
// as at(0) to at(12).
DateTime at(int hour, int minute = 0)
{
    return DateTime::wallClock(2024, 5, 10, hour, minute);
}

MeasurementPlotItem item(const QString &indicator, QList<MeasurementPlotPoint> points,
                         QList<MeasurementIndicatorLimit> limits = {})
{
    // The item takes its limits before its points, the reverse of this helper's parameters, which
    // put the limits last so that they can be left out.
    return {indicator, std::move(limits), std::move(points)};
}

// Puts value i at hour i, so a list may hold at most 24 values. The statistics are not filled in,
// so the bounds in the axis tests have to come from the points themselves.
AnalyticsChartSeries seriesOf(const QString &key, const QString &indicator, QList<double> values)
{
    AnalyticsChartSeries s;
    s.key = key;
    s.indicator = indicator;
    for (qsizetype i = 0; i < values.size(); ++i)
        s.points.append({at(int(i)), values.at(i)});
    return s;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. As the Q_OBJECT class is declared in a .cpp file, the generated .moc has
// to be included at the end of the file.
class AnalyticsChartRulesTest : public QObject {
    Q_OBJECT

private slots:
    // The limits of the steps are inclusive: a span of exactly one day still gets 1, exactly 7
    // days 15 and exactly 183 days 30. One microsecond past a day gives 15 and one past 183 days
    // gives 60, so a change from "up to" to "below" fails here.
    void stepForSpan_data()
    {
        QTest::addColumn<qint64>("spanMicros");
        QTest::addColumn<int>("step");
        const qint64 day = DateTime::microsecondsPerDay;
        QTest::newRow("12 hours") << day / 2 << 1;
        QTest::newRow("exactly a day") << day << 1;
        QTest::newRow("a day and 1 µs") << day + 1 << 15;
        QTest::newRow("exactly 7 days") << 7 * day << 15;
        QTest::newRow("30 days") << 30 * day << 30;
        QTest::newRow("exactly 183 days") << 183 * day << 30;
        QTest::newRow("183 days and 1 µs") << 183 * day + 1 << 60;
    }
    void stepForSpan()
    {
        // The fetched type has to be the one the column was declared with, so the microseconds
        // stay qint64 from the row to the call.
        QFETCH(qint64, spanMicros);
        QFETCH(int, step);
        QCOMPARE(RangeModelHelper::stepForSpan(microseconds(spanMicros)), step);
    }

    // Preset keys subtract their exact length from now, while the custom range goes back to a
    // midnight. The label pattern depends on the key and not on the step: 72 hours and 7 days both
    // use step 15 but are labelled "HH" and "dd".
    void buildPlotRange_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<DateTime>("now");
        QTest::addColumn<DateTime>("start");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("pattern");
        const DateTime now = DateTime::wallClock(2024, 5, 10, 14, 30);
        QTest::newRow("12Ч") << RangeKeys::hours12 << now << now.addHours(-12) << 1 << "HH";
        QTest::newRow("24Ч") << RangeKeys::hours24 << now << now.addHours(-24) << 1 << "HH";
        QTest::newRow("72Ч") << RangeKeys::hours72 << now << now.addHours(-72) << 15 << "HH";
        QTest::newRow("7Д") << RangeKeys::days7 << now << now.addHours(-7 * 24) << 15 << "dd";
        QTest::newRow("30Д") << RangeKeys::days30 << now << now.addHours(-30 * 24) << 30 << "dd.MM";
        // From 3 May 00:00 to 10 May 14:30 is 7 days and 14.5 hours, past the inclusive 7-day
        // limit, so the step is 30 and not 15.
        QTest::newRow("custom starts at a midnight")
            << RangeKeys::customRange << now << DateTime::wallClock(2024, 5, 3) << 30 << "dd.MM";
        // With now at midnight the same rule gives exactly 7 days, which still falls under the
        // limit and keeps step 15. The label pattern stays "dd.MM".
        QTest::newRow("custom at midnight is 7 days")
            << RangeKeys::customRange << DateTime::wallClock(2024, 5, 10) << DateTime::wallClock(2024, 5, 3) << 15
            << "dd.MM";
        QTest::newRow("unknown key is 12Ч") << QStringLiteral("5Y") << now << now.addHours(-12) << 1 << "HH";
        QTest::newRow("empty key is 12Ч") << QString() << now << now.addHours(-12) << 1 << "HH";
    }
    void buildPlotRange()
    {
        QFETCH(QString, key);
        QFETCH(DateTime, now);
        QFETCH(DateTime, start);
        QFETCH(int, step);
        QFETCH(QString, pattern);
        // The whole range is compared, so the end must be the given now, without rounding, as well
        // as the start and step being right.
        QCOMPARE(RangeModelHelper::buildPlotRange(key, now), (PlotRange{start, now, step}));
        QCOMPARE(RangeModelHelper::labelPattern(key), pattern);
    }

    // Without a given now the range ends at the growing area's current wall-clock time.
    void buildPlotRangeFollowsTheAreaClock()
    {
        // Noon UTC at an offset of +05:30 is 17:30 on the area's clock. The custom range then
        // starts at midnight seven days before that date, 3 May.
        DateTime::setFixedCurrentTime(DateTime::utc(2024, 5, 10, 12, 0));
        GrowingAreaTimeConverter::configureOffset(QStringLiteral("+0530"));
        const PlotRange range = RangeModelHelper::buildPlotRange(RangeKeys::customRange);
        // The offset and the fixed time are static state that later tests would see. Both are
        // reset before the first QCOMPARE, because a failing QCOMPARE returns from the slot at
        // once and would skip a reset placed after it.
        GrowingAreaTimeConverter::configureOffset(std::nullopt);
        DateTime::setFixedCurrentTime(std::nullopt);
        QCOMPARE(range.end, DateTime::wallClock(2024, 5, 10, 17, 30));
        QCOMPARE(range.start, DateTime::wallClock(2024, 5, 3));
    }

    // Only the first check uses an unknown key. The other two pin the full title of the 7-day
    // range and the distance between axis labels for 30 days, which is one week.
    void titlesOfAnUnknownKeyAreThoseOf12Hours()
    {
        QCOMPARE(RangeModel::getTitle(QStringLiteral("nope")), QStringLiteral("half_of_a_day"));
        QCOMPARE(RangeModel::getFullTitle(RangeKeys::days7), QStringLiteral("seven_days_full"));
        QCOMPARE(RangeModelHelper::axisStep(RangeKeys::days30), hours(7 * 24));
    }

    // A step is rounded up to 1, 2, 5 or 10 times a power of ten: 1.2 gives 2, 3 gives 5, 7 gives
    // 10 and 0.7 gives 1. Exact powers of ten must come back unchanged, which a small
    // floating-point error could otherwise push to the next step.
    void niceStep_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("step");
        QTest::newRow("1000") << 1000.0 << 1000.0;
        QTest::newRow("100") << 100.0 << 100.0;
        QTest::newRow("1") << 1.0 << 1.0;
        QTest::newRow("0.001") << 0.001 << 0.001;
        QTest::newRow("1e-6") << 1e-6 << 1e-6;
        QTest::newRow("1.2") << 1.2 << 2.0;
        QTest::newRow("3") << 3.0 << 5.0;
        QTest::newRow("7") << 7.0 << 10.0;
        QTest::newRow("0.7") << 0.7 << 1.0;
        // Zero, negative and infinite inputs have no usable magnitude and fall back to 1, so a
        // caller gets a positive finite step for them.
        QTest::newRow("0") << 0.0 << 1.0;
        QTest::newRow("negative") << -4.0 << 1.0;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 1.0;
    }
    void niceStep()
    {
        QFETCH(double, x);
        QFETCH(double, step);
        // The leading :: is needed because this slot has the same name and would hide the free
        // function. QCOMPARE compares doubles with a relative tolerance, so tiny rounding
        // differences pass.
        QCOMPARE(::niceStep(x), step);
    }

    // The bounds leave room around the data: 20 to 25 gives 19 to 26. Adding a 15-30 limit widens
    // this to 10 to 35, so limits count as if they were data.
    void axis_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QList<double>>("limit"); // min, max or empty
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::newRow("20 to 25") << QList<double>{20, 25} << QList<double>{} << 19.0 << 26.0;
        // The lower bound for -3 is the -10 that compactNegativeLowerBound gives for a magnitude
        // of 3.
        QTest::newRow("-3 to 5") << QList<double>{-3, 5} << QList<double>{} << -10.0 << 6.0;
        QTest::newRow("-10 to -5") << QList<double>{-10, -5} << QList<double>{} << -20.0 << 2.0;
        // Equal values must not collapse the axis to zero height, so all zeros give 0 to 1. With
        // no values at all the axis is 0 to 110.
        QTest::newRow("0 to 0") << QList<double>{0, 0} << QList<double>{} << 0.0 << 1.0;
        QTest::newRow("a single 7") << QList<double>{7} << QList<double>{} << 0.0 << 8.0;
        QTest::newRow("20 to 25 with a 15-30 limit") << QList<double>{20, 25} << QList<double>{15, 30} << 10.0 << 35.0;
        QTest::newRow("no values") << QList<double>{} << QList<double>{} << 0.0 << 110.0;
    }
    void axis()
    {
        QFETCH(QList<double>, values);
        QFETCH(QList<double>, limit);
        QFETCH(double, min);
        QFETCH(double, max);
        QList<MeasurementIndicatorLimit> limits;
        if (!limit.isEmpty())
            limits.append({at(0), at(23), limit.at(0), limit.at(1)});
        const QList<AnalyticsChartSeries> series{seriesOf("t|sensor|s1|", "air_temperature", values)};
        // No series is focused, so the limits are handed over directly and the lookup is left
        // empty.
        const AxisBounds bounds = CalculatePlotAxisUseCase().call(limits, std::nullopt, {}, series);
        QCOMPARE(bounds, (AxisBounds{min, max}));
    }

    // A focused series brings its own indicator's limits; an unknown focused key changes nothing.
    void axisOfAFocusedSeries()
    {
        // The direct limits are empty in these calls, so the 15-30 limit can only arrive through
        // the lookup. Focusing "a" gives 10 to 35, the same as the 15-30 row of the axis test,
        // which also shows that the 60 to 70 of "b" is left out.
        const QList<AnalyticsChartSeries> series{seriesOf("a", "air_temperature", {20, 25}),
                                                 seriesOf("b", "air_humidity", {60, 70})};
        const auto lookup = [](const QString &indicator) {
            return indicator == QLatin1StringView("air_temperature")
                ? QList<MeasurementIndicatorLimit>{{at(0), at(23), 15, 30}}
                : QList<MeasurementIndicatorLimit>{};
        };
        const CalculatePlotAxisUseCase axis;
        QCOMPARE(axis.call({}, QStringLiteral("a"), lookup, series), (AxisBounds{10, 35}));
        QCOMPARE(axis.call({}, QStringLiteral("gone"), lookup, series), axis.call({}, std::nullopt, lookup, series));
    }

    // The argument is the size of the negative value, passed as a positive number, and the result
    // is the negative bound. It leaves headroom: 8 goes to -20 rather than -10, while 20 and 40
    // both go to -50.
    void compactNegativeLowerBound_data()
    {
        QTest::addColumn<double>("magnitude");
        QTest::addColumn<double>("bound");
        QTest::newRow("3") << 3.0 << -10.0;
        QTest::newRow("8") << 8.0 << -20.0;
        QTest::newRow("20") << 20.0 << -50.0;
        QTest::newRow("40") << 40.0 << -50.0;
    }
    void compactNegativeLowerBound()
    {
        QFETCH(double, magnitude);
        QFETCH(double, bound);
        QCOMPARE(CalculatePlotAxisUseCase::compactNegativeLowerBound(magnitude), bound);
    }

    // The three hour ranges move by a sixth of their length, for example 72 / 6 = 12 hours. The
    // 7-day range moves by one day and the 30-day range by three.
    void panShiftDuration_data()
    {
        QTest::addColumn<QString>("key");
        // The casts to qint64 in the rows matter, because a plain -1 is an int and would not match
        // the column's type.
        QTest::addColumn<qint64>("windowMicros"); // -1: no window
        QTest::addColumn<qint64>("stepMillis");
        const qint64 hour = 3600 * 1000;
        QTest::newRow("12Ч") << RangeKeys::hours12 << qint64(-1) << 2 * hour;
        QTest::newRow("24Ч") << RangeKeys::hours24 << qint64(-1) << 4 * hour;
        QTest::newRow("72Ч") << RangeKeys::hours72 << qint64(-1) << 12 * hour;
        QTest::newRow("7Д") << RangeKeys::days7 << qint64(-1) << 24 * hour;
        QTest::newRow("30Д") << RangeKeys::days30 << qint64(-1) << 72 * hour;
        QTest::newRow("custom without a window") << RangeKeys::customRange << qint64(-1) << 24 * hour;
        // A custom window moves by a quarter of its own length, so one day gives 6 hours. Without
        // a window the step is 24 hours.
        QTest::newRow("custom of one day") << RangeKeys::customRange << DateTime::microsecondsPerDay << 6 * hour;
        // A quarter of 3 ms is 0.75 ms, yet the step must come out as 1 ms; a step of zero would
        // leave the chart where it is.
        QTest::newRow("custom of 3 ms") << RangeKeys::customRange << qint64(3000) << qint64(1);
        QTest::newRow("unknown") << QStringLiteral("?") << qint64(-1) << 2 * hour;
    }
    void panShiftDuration()
    {
        QFETCH(QString, key);
        QFETCH(qint64, windowMicros);
        QFETCH(qint64, stepMillis);
        std::optional<DateTime> start;
        std::optional<DateTime> end;
        // A negative width leaves both ends unset, which is how the rows without a window reach
        // the call.
        if (windowMicros >= 0) {
            start = at(0);
            end = at(0).addMicroseconds(windowMicros);
        }
        // The end is passed before the start. Both have the same type, so swapping them would
        // still compile.
        QCOMPARE(ResolvePlotRangeUseCase().panShiftDuration(end, start, key), milliseconds(stepMillis));
    }

    // A stage started twice in the window is marked once at its earlier start; a start at
    // the window's end counts; a UTC start is shown on the area clock.
    void stageTransitionsInTheWindow()
    {
        GrowingAreaTimeConverter::configureOffset(QStringLiteral("+0200"));
        SectionModel section;
        // At +02:00 these starts are 12:00, 07:00 and 04:00 on 10 May and 03:00 on 9 May. The last
        // lies before the window. They are listed latest first, so the ascending order of the
        // marks cannot come from the input order.
        section.stageTransitions = {
            {QStringLiteral("late"), QStringLiteral("Late"), DateTime::utc(2024, 5, 10, 10), std::nullopt},
            {QStringLiteral("grow"), QStringLiteral("Grow"), DateTime::utc(2024, 5, 10, 5), std::nullopt},
            {QStringLiteral("grow"), QStringLiteral("Grow"), DateTime::utc(2024, 5, 10, 2), std::nullopt},
            {QStringLiteral("before"), QStringLiteral("Before"), DateTime::utc(2024, 5, 9, 1), std::nullopt},
        };
        // Here too the end of the window comes first and its start last, with the section between
        // them.
        const QList<AnalyticsStageTransition> marks =
            ResolveStageTransitionsForPlotUseCase().call(at(12), section, at(0));
        // Reset before the comparisons, so that a failing one cannot leave the offset set for the
        // next test.
        GrowingAreaTimeConverter::configureOffset(std::nullopt);
        QCOMPARE(marks.size(), 2);
        QCOMPARE(marks.at(0).stageId, QStringLiteral("grow"));
        QCOMPARE(marks.at(0).time, at(4));
        QCOMPARE(marks.at(1).stageId, QStringLiteral("late"));
        QCOMPARE(marks.at(1).time, at(12));
    }

    // Exact numbers are pinned so that a key keeps its colour from run to run. Qt's own qHash
    // gives no such promise, as its seed normally changes with each process.
    void stableHashAndPalette()
    {
        QCOMPARE(AnalyticsSeriesColorPalette::stableHash(QStringLiteral("abc")), 102006619u);
        QCOMPARE(AnalyticsSeriesColorPalette::byKey(QStringLiteral("abc")).rgba(), 0xFFD946EFu);
        // A negative index must wrap round to a colour of the palette instead of reaching outside
        // it.
        QCOMPARE(AnalyticsSeriesColorPalette::byIndex(-25).rgba(), AnalyticsSeriesColorPalette::byIndex(1).rgba());
    }

    // Sensor points without an id and values that are not finite are dropped; the other
    // sources form one series each; points come out sorted with their statistics.
    void buildingSeries()
    {
        // Of the nine points three stay with sensor s1: 10, 20 and 30. A blank id is treated like
        // a missing one. The manual point and the point without a source need no id and give the
        // other two series.
        const MeasurementPlotItem temperature = item(
            QStringLiteral("air_temperature"),
            {point(at(3), 30), point(at(1), 10, SourceType::sensor, QStringLiteral("s1"), QStringLiteral(" Comparison ")),
             point(at(2), 20), point(at(2), 5, SourceType::sensor, QStringLiteral("  ")),
             point(at(2), 6, SourceType::sensor, std::nullopt),
             point(at(4), std::numeric_limits<double>::quiet_NaN()),
             point(at(4), std::numeric_limits<double>::infinity()), point(at(5), 1, SourceType::manual, std::nullopt),
             point(at(6), 2, std::nullopt, std::nullopt)},
            {{at(0), at(9), 18, 26}});
        // The only point is NaN, so no series comes of it, but the indicator still gets an entry
        // in the limits map.
        const MeasurementPlotItem dropped =
            item(QStringLiteral("vpd"), {point(at(1), std::numeric_limits<double>::quiet_NaN())});
        const BuildAnalyticsSeriesResult result = BuildAnalyticsSeriesUseCase().call({temperature, dropped});
        QCOMPARE(result.series.size(), 3);
        const AnalyticsChartSeries &sensor = result.series.at(0);
        QCOMPARE(sensor.key, QStringLiteral("air_temperature|sensor|s1|Probe s1"));
        QCOMPARE(sensor.points.size(), 3);
        QCOMPARE(sensor.points.front().time, at(1));
        // The last value is the latest in time, not in the list: 30 at 03:00 is listed first. The
        // average is (10 + 20 + 30) / 3 = 20.
        QCOMPARE(sensor.lastValue, 30.0);
        QCOMPARE(sensor.minValue, 10.0);
        QCOMPARE(sensor.maxValue, 30.0);
        QCOMPARE(sensor.averageValue, 20.0);
        // One marked point is enough to mark the series, and " Comparison " counts despite its
        // blanks and capital letter.
        QVERIFY(sensor.isComparison);
        QCOMPARE(sensor.sourceTitle, QStringLiteral("sensor"));
        QCOMPARE(result.series.at(1).key, QStringLiteral("air_temperature|manual||"));
        QCOMPARE(result.series.at(1).sourceTitle, QStringLiteral("manual_input"));
        QVERIFY(!result.series.at(1).isComparison);
        QCOMPARE(result.series.at(2).key, QStringLiteral("air_temperature|unknown||"));
        QCOMPARE(result.limitsByIndicator.value(QStringLiteral("air_temperature")).size(), 1);
        QVERIFY(result.limitsByIndicator.contains(QStringLiteral("vpd")));
    }

    // Two sensors of one indicator get two colours of the indicator's family, the same in
    // every build whatever order the points come in.
    void coloursDoNotDependOnPointOrder()
    {
        const auto build = [](bool reversed) {
            QList<MeasurementPlotPoint> points{point(at(1), 1, SourceType::sensor, QStringLiteral("a")),
                                               point(at(1), 2, SourceType::sensor, QStringLiteral("b")),
                                               point(at(1), 3, SourceType::meteo, std::nullopt)};
            if (reversed)
                std::reverse(points.begin(), points.end());
            QHash<QString, QRgb> colours;
            for (const AnalyticsChartSeries &s :
                 BuildAnalyticsSeriesUseCase().call({item(QStringLiteral("air_humidity"), points)}).series)
                colours.insert(s.key, s.color.rgba());
            return colours;
        };
        // The colours are compared by series key, so the order of the series does not matter here.
        // The set drops duplicates, so a size of 3 means that the weather source also differs from
        // both sensors.
        const QHash<QString, QRgb> forward = build(false);
        QCOMPARE(forward.size(), 3);
        QCOMPARE(build(true), forward);
        QCOMPARE(QSet<QRgb>(forward.cbegin(), forward.cend()).size(), 3);
    }

    // A point seen in two overlapping replies is kept once (the later copy); the lists stay
    // sorted; a point of the same time from another sensor is kept.
    void mergeKeepsEqualPointsOnce()
    {
        const QList<MeasurementPlotItem> older{
            item(QStringLiteral("vpd"), {point(at(1), 1), point(at(2), 2)}, {{at(0), at(5), 1, 2}})};
        QList<MeasurementPlotPoint> newerPoints{point(at(2), 2), point(at(2), 9, SourceType::sensor, QStringLiteral("s2")),
                                                point(at(3), 3)};
        // The two copies differ by 400 microseconds and must still count as one point, so equality
        // works on whole milliseconds.
        newerPoints[0].measuredAt = at(2).addMicroseconds(400); // the same millisecond
        const QList<MeasurementPlotItem> newer{item(QStringLiteral("vpd"), newerPoints, {{at(0), at(5), 1, 2}}),
                                               item(QStringLiteral("dpd"), {point(at(1), 5)})};
        const QList<MeasurementPlotItem> merged = PlotItemCache::merge(older, newer);
        // The known indicator keeps its place and the new one follows it.
        QCOMPARE(merged.size(), 2);
        QCOMPARE(merged.at(0).indicator, QStringLiteral("vpd"));
        QCOMPARE(merged.at(1).indicator, QStringLiteral("dpd"));
        const QList<MeasurementPlotPoint> &points = merged.at(0).measurements;
        // Two older and three newer points make five, and one duplicate leaves four. Sensor s2's 9
        // at 02:00 survives because the sensor is part of what makes points equal.
        QCOMPARE(points.size(), 4);
        QVERIFY(std::is_sorted(points.cbegin(), points.cend(),
                               [](const auto &a, const auto &b) { return a.measuredAt < b.measuredAt; }));
        QCOMPARE(std::count_if(points.cbegin(), points.cend(), [](const auto &p) { return p.value == 2; }), 1);
        // Both replies carry the same limit, which must be kept once as well.
        QCOMPARE(merged.at(0).indicatorLimits.size(), 1);
    }

    // A window cut from the cache's series is what building that window gives: the same
    // series in the same order, colours, points, statistics, comparison marks and limits.
    void cachedSeriesCutAWindowAsABuildDoes_data()
    {
        QTest::addColumn<int>("fromMinute");
        QTest::addColumn<int>("toMinute");
        QTest::newRow("everything") << -60 << 24 * 60;
        // Points at minutes 30 and 150 belong to the window, including both points of the second
        // indicator, which lie exactly on its ends.
        QTest::newRow("both ends on points") << 30 << 150;
        // From minute 16 the first point of b is at 20 and that of a at 25, because a skips 20.
        // The order of the series therefore differs from a window starting at 0. The marked point
        // at 60 is outside.
        QTest::newRow("sensor b first, no comparison mark") << 16 << 50;
        QTest::newRow("the comparison mark inside") << 40 << 70;
        // Sensor a ends at 180. The colour of b depends on which sensors are in the window, so the
        // colours of the full build cannot simply be reused for a cut.
        QTest::newRow("sensor a gone: b takes its colour") << 190 << 400;
        QTest::newRow("before every point") << -60 << -1;
        // Points lie on multiples of five minutes, so this window holds none, although it is
        // inside the data. No series may come back for it.
        QTest::newRow("between the points") << 1 << 4;
    }
    void cachedSeriesCutAWindowAsABuildDoes()
    {
        QFETCH(int, fromMinute);
        QFETCH(int, toMinute);
        // Sensors a and b share most times, a ends early; b's first point comes first from 15
        // on; one of a's points is marked as a comparison; one point has no sensor id and one
        // is no number (both left out); a weather source and a second indicator.
        const auto t = [](int minute) { return at(0).addMinutes(minute); };
        QList<MeasurementPlotPoint> temperature;
        for (int minute = 0; minute <= 300; minute += 5) {
            // The two conditions give a its gap at 20 and its early end at 180, which the rows
            // above rely on.
            if (minute <= 180 && minute != 20)
                temperature.append(point(t(minute), minute, SourceType::sensor, QStringLiteral("a"),
                                         minute == 60 ? QStringLiteral("comparison") : QStringLiteral("ok")));
            temperature.append(point(t(minute), -minute / 2.0, SourceType::sensor, QStringLiteral("b")));
            if (minute == 100)
                temperature.append(point(t(minute), 7, SourceType::sensor, std::nullopt));
            if (minute == 110)
                temperature.append(point(t(minute), std::numeric_limits<double>::quiet_NaN()));
            if (minute % 60 == 0 && minute > 0)
                temperature.append(point(t(minute), 1.5 * minute, SourceType::meteo, std::nullopt));
        }
        // The temperature limits leave a gap from 100 to 200, so different windows meet different
        // limits: 30 to 150 overlaps only the first and 190 to 400 only the second.
        const QList<MeasurementPlotItem> items{
            item(QStringLiteral("air_temperature"), temperature, {{t(0), t(100), 18, 26}, {t(200), t(300), 1, 2}}),
            item(QStringLiteral("vpd"), {point(t(30), 1), point(t(150), 2)})};

        // The direct build of the window serves as the expected result, and the cache is built
        // from the complete items and then cut. A rule added to one path must be added to the
        // other, or this test fails.
        const BuildAnalyticsSeriesResult expected = BuildAnalyticsSeriesUseCase().call(items, t(fromMinute), t(toMinute));
        const BuildAnalyticsSeriesResult cut = AnalyticsSeriesCache(items).window(t(fromMinute), t(toMinute));
        // This has to come before the loop: a failing QCOMPARE leaves the slot, so the loop never
        // indexes past the end of a shorter list. The point counts are compared first for the same
        // reason.
        QCOMPARE(cut.series.size(), expected.series.size());
        for (qsizetype i = 0; i < expected.series.size(); ++i) {
            const AnalyticsChartSeries &a = cut.series.at(i);
            const AnalyticsChartSeries &b = expected.series.at(i);
            QCOMPARE(a.key, b.key);
            QCOMPARE(a.color, b.color);
            QCOMPARE(a.isComparison, b.isComparison);
            QCOMPARE(a.title, b.title);
            QCOMPARE(a.sourceTitle, b.sourceTitle);
            QCOMPARE(a.unit, b.unit);
            QVERIFY(a.sourceType == b.sourceType);
            QCOMPARE(a.points.size(), b.points.size());
            for (qsizetype k = 0; k < b.points.size(); ++k) {
                QCOMPARE(a.points.at(k).time, b.points.at(k).time);
                QCOMPARE(a.points.at(k).value, b.points.at(k).value);
            }
            QCOMPARE(a.minValue, b.minValue);
            QCOMPARE(a.maxValue, b.maxValue);
            QCOMPARE(a.averageValue, b.averageValue);
            QCOMPARE(a.lastValue, b.lastValue);
            // The points around the window are the whole cached series, the window's a run of it.
            const auto run = std::search(a.cachedPoints.cbegin(), a.cachedPoints.cend(), a.points.cbegin(),
                                         a.points.cend(), [](const AnalyticsChartPoint &p, const AnalyticsChartPoint &q) {
                                             return p.time == q.time && p.value == q.value;
                                         });
            // std::search returns the end when the window's points do not occur as one unbroken
            // run. Only the cut series is checked for this, as the surrounding points are what the
            // cache adds.
            QVERIFY(run != a.cachedPoints.cend());
            QVERIFY(a.cachedPoints.size() >= a.points.size());
        }
        // Equal key counts plus every expected key being present mean the same set of indicators.
        // For the limits themselves only the number is compared.
        QCOMPARE(cut.limitsByIndicator.keys().size(), expected.limitsByIndicator.keys().size());
        for (auto it = expected.limitsByIndicator.cbegin(); it != expected.limitsByIndicator.cend(); ++it) {
            QVERIFY(cut.limitsByIndicator.contains(it.key()));
            QCOMPARE(cut.limitsByIndicator.value(it.key()).size(), it.value().size());
        }
    }

    // Both ends of the window are included; items without points in it are dropped; limits
    // that only touch the window are kept.
    void sliceIncludesBothEnds()
    {
        // The limit from 0 to 2 shares just the instant 02:00 with the window and stays, while the
        // one from 5 to 6 goes. The only "dpd" point is at 08:00, so that item disappears
        // entirely.
        const QList<MeasurementPlotItem> items{
            item(QStringLiteral("vpd"), {point(at(1), 1), point(at(2), 2), point(at(3), 3), point(at(4), 4)},
                 {{at(0), at(2), 1, 2}, {at(5), at(6), 1, 2}}),
            item(QStringLiteral("dpd"), {point(at(8), 5)})};
        const QList<MeasurementPlotItem> slice = PlotItemCache::slice(items, at(2), at(3));
        QCOMPARE(slice.size(), 1);
        QCOMPARE(slice.at(0).measurements.size(), 2);
        QCOMPARE(slice.at(0).indicatorLimits.size(), 1);
    }

    // The section id is percent-encoded, while letters, digits, "_" and "-" stay as they are. The
    // percent sign is encoded too, which keeps keys distinct: "a/b" becomes "a%2Fb", and an id
    // that is literally "a%2Fb" becomes "a%252Fb". A change to the prefix or the encoding would
    // make orders stored under the old keys unreachable.
    void orderKey_data()
    {
        QTest::addColumn<QString>("sectionId");
        QTest::addColumn<QString>("key");
        QTest::newRow("plain id") << "Bed_1-a" << "analytics_series_order_v1_Bed_1-a";
        QTest::newRow("slash") << "a/b" << "analytics_series_order_v1_a%2Fb";
        QTest::newRow("blank and percent") << "a b%" << "analytics_series_order_v1_a%20b%25";
    }
    void orderKey()
    {
        QFETCH(QString, sectionId);
        QFETCH(QString, key);
        QCOMPARE(SeriesOrderStorageUseCase::preferenceKey(sectionId), key);
    }
};

ZELVANE_TEST_MAIN(AnalyticsChartRulesTest)

} // namespace analytics_chart_rules_test

#include "analytics_chart_rules_test.moc"
