// The inner page's rules without a window or a backend: the choice of one latest value per
// indicator, the sensor matrix, the seeded value, the tab table, the breakpoints and the
// truncations.

#include "test_main.h"

#include "common/models/indicator.h"
#include "common/utils/routes/specific_chart_navigation_args.h"
#include "inner_page/page/inner_page_breakpoints.h"
#include "inner_page/page/inner_page_tabs.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/warmhouse/application/last_measurement_rules.h"
#include "inner_page/page/warmhouse/navigation/selectors.h"
#include "inner_page/page/warmhouse/navigation/title_bar.h"
#include "inner_page/page/warmhouse/pop_ups/indicator_sheets.h"

#include <QApplication>

namespace inner_page_rules_test {

namespace {

// "indicator@minute" with a source: "t@5" is measured at 10:05, "t" has no time.
MeasurementLastItem item(const QString &text, const QString &source = QStringLiteral("sensor"), int sensors = 0)
{
    MeasurementLastItem result;
    // Splitting keeps empty parts, so there is a first part even for an empty text, and "@7" gives
    // an item with an empty indicator measured at 10:07.
    const QStringList parts = text.split(u'@');
    result.indicator = parts.first();
    result.sourceType = source;
    if (parts.size() > 1)
        result.measuredAt = DateTime::utc(2024, 5, 1, 10, parts.last().toInt());
    // The minute doubles as the value, so a test can tell from the value alone which item won:
    // "t@5" carries 5, an untimed "t" carries -1.
    result.value = parts.size() > 1 ? parts.last().toDouble() : -1;
    // The sensors get only an id and no status, enough for rules that ask whether per-sensor
    // values exist.
    for (int i = 0; i < sensors; ++i)
        {
        MeasurementLastSensorValue value;
        value.sensorId = QString::number(i);
        result.sensors.append(value);
    }
    return result;
}

// Builds a reply from a blank-separated spec, in the order written. The items keep the default
// source "sensor" and have no per-sensor values, so a test that needs either calls item() itself.
QList<MeasurementLastItem> items(const QString &spec)
{
    QList<MeasurementLastItem> list;
    for (const QString &part : spec.split(u' ', Qt::SkipEmptyParts))
        list.append(item(part));
    return list;
}

// Both statuses are optional, so a test can tell a status that never came from one that came as
// text.
MeasurementLastSensorValue sensorValue(std::optional<QString> sensorStatus, std::optional<QString> status)
{
    MeasurementLastSensorValue value;
    value.sensorId = QStringLiteral("x");
    value.sensorStatus = sensorStatus;
    value.status = status;
    return value;
}

BackendSensor sensor(const QString &id, const QString &indicator, std::optional<double> value, const QString &status)
{
    BackendSensor result;
    result.id = id;
    result.indicator = indicator;
    // The sensor stays without a measurement only when both the value and the status are missing.
    // No value with the status "error" still gives a measurement, one that has a status and
    // nothing to average.
    if (value || !status.isEmpty())
        result.measurement = BackendSensorMeasurement{.value = value, .status = status};
    return result;
}

} // namespace

// Qt Test runs a slot once for each row of the slot with the same name and the suffix _data, and
// QFETCH finds a column by its name and exact type. The slots share no members, so each builds its
// own input and can run alone.
class InnerPageRulesTest : public QObject {
    Q_OBJECT

private slots:
    // The expected value names the winner, since item() copies the minute into the value. The
    // order in the reply must not matter when the times differ, hence the pair of rows with 0 and
    // 5 swapped.
    void pickLatest_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<double>("chosen");
        QTest::newRow("later second") << "t@0 t@5" << 5.0;
        QTest::newRow("later first") << "t@5 t@0" << 5.0;
        QTest::newRow("equal times keep the first") << "t@3 t@3" << 3.0;
        // The untimed item comes first with -1, so 1 shows that having a time is enough to replace
        // it.
        QTest::newRow("untimed is replaced by any") << "t t@1" << 1.0;
        // The reverse order: the untimed item comes last and would give -1 if the later position
        // decided.
        QTest::newRow("untimed never replaces a timed one") << "t@2 t" << 2.0;
        QTest::newRow("all untimed: the last") << "t t" << -1.0;
    }
    void pickLatest()
    {
        QFETCH(QString, reply);
        QFETCH(double, chosen);
        QCOMPARE(LastMeasurementRules::pickLatest(items(reply)).value, chosen);
        // An empty reply gives a default item, so callers recognise "nothing chosen" by the empty
        // indicator.
        QVERIFY(LastMeasurementRules::pickLatest({}).indicator.isEmpty());
    }

    // Narrow windows drop manual and weather values without per-sensor values.
    void accumulate_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("sensors");
        // The expected answer when the second argument of shouldAccumulate is false. With true the
        // answer is the same for all rows, so it has no column.
        QTest::addColumn<bool>("narrow");
        QTest::newRow("sensor") << "sensor" << 0 << true;
        QTest::newRow("calculated") << "calculated" << 0 << true;
        QTest::newRow("manual") << "manual" << 0 << false;
        // Differs from the row above only in its two sensors, which turn the answer from false to
        // true.
        QTest::newRow("manual with sensors") << "manual" << 2 << true;
        QTest::newRow("meteo") << "meteo" << 0 << false;
        QTest::newRow("unknown") << "radio" << 0 << false;
        // The source is compared without the blanks around it.
        QTest::newRow("sensor with blanks") << " sensor " << 0 << true;
    }
    void accumulate()
    {
        QFETCH(QString, source);
        QFETCH(int, sensors);
        QFETCH(bool, narrow);
        const MeasurementLastItem value = item(QStringLiteral("t@1"), source, sensors);
        // With true even the unknown source "radio" is accepted; the source and the sensors count
        // only in the next check.
        QVERIFY(LastMeasurementRules::shouldAccumulate(value, true));
        QCOMPARE(LastMeasurementRules::shouldAccumulate(value, false), narrow);
    }

    // group() returns two maps under the same codes: all readings of an indicator, and the one
    // that the latest-value rule picks from them.
    void groupsKeepFirstAppearanceAndSkipBlankCodes()
    {
        QList<MeasurementLastItem> reply = items(QStringLiteral("co2@4 t@1 co2@9 t@0"));
        // Put between two valid items, the item without a code must add no key and must not
        // disturb the grouping of those after it.
        reply.insert(1, item(QStringLiteral("@7")));
        const auto grouped = LastMeasurementRules::group(reply, true);
        QCOMPARE(grouped.all.keys(), (QList<QString>{QStringLiteral("co2"), QStringLiteral("t")}));
        // Both co2 readings, 4 and 9, stay in the group although another indicator stands between
        // them.
        QCOMPARE(grouped.all.value(QStringLiteral("co2"))->size(), 2);
        QCOMPARE(grouped.latest.value(QStringLiteral("co2")).value, 9.0);
        // The reading of 1 wins over the 0 that comes later in the reply, so the time decides and
        // not the position.
        QCOMPARE(grouped.latest.value(QStringLiteral("t")).value, 1.0);
    }

    // Each sensor lands in exactly one count, and its own status goes before the status of its
    // value. Case and surrounding blanks are ignored.
    void matrixClassification()
    {
        MeasurementLastItem value = item(QStringLiteral("t@1"));
        // In order: a cross, since " ERROR " outranks the warning beside it; a warning dot; an
        // error dot; a normal dot; a normal dot for missing statuses; and a cross for
        // invalid_value although the value is normal. That makes 2 + 1 + 1 + 2 = 6 sensors.
        value.sensors = {sensorValue(QStringLiteral(" ERROR "), QStringLiteral("warning")),
                         sensorValue(QStringLiteral("ok"), QStringLiteral("WARNING")),
                         sensorValue(QStringLiteral("ok"), QStringLiteral(" error")),
                         sensorValue(QStringLiteral("ok"), QStringLiteral("ok")),
                         sensorValue(std::nullopt, std::nullopt),
                         sensorValue(QStringLiteral("invalid_value"), QStringLiteral("normal"))};
        const auto counts = LastMeasurementRules::matrixCounts(value);
        // QVERIFY leaves the slot on failure, so the next line never dereferences an empty
        // optional.
        QVERIFY(counts);
        QCOMPARE(*counts, (LastMeasurementRules::MatrixCounts{.errorCrosses = 2, .errorDots = 1, .warningDots = 1,
                                                               .normalDots = 2}));
        // Without sensors there is no matrix at all: the result is an empty optional, not four
        // zeros.
        value.sensors.clear();
        QVERIFY(!LastMeasurementRules::matrixCounts(value));
        QVERIFY(!LastMeasurementRules::matrixCounts(std::nullopt));
    }

    // Only the second sensor's status varies; the first stays "OK", so the expected status shows
    // what the second one does to the whole.
    void seed_data()
    {
        QTest::addColumn<QString>("secondStatus");
        QTest::addColumn<QString>("status");
        QTest::newRow("ok and normal") << "normal" << "normal";
        // A status text that is not a known good one counts as an error.
        QTest::newRow("another text") << "drifting" << "error";
        // The second sensor still has its value 22, so it has a measurement with an empty status,
        // and that does not count as an error.
        QTest::newRow("empty") << "" << "normal";
    }
    void seed()
    {
        QFETCH(QString, secondStatus);
        QFETCH(QString, status);
        // For "t" only the first two sensors count. The third has no value and the fourth belongs
        // to co2, so neither may touch the average, and their "error" must not reach the status.
        const QList<BackendSensor> sensors{sensor(QStringLiteral("a"), QStringLiteral("t"), 20, QStringLiteral("OK")),
                                           sensor(QStringLiteral("b"), QStringLiteral("t"), 22, secondStatus),
                                           sensor(QStringLiteral("c"), QStringLiteral("t"), std::nullopt, QStringLiteral("error")),
                                           sensor(QStringLiteral("d"), QStringLiteral("co2"), 900, QStringLiteral("error"))};
        const auto seeded = LastMeasurementRules::seedFromSectionSensors(sensors, QStringLiteral("t"));
        QVERIFY(seeded);
        // The mean of 20 and 22. Letting the co2 value 900 in would give 314.
        QCOMPARE(seeded->value, 21.0);
        QCOMPARE(seeded->status, status);
        QCOMPARE(seeded->sourceType, QStringLiteral("sensor"));
        // The seeded value has no time, and by the rule tested in pickLatest an untimed value
        // gives way to a timed one.
        QVERIFY(!seeded->measuredAt);
        // The sensor without a value is left out of the per-sensor list as well.
        QCOMPARE(seeded->sensors.size(), 2);
        // No sensor measures "ph", so there is nothing to seed and the optional is empty.
        QVERIFY(!LastMeasurementRules::seedFromSectionSensors(sensors, QStringLiteral("ph")));
    }

    // The column "tab" is the chosen index and "shown" the place in the table that is opened for
    // it. An owner's index outside the table falls back to 0, while an employee's 2 or 4 ends at
    // 1.
    void tabIndexResolution_data()
    {
        QTest::addColumn<bool>("wide");
        QTest::addColumn<bool>("employee");
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("view");
        QTest::newRow("wide monitoring") << true << false << 8 << 8 << "MonitoringTableLayout";
        QTest::newRow("wide beyond") << true << false << 9 << 0 << "WarmhouseLayoutWeb";
        QTest::newRow("wide employee tasks") << true << true << 1 << 1 << "TaskLargeScreenLayout";
        QTest::newRow("wide employee on 2") << true << true << 2 << 1 << "TaskLargeScreenLayout";
        // The narrow table ends before the registry, so 6 gives the first tab, although 8 is valid
        // in the wide table.
        QTest::newRow("narrow registry") << false << false << 6 << 0 << "WarmhouseLayout";
        QTest::newRow("narrow analytics") << false << false << 7 << 0 << "WarmhouseLayout";
        QTest::newRow("narrow climate") << false << false << 5 << 5 << "ClimatePage";
        QTest::newRow("narrow employee day tasks") << false << true << 4 << 1 << "TaskForDayPageContent";
        QTest::newRow("negative") << false << false << -1 << 0 << "WarmhouseLayout";
    }
    void tabIndexResolution()
    {
        QFETCH(bool, wide);
        QFETCH(bool, employee);
        QFETCH(int, tab);
        QFETCH(int, shown);
        QFETCH(QString, view);
        const auto &table = InnerPageTabs::table(wide ? InnerPageTabs::Layout::wide : InnerPageTabs::Layout::narrow, employee);
        // The table's size is what makes the same index resolve differently by layout, so it must
        // come from the very table that is indexed below.
        const int resolved = InnerPageTabs::resolveIndex(tab, int(table.size()), employee);
        // A mismatch leaves the slot here, so the table is read only at the expected index.
        QCOMPARE(resolved, shown);
        QCOMPARE(table[resolved].viewName, view);
    }

    // The rows sit on both sides of each limit, and the limits belong to the smaller layout: at
    // 1080 the menu is 60 wide and at 1081 it is 190; at 1200 it is still 190 and at 1201 it is
    // 240.
    void breakpoints_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("menu");
        QTest::addColumn<double>("item");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("right");
        QTest::addColumn<double>("top");
        QTest::newRow("1080 compact") << 1080.0 << 60.0 << 40.0 << 20.0 << 20.0 << 67.0;
        QTest::newRow("1081 narrow") << 1081.0 << 190.0 << 160.0 << 10.0 << 20.0 << 20.0;
        QTest::newRow("1200 narrow") << 1200.0 << 190.0 << 160.0 << 10.0 << 20.0 << 20.0;
        // Here -1 means that no item width is set.
        QTest::newRow("1201 wide") << 1201.0 << 240.0 << -1.0 << 20.0 << 40.0 << 20.0;
    }
    void breakpoints()
    {
        QFETCH(double, width);
        QFETCH(double, menu);
        QFETCH(double, item);
        QFETCH(double, left);
        QFETCH(double, right);
        QFETCH(double, top);
        QCOMPARE(InnerPageWebBreakpoints::sideMenuWidth(width), menu);
        // The optional is folded to -1 because a plain double column cannot hold "no width"; a
        // real width is never negative.
        QCOMPARE(InnerPageWebBreakpoints::sideMenuItemWidth(width).value_or(-1), item);
        QCOMPARE(InnerPageWebBreakpoints::contentLeftPadding(width), left);
        QCOMPARE(InnerPageWebBreakpoints::contentRightPadding(width), right);
        QCOMPARE(InnerPageWebBreakpoints::contentTopInset(width), top);
    }

    void maxWidth_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("max");
        QTest::newRow("desktop") << 1300.0 << 850.0 << 650.0;
        QTest::newRow("mid") << 800.0 << 850.0 << 470.0;
        // The same width as the row above but a lower height: 470 needs both a middle width and
        // enough height, otherwise 650 applies.
        QTest::newRow("mid but short") << 800.0 << 450.0 << 650.0;
        QTest::newRow("phone") << 500.0 << 850.0 << 650.0;
    }
    void maxWidth()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, max);
        QCOMPARE(InnerPagePaddings::getMaxWidth(width, height), max);
        // Unknown sizes take the same 650 as the desktop.
        QCOMPARE(InnerPagePaddings::getMaxWidth(std::nullopt, std::nullopt), 650.0);
    }

    // From 364 up the gap takes a quarter of the added width: 36 more gives 4 + 9 = 13 at 400, and
    // 136 more gives 4 + 34 = 38 at 500. Below that the gap stays at 4, as at 300.
    void bottomBar_data()
    {
        QTest::addColumn<double>("barWidth");
        QTest::addColumn<double>("gap");
        QTest::newRow("400") << 400.0 << 13.0;
        QTest::newRow("364") << 364.0 << 4.0;
        QTest::newRow("300") << 300.0 << 4.0;
        QTest::newRow("500") << 500.0 << 38.0;
    }
    void bottomBar()
    {
        QFETCH(double, barWidth);
        QFETCH(double, gap);
        QCOMPARE(InnerPageBottomBar::itemSpacing(barWidth), gap);
    }

    void barSelection()
    {
        // The position in the list is the tab and the number is the bar entry highlighted for it.
        // Tab 5 has entry 3 to itself, while tabs 3, 4, 6, 7 and 8 share entry 4.
        const QList<int> expected{0, 1, 2, 4, 4, 3, 4, 4, 4};
        for (int tab = 0; tab < expected.size(); ++tab)
            QCOMPARE(InnerPageBottomBar::selectionIndex(tab), expected[tab]);
    }

    void truncation_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("header");
        // The 52 letters are more than the longest row needs, so left(length) really gives that
        // many, and no letter repeats, so a cut at the wrong place shows.
        const QString base = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
        QTest::newRow("25") << 25 << base.left(25) << base.left(25);
        // The limit counts the letters kept and not the dots: 26 letters become 25 plus "...",
        // which is 28 characters.
        QTest::newRow("26") << 26 << base.left(25) + "..." << base.left(26);
        QTest::newRow("40") << 40 << base.left(25) + "..." << base.left(40);
        // The first length past both limits, 25 for the picker and 40 for the header.
        QTest::newRow("41") << 41 << base.left(25) + "..." << base.left(40) + "...";
    }
    void truncation()
    {
        QFETCH(int, length);
        QFETCH(QString, picker);
        QFETCH(QString, header);
        // The blanks must be trimmed before the length is measured. Otherwise the 25 letters would
        // count as 28 and the picker would cut a name that fits.
        const QString name = QStringLiteral("  ") + QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ").left(length)
            + QStringLiteral(" ");
        QCOMPARE(GrowingAreaPicker::buildDisplay(name), picker);
        QCOMPARE(GrowingAreaSelection::headerName(name), header);
    }

    // An empty optional means that the text is refused, which keeps a refused text apart from a
    // typed 0.
    void manualValue_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::optional<double>>("value");
        QTest::newRow("comma") << "7,5" << std::optional<double>(7.5);
        QTest::newRow("blanks around") << "  12.25 " << std::optional<double>(12.25);
        QTest::newRow("whole") << "800" << std::optional<double>(800);
        QTest::newRow("negative") << "-3,5" << std::optional<double>(-3.5);
        QTest::newRow("empty") << "   " << std::optional<double>();
        QTest::newRow("exponent") << "1e5" << std::optional<double>();
        QTest::newRow("not a number") << "nan" << std::optional<double>();
        QTest::newRow("infinity") << "inf" << std::optional<double>();
        // Turning commas into points gives "1.2.3", which is no number.
        QTest::newRow("two separators") << "1,2,3" << std::optional<double>();
        QTest::newRow("grouping") << "1 000" << std::optional<double>();
    }
    void manualValue()
    {
        QFETCH(QString, typed);
        QFETCH(std::optional<double>, value);
        QCOMPARE(InnerPageIndicators::parseManualValue(typed), value);
    }

    // The results fit the given width less 48, held between 320 and 640: 600 gives 552, 1600 would
    // give 1552 and is cut to 640, and 300 would give 252 and is raised to 320.
    void informationDialogWidth()
    {
        QCOMPARE(indicatorInformationDialogWidth(600), 552);
        QCOMPARE(indicatorInformationDialogWidth(1600), 640);
        QCOMPARE(indicatorInformationDialogWidth(300), 320);
    }

    void sensorIdsForChart()
    {
        BackendSensor padded = sensor(QStringLiteral(" s1 "), QStringLiteral("t"), 1, {});
        BackendSensor blank = sensor(QStringLiteral("  "), QStringLiteral("t"), 1, {});
        Sensors chart;
        chart.sensorId = QStringLiteral(" c1");
        // The id is trimmed and the blank one dropped. The chart's own " c1" is not added, since
        // the backend list comes first.
        QCOMPARE(InnerPageChartNavigation::resolveSensorIdsForChartRequest({padded, blank}, {chart}),
                 std::optional<QList<QString>>(QList<QString>{QStringLiteral("s1")}));
        // A backend list of blanks gives no ids, without looking at the chart sensors.
        QCOMPARE(InnerPageChartNavigation::resolveSensorIdsForChartRequest({blank}, {chart}),
                 std::optional<QList<QString>>());
        // Only an empty backend list lets the chart sensors supply the ids, and these are trimmed
        // too.
        QCOMPARE(InnerPageChartNavigation::resolveSensorIdsForChartRequest({}, {chart}),
                 std::optional<QList<QString>>(QList<QString>{QStringLiteral("c1")}));
        // The same text must give the same id each time, or a sensor could not be matched between
        // two calls.
        QCOMPARE(Sensors::idOf(QStringLiteral("abc")), Sensors::idOf(QStringLiteral("abc")));
        // A measurement with a value and an empty status is not an error.
        QVERIFY(Sensors::fromBackendSensor(sensor(QStringLiteral("x"), QStringLiteral("t"), 1, {})).isError == false);
    }

    // Stored positions and default ones in one sort; duplicates once.
    void marksOrder()
    {
        const QStringList registered = IndicatorHelper::registeredCodes();
        // The test needs the first and the last code to be different ones, with others left
        // between them.
        QVERIFY(registered.size() > 4);
        const QString last = registered.last();
        const QString first = registered.first();
        // The stored positions turn the ends around: -2 brings the last code before all default
        // positions, and 1000 sends the first code behind them.
        const QList<QVariantMap> stored{{{"MARK", last}, {"POSITION", -2}}, {{"MARK", first}, {"POSITION", 1000}}};
        const QStringList sorted = InnerPageIndicators::sortMarks(registered + QStringList{last}, stored);
        QCOMPARE(sorted.first(), last);
        QCOMPARE(sorted.last(), first);
        // The last code was passed in twice, so an equal size shows that the repeat was dropped.
        QCOMPARE(sorted.size(), registered.size());
        QStringList byDefault = registered;
        // The sort is stable so that codes with equal positions keep their registered order;
        // sortMarks has to keep it too, or the comparison below fails.
        std::stable_sort(byDefault.begin(), byDefault.end(), [](const QString &a, const QString &b) {
            return IndicatorHelper::getPosition(a) < IndicatorHelper::getPosition(b);
        });
        QCOMPARE(InnerPageIndicators::sortMarks(registered, {}), byDefault);
    }

    void chartArgumentsRoundTrip()
    {
        SpecificChartNavigationArgs args;
        args.growingArea.id = QStringLiteral("a1");
        args.mark = QStringLiteral("air_temperature");
        args.sourceTypes = QList<SourceType>{SourceType::sensor, SourceType::manual, SourceType::meteo, SourceType::calculated};
        args.sensorIds = QList<QString>{QStringLiteral("s1")};
        args.focusDate = QDateTime(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC);
        args.allowMonitoringManualEdit = true;
        const QVariantMap map = args.toMap();
        // The map has 11 entries although only six fields are set above, so unset fields are
        // written as well.
        QCOMPARE(QStringList(map.keys()).size(), 11);
        for (const QString &key : SpecificChartNavigationArgs::keys)
            QVERIFY2(map.contains(key), qPrintable(key));
        QCOMPARE(map.value("sourceTypes").toStringList(), (QStringList{"sensor", "manual", "meteo", "calculated"}));
        // The date is written as UTC text, so that reading it back gives the same moment in any
        // time zone.
        QVERIFY(map.value("focusDate").toString().endsWith(u'Z'));
        QVERIFY(SpecificChartNavigationArgs::canParse(map));
        const SpecificChartNavigationArgs back = SpecificChartNavigationArgs::fromMap(map);
        QCOMPARE(back.mark, args.mark);
        QCOMPARE(back.sourceTypes, args.sourceTypes);
        QCOMPARE(back.sensorIds, args.sensorIds);
        QCOMPARE(back.focusDate, args.focusDate);
        QVERIFY(back.allowMonitoringManualEdit);
        QVERIFY(!back.hasSectionSensors);
        QVariantMap textFlag = map;
        // QVariant::toBool would turn the text "true" into true, so fromMap must check for a real
        // bool before it reads the flag.
        textFlag.insert("hasSectionSensors", QStringLiteral("true"));
        QVERIFY(!SpecificChartNavigationArgs::fromMap(textFlag).hasSectionSensors);
        // Blanks around a name are trimmed and an unknown word is skipped without losing the
        // others.
        QCOMPARE(SpecificChartNavigationArgs::parseSourceTypes(QStringList{" manual", "meteo ", "word"}),
                 (std::optional<QList<SourceType>>(QList<SourceType>{SourceType::manual, SourceType::meteo})));
        QCOMPARE(SpecificChartNavigationArgs::parseSourceTypes(QStringList{}), std::optional<QList<SourceType>>());
        // QVariant would turn a bare string into a list of one, so the parser has to tell a list
        // from a text. The empty list above likewise gives no value rather than an empty choice.
        QCOMPARE(SpecificChartNavigationArgs::parseSourceTypes(QStringLiteral("manual")), std::optional<QList<SourceType>>());
    }
};

ZELVANE_TEST_MAIN(InnerPageRulesTest)

} // namespace inner_page_rules_test

#include "inner_page_rules_test.moc"
