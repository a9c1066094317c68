// The pure rules of the sensor charts: the value axis, the time ticks and the start of the
// line, and the small charts' formula expansion and value-axis bounds.

#include "test_main.h"

#include "charts/axis/chart_time_helper.h"
#include "charts/axis/chart_y_axis_helper.h"
#include "charts/data/range_model.h"
#include "charts_for_all_sensors/application/all_sensors_chart_values.h"

#include <QApplication>
#include <QFont>
#include <QTest>

#include <optional>

namespace chart_axis_and_values_test {

namespace {

// Every date in the tests falls in May 2024, so the first argument is the day of the month and the
// second the hour: at(10, 10) is 10:00 on the 10th, not ten past ten.
DateTime at(int day, int hour, int minute = 0, int second = 0)
{
    return DateTime::wallClock(2024, 5, day, hour, minute, second);
}

// An empty sensor leaves sensorId at its default, which is how the formula points are built and
// why they share one group. The value is a constant 1 because the checks look only at times and
// source types.
MeasurementPlotPoint point(const DateTime &time, SourceType source, const QString &sensor = QString())
{
    MeasurementPlotPoint p;
    p.sourceType = source;
    if (!sensor.isEmpty())
        p.sensorId = sensor;
    p.value = 1;
    p.measuredAt = time;
    return p;
}

ChartValue valueOf(double v, std::optional<double> min = std::nullopt, std::optional<double> max = std::nullopt)
{
    ChartValue value;
    value.value = v;
    value.limitMin = min;
    value.limitMax = max;
    return value;
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// its namesake, which then runs once per row. The pairing is by name, so rename both together. The
// class has no fields, so no test depends on another having run. Q_OBJECT in a source file needs
// the generated .moc included at the end.
class ChartAxisAndValuesTest : public QObject {
    Q_OBJECT

private slots:
    void valueAxis_data()
    {
        QTest::addColumn<std::optional<double>>("cap");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::addColumn<double>("step");
        QTest::addColumn<int>("decimals");
        // Row values must have exactly the column's type, so the missing cap is a typed empty
        // optional and not a bare std::nullopt.
        const std::optional<double> none;
        QTest::newRow("nothing: one unit in five steps") << none << 0.0 << 0.0 << 0.0 << 1.0 << 0.2 << 1;
        // Five steps of 2 up from 18 give 28, which leaves room above 23.4.
        QTest::newRow("temperatures") << none << 23.4 << 18.1 << 18.0 << 28.0 << 2.0 << 0;
        // A fifth step of 1 from 96 would reach 101, so the axis stops at 100 with four steps.
        QTest::newRow("percent cut at the cap") << std::optional<double>(100) << 100.0 << 96.0 << 96.0 << 100.0 << 1.0 << 0;
        // The data spans only 400, yet the step is 10000: the size of the values sets it here, not
        // their spread.
        QTest::newRow("large values, narrow span") << none << 12500.0 << 12100.0 << 10000.0 << 60000.0 << 10000.0 << 0;
        // The lower bound need not be a multiple of the step: -20 plus five steps of 100 is 480.
        QTest::newRow("small negative margin, five steps up") << none << 400.0 << -12.0 << -20.0 << 480.0 << 100.0 << 0;
    }

    void valueAxis()
    {
        QFETCH(std::optional<double>, cap);
        QFETCH(double, maximum);
        QFETCH(double, minimum);
        // The maximum comes before the minimum, and both are doubles, so swapping them would still
        // compile. The 200 is the height in pixels that the scale check below divides: the
        // temperatures row spans 10 units and gives 20 pixels per unit.
        const ChartYAxisConfig axis = ChartYAxisHelper::build(cap, maximum, minimum, 200);
        QTEST(axis.displayMin, "lower");
        QTEST(axis.displayMax, "upper");
        QTEST(axis.step, "step");
        QTEST(axis.decimals, "decimals");
        QCOMPARE(axis.pixelsPerUnit, 200 / (axis.displayMax - axis.displayMin));
    }

    // Narrow labels still get the minimum column; long labels widen it.
    void leftPaddingFollowsTheWidestLabel()
    {
        QFont font;
        // A pixel size keeps the label width from depending on the screen's resolution, as a point
        // size would.
        font.setPixelSize(8);
        QCOMPARE(ChartYAxisHelper::resolveLeftPadding(ChartYAxisHelper::build(std::nullopt, 1, 0, 100), font), 35.0);
        font.setPixelSize(14);
        const ChartYAxisConfig wide = ChartYAxisHelper::build(std::nullopt, 1234567, 1000000, 100);
        QVERIFY(ChartYAxisHelper::resolveLeftPadding(wide, font) > 35.0);
    }

    void axisTicks_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<DateTime>("start");
        QTest::addColumn<DateTime>("end");
        QTest::addColumn<QList<DateTime>>("ticks");
        // 2024-05-06 is a Monday.
        QList<DateTime> week;
        for (int day = 7; day <= 13; ++day)
            week.append(at(day, 0));
        // The end is not a midnight and still gets a tick, making eight in all; the start at 13:20
        // on the 6th gets none.
        week.append(at(13, 13, 20));
        QTest::newRow("7 days: the midnights, then the end") << RangeKeys::days7 << at(6, 13, 20) << at(13, 13, 20) << week;
        // Here the end is itself a whole hour and must appear once, not twice.
        QTest::newRow("12 hours: whole hours after the start")
            << RangeKeys::hours12 << at(10, 9, 30) << at(10, 12, 0) << QList<DateTime>{at(10, 10), at(10, 11), at(10, 12)};
        // 13:00 is odd and appears only because it is the end.
        QTest::newRow("24 hours: even hours, a start on one is skipped")
            << RangeKeys::hours24 << at(10, 8) << at(10, 13) << QList<DateTime>{at(10, 10), at(10, 12), at(10, 13)};
        // An empty span still yields one tick, while a reversed one yields none.
        QTest::newRow("end equal to start") << RangeKeys::hours12 << at(10, 9, 30) << at(10, 9, 30)
                                            << QList<DateTime>{at(10, 9, 30)};
        QTest::newRow("end before start") << RangeKeys::hours12 << at(10, 9) << at(10, 8) << QList<DateTime>();
    }

    void axisTicks()
    {
        QFETCH(QString, key);
        QFETCH(DateTime, start);
        QFETCH(DateTime, end);
        QTEST(ChartTimeHelper::axisTicks(key, start, end), "ticks");
    }

    // The axis runs one whole step past the slot that holds now.
    void rangeReachesAStepPastNow()
    {
        const auto [start, end] = ChartTimeHelper::calculateRange(RangeKeys::hours12, at(10, 12, 20));
        // The start is exactly twelve hours back and is not rounded to the hour.
        QCOMPARE(start, at(10, 0, 20));
        // 12:20 lies in the slot from 12:00 to 13:00, and one more hour gives 14:00. With day
        // steps the slot ends at midnight on the 11th, so the axis ends on the 12th.
        QCOMPARE(end, at(10, 14));
        QCOMPARE(ChartTimeHelper::calculateRange(RangeKeys::days7, at(10, 12, 20)).second, at(12, 0));
    }

    void lineStartsAtEarlyData()
    {
        const DateTime start = at(10, 0);
        // The first time in the list decides. These cases bracket the cutoff: data 1.5 hours after
        // the start moves it, data 3 hours after does not. The start also stays put when the last
        // argument is true, or when the data begins before it.
        QCOMPARE(ChartTimeHelper::alignStartToFirstData(RangeKeys::hours12, start, {at(10, 1, 30), at(10, 5)}, false),
                 at(10, 1, 30));
        QCOMPARE(ChartTimeHelper::alignStartToFirstData(RangeKeys::hours12, start, {at(10, 3)}, false), start);
        QCOMPARE(ChartTimeHelper::alignStartToFirstData(RangeKeys::hours12, start, {at(10, 1)}, true), start);
        QCOMPARE(ChartTimeHelper::alignStartToFirstData(RangeKeys::hours12, start, {at(9, 23)}, false), start);
    }

    void formulaExpansion_data()
    {
        QTest::addColumn<DateTime>("end");
        QTest::addColumn<QList<DateTime>>("times");
        const QList<DateTime> copies{at(10, 10), at(10, 10, 1), at(10, 10, 2), at(10, 10, 3)};
        // The next copy would fall at 10:04, past the end at 10:03:30. With the end at exactly
        // 10:04 that copy is kept, so the end is inclusive.
        QTest::newRow("end mid-step: no copy at the end") << at(10, 10, 3, 30) << copies;
        QTest::newRow("end on the grid: a copy at the end") << at(10, 10, 4) << copies + QList<DateTime>{at(10, 10, 4)};
    }

    void formulaExpansion()
    {
        QFETCH(DateTime, end);
        // The final 1 is the step in minutes, and the original point stays first in the result.
        const QList<MeasurementPlotPoint> expanded =
            AllSensorsChartValues::expandCalculatedMeasurements({point(at(10, 10), SourceType::calculated)}, end, 1);
        QList<DateTime> times;
        for (const MeasurementPlotPoint &p : expanded)
            times.append(p.measuredAt);
        QTEST(times, "times");
    }

    // A formula value repeats up to the next value of its own group only; sensor values pass.
    void formulaRepeatsUpToItsNextValue()
    {
        // The sensor point at 10:02 sits between the two formula values to show that it does not
        // cut the repetition short.
        const QList<MeasurementPlotPoint> sorted{point(at(10, 10), SourceType::calculated),
                                                 point(at(10, 10, 2), SourceType::sensor, QStringLiteral("s1")),
                                                 point(at(10, 10, 5), SourceType::calculated)};
        const QList<MeasurementPlotPoint> expanded =
            AllSensorsChartValues::expandCalculatedMeasurements(sorted, at(10, 10, 5), 1);
        QList<DateTime> formula;
        int sensors = 0;
        for (const MeasurementPlotPoint &p : expanded) {
            if (p.sourceType == SourceType::calculated)
                formula.append(p.measuredAt);
            else
                ++sensors;
        }
        // Copies of the first value must stop at 10:04; one more would put 10:05 in the list twice
        // and fail the comparison. The extra parentheses keep the macro from splitting the list at
        // its commas.
        QCOMPARE(formula, (QList<DateTime>{at(10, 10), at(10, 10, 1), at(10, 10, 2), at(10, 10, 3), at(10, 10, 4),
                                           at(10, 10, 5)}));
        QCOMPARE(sensors, 1);
    }

    void verticalBounds_data()
    {
        QTest::addColumn<QList<ChartValue>>("values");
        QTest::addColumn<QList<GreenZonePointValue>>("zones");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        // The margin is 1 on each side, more than a fifth of the span, which would be only 0.4.
        QTest::newRow("5 and 7") << QList<ChartValue>{valueOf(5), valueOf(7)} << QList<GreenZonePointValue>() << 4.0 << 8.0;
        // With no spread the top still gets a margin of 1, but the bottom drops to zero.
        QTest::newRow("all 3") << QList<ChartValue>{valueOf(3), valueOf(3)} << QList<GreenZonePointValue>() << 0.0 << 4.0;
        // The span is 52, and a fifth of it, 10.4, goes on top. The same margin below would give
        // -22.4, but the expected bound is -20.
        QTest::newRow("-12 to 40") << QList<ChartValue>{valueOf(-12), valueOf(40)} << QList<GreenZonePointValue>()
                                   << -20.0 << 50.4;
        // Limits widen the range as values do: 50 to 80 spans 30, and a fifth of that, 6, on each
        // side gives 44 and 86.
        QTest::newRow("50 under limits 60-80") << QList<ChartValue>{valueOf(50, 60, 80)} << QList<GreenZonePointValue>()
                                               << 44.0 << 86.0;
        QTest::newRow("a zone alone") << QList<ChartValue>() << QList<GreenZonePointValue>{{at(10, 1), 10, 20}}
                                      << 8.0 << 22.0;
        QTest::newRow("nothing") << QList<ChartValue>() << QList<GreenZonePointValue>() << 0.0 << 100.0;
    }

    void verticalBounds()
    {
        QFETCH(QList<ChartValue>, values);
        QFETCH(QList<GreenZonePointValue>, zones);
        const MinMaxRange bounds = AllSensorsChartValues::verticalBounds(values, zones);
        QTEST(bounds.minValue, "lower");
        QFETCH(double, upper);
        // 50.4 has no exact binary form, so the sum may differ in its last bits. The tolerance is
        // relative, so a row expecting an upper bound of 0 would match only an exact zero.
        QVERIFY(qFuzzyCompare(bounds.maxValue, upper));
    }

    void errorStatus_data()
    {
        QTest::addColumn<std::optional<QString>>("status");
        QTest::addColumn<bool>("isError");
        QTest::newRow("absent") << std::optional<QString>() << false;
        QTest::newRow("empty") << std::optional<QString>(QString()) << false;
        // Letter case does not matter, but the padded row shows that whitespace does: a leading
        // space turns an accepted status into an error.
        QTest::newRow("OK in capitals") << std::optional<QString>(QStringLiteral("OK")) << false;
        QTest::newRow("Normal") << std::optional<QString>(QStringLiteral("Normal")) << false;
        QTest::newRow("padded ok is not trimmed") << std::optional<QString>(QStringLiteral(" ok")) << true;
        QTest::newRow("offline") << std::optional<QString>(QStringLiteral("offline")) << true;
    }

    void errorStatus()
    {
        QFETCH(std::optional<QString>, status);
        QTEST(AllSensorsChartValues::isErrorStatus(status), "isError");
    }
};

// The padding test creates a QFont, which needs a running GUI application object, so a main
// without one would not do here.
ZELVANE_TEST_MAIN(ChartAxisAndValuesTest)

} // namespace chart_axis_and_values_test

#include "chart_axis_and_values_test.moc"
