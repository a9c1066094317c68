// The small charts as a user meets them: the colours of a value, the limits band, the
// pointer's choice of value, the cached static layer, the list's empty and failed states,
// the value cards, and the page's layout by window size (with pictures of both).

#include "async_test.h"
#include "backend_fixture.h"
#include "test_main.h"
#include "widget_helpers.h"

#include "charts/data/plot_query_lists.h"
#include "charts/data/range_model.h"
#include "charts/widgets/current_index_information.h"
#include "charts_for_all_sensors/application/all_sensors_charts_hooks.h"
#include "charts_for_all_sensors/application/chart_for_all_sensors_page_controller.h"
#include "charts_for_all_sensors/presentation/all_data_chart_element.h"
#include "charts_for_all_sensors/presentation/chart_for_all_sensors_page.h"
#include "charts_for_all_sensors/presentation/chart_list.h"
#include "charts_for_all_sensors/presentation/range_bar.h"
#include "charts_for_all_sensors/presentation/sensors_wrap.h"
#include "charts_for_all_sensors/presentation/light_chart_painter.h"
#include "common/models/indicator.h"
#include "common/utils/custom_size_selection.h"
#include "common/widgets/text/clamped_text.h"
#include "platform/controllers/controller_registry.h"
#include "common/utils/translation_lookup.h"
#include "localisation/language.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <cmath>

namespace all_sensors_charts_view_test {

namespace {

const QString plotPath = QStringLiteral("/scada/api/v1/measurements/plot");
const DateTime nowUtc = DateTime::utc(2024, 5, 10, 12, 0);
const DateTime now = DateTime::wallClock(2024, 5, 10, 12, 0);

ChartValue value(double v, bool error = false, bool manual = false, std::optional<double> min = std::nullopt,
                 std::optional<double> max = std::nullopt)
{
    ChartValue c;
    c.value = v;
    c.isError = error;
    c.isManual = manual;
    c.limitMin = min;
    c.limitMax = max;
    return c;
}

ChartValue at(const DateTime &time, int slot, int series = 1, bool error = false, bool manual = false)
{
    ChartValue c = value(10, error, manual);
    c.measuredAt = time;
    c.slotIndex = slot;
    c.seriesId = series;
    return c;
}

// A plot 400 wide from x = 40, over 10 hours: 40 px an hour.
LightChartFrame frame()
{
    LightChartFrame f;
    f.size = QSizeF(460, 247);
    f.plotHeight = 200;
    f.left = 40;
    f.plotWidth = 400;
    f.start = now.addHours(-10);
    f.end = now;
    f.axis = ChartYAxisHelper::build(std::nullopt, 100, 0, 200);
    return f;
}

// A time whose x is `x` in frame().
DateTime timeAtX(double x)
{
    return now.addHours(-10).addMicroseconds(qint64(std::llround((x - 40) / 40.0 * 3600e6)));
}

QJsonObject sensorPoint(const QString &id, double v, const DateTime &time, const QString &status = QStringLiteral("ok"))
{
    return {{"source_type", "sensor"}, {"sensor_id", id}, {"sensor_name", QStringLiteral("Probe ") + id},
            {"value", v}, {"measured_at", time.withUtcFlag(true).toIsoString()}, {"status", status}};
}

} // namespace

class AllSensorsChartsViewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<BackendFixture> _backend;
    std::optional<SectionModel> _section;
    int _status = 200;

    ControllerRegistry &registry() { return ControllerRegistry::instance(); }

    ChartForAllSensorsPageController *loaded()
    {
        RetryOptions once;
        once.maxAttempts = 1;
        auto *controller = registry().put(std::make_unique<ChartForAllSensorsPageController>(once));
        if (!QTest::qWaitFor([controller] { return !controller->isLoading.value(); }, zelvane_tests::patientWaitMs))
            qFatal("the first all-indicators reply did not arrive");
        return controller;
    }

private slots:
    void initTestCase()
    {
        Language().installInto(Translations::instance());
        TranslationLookup::install([](const QString &key) { return translate(key); });
        Translations::instance().setLocale(QLocale(QStringLiteral("en_US")));
    }

    void init()
    {
        _backend = std::make_unique<BackendFixture>();
        _backend->signIn(secret("access"), secret("refresh"));
        DateTime::setFixedCurrentTime(nowUtc);
        SectionModel section;
        section.id = QStringLiteral("sec1");
        _section = section;
        _status = 200;
        AllSensorsChartsHooks::installed().selectedSection = [this] { return _section; };
        _backend->backend.on("GET", plotPath, [this](const RecordedRequest &) {
            if (_status != 200)
                return reply(_status, QJsonObject{{"detail", "down"}});
            QJsonArray temperature;
            QJsonArray humidity;
            for (int i = 0; i <= 11 * 60; i += 20) {
                const DateTime t = now.addMinutes(-11 * 60 + i);
                temperature.append(sensorPoint("s1", 20 + 4 * std::sin(i / 90.0), t));
                temperature.append(sensorPoint("s2", 19 + 3 * std::cos(i / 120.0), t, i == 400 ? "fault" : "ok"));
                humidity.append(sensorPoint("h1", 60 + 15 * std::sin(i / 150.0), t));
            }
            const QJsonArray limits{QJsonObject{{"start", now.addHours(-12).withUtcFlag(true).toIsoString()},
                                                {"end", now.addHours(1).withUtcFlag(true).toIsoString()},
                                                {"min", 55}, {"max", 75}}};
            return reply(200, QJsonArray{
                                  QJsonObject{{"indicator", "air_temperature"}, {"indicator_limits", QJsonArray()},
                                              {"measurements", temperature}},
                                  QJsonObject{{"indicator", "air_humidity"}, {"indicator_limits", limits},
                                              {"measurements", humidity}},
                              });
        });
    }

    void cleanup()
    {
        registry().clear();
        widget_helpers::settle();
        AllSensorsChartsHooks::installed() = {};
        DateTime::setFixedCurrentTime(std::nullopt);
        _backend.reset();
    }

    void valueColour_data()
    {
        QTest::addColumn<ChartValue>("value");
        QTest::addColumn<QColor>("colour");
        const QColor red(0xFF, 0x5A, 0x5A);
        QTest::newRow("normal") << value(5) << QColor(Qt::black);
        QTest::newRow("at the maximum") << value(8, false, false, 2, 8) << QColor(0xEA, 0x99, 0x20);
        QTest::newRow("above the maximum") << value(9, false, false, 2, 8) << red;
        QTest::newRow("manual outside its limits") << value(9, false, true, 2, 8) << QColor(0x82, 0x82, 0x82);
        QTest::newRow("error wins over manual") << value(5, true, true) << red;
        ChartValue byStatus = value(5);
        byStatus.status = QStringLiteral("Fault");
        QTest::newRow("error status") << byStatus << red;
    }

    void valueColour()
    {
        QFETCH(ChartValue, value);
        QTEST(LightChartPainterStatic::valueColor(value), "colour");
    }

    // Two limits with different bounds are joined by a sloped band: the middle of the gap
    // between them is filled at the average of both bands and not above it.
    void limitsJoinWithASlope()
    {
        LightChartInput input;
        input.indicatorCode = QStringLiteral("air_temperature");
        input.rangeKey = RangeKeys::hours12;
        input.size = QSizeF(500, 300);
        input.greenZones = {{now.addHours(-10), 10, 20}, {now.addHours(-7), 10, 20},
                            {now.addHours(-5), 30, 40}, {now.addHours(-2), 30, 40}};
        QImage image(500, 300, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        LightChartPainterStatic(input).paint(painter);
        painter.end();
        const LightChartFrame f = LightChartPainterStatic::frameOf(input);
        // Off the hour lines of the grid, which are grey.
        const int midX = int((f.x(now.addHours(-7)) + f.x(now.addHours(-5))) / 2) + 3;
        const auto green = [&image](int x, double y) {
            const QColor c = image.pixelColor(x, int(y));
            return c.green() - c.red() > 15;
        };
        QVERIFY(green(midX, f.y(25)));  // between 15 and 35 at the join's middle
        QVERIFY(!green(midX, f.y(38))); // the upper limit is only reached at the second limit
        QVERIFY(green(int(f.x(now.addHours(-4))) + 3, f.y(38)));
    }

    // A value before the drawn start sits on the left edge and gets no hover dot.
    void valueBeforeTheStartIsClampedAndNotHoverable()
    {
        const LightChartFrame f = frame();
        const ChartValue early = at(now.addHours(-11), 0);
        QCOMPARE(f.x(early.measuredAt), 40.0);
        LightChartInput input;
        input.groups = {{1, {early}}};
        input.values = {early};
        QVERIFY(!LightChartDynamic(input, 0, 1).activeValue(f));
        const ChartValue inside = at(now.addHours(-1), 1);
        input.groups = {{1, {inside}}};
        QVERIFY(LightChartDynamic(input, 1, 1).activeValue(f));
    }

    // 10 values on 400 px: a hit radius of 20. An error value 15 px away beats a normal one
    // 2 px away; without any within the radius the nearest is taken; a manual chart picks
    // manual values only.
    void pointerChoosesTheValue()
    {
        const LightChartFrame f = frame();
        const double pointer = 200;
        QList<ChartValue> values;
        for (int i = 0; i < 8; ++i)
            values.append(at(timeAtX(300 + i * 15), 10 + i));
        const ChartValue near = at(timeAtX(pointer + 2), 1);
        const ChartValue error = at(timeAtX(pointer - 15), 0, 2, true);
        SeriesGroups groups{{1, QList<ChartValue>{near} + values}, {2, {error}}};
        QCOMPARE(pickLightChartValue(groups, f, pointer, false, 10)->slotIndex, 0);

        const ChartValue far = at(timeAtX(pointer + 60), 3);
        const ChartValue farther = at(timeAtX(pointer - 90), 4, 2, true);
        groups = {{1, {far}}, {2, {farther}}};
        QCOMPARE(pickLightChartValue(groups, f, pointer, false, 10)->slotIndex, 3);

        const ChartValue manual = at(timeAtX(pointer + 100), 5, 0, false, true);
        groups = {{1, {near}}, {0, {manual}}};
        QCOMPARE(pickLightChartValue(groups, f, pointer, true, 10)->slotIndex, 5);
        // Left of the plot: the value nearest to the left edge.
        groups = {{1, {at(timeAtX(45), 6), at(timeAtX(100), 7)}}};
        QCOMPARE(pickLightChartValue(groups, f, 0, false, 2)->slotIndex, 6);
    }

    // The static layer draws again only when its input changes, not when it is set anew
    // with the same data or the pointer moves.
    void staticLayerRepaintsOnlyOnChange()
    {
        ChartForAllSensorsPageController *controller = loaded();
        AllDataChartElement element(*controller, QStringLiteral("air_temperature"), true, QSize(600, 250));
        QVERIFY(widget_helpers::showOffscreen(element, QSize(600, 250)));
        QTRY_VERIFY(element.chart()->renderCount() >= 1);
        const int before = element.chart()->renderCount();
        element.pointer()->pointAt(300);
        QVERIFY(controller->mark("air_temperature").isValueSelected.value());
        element.repaint();
        widget_helpers::settle();
        QCOMPARE(element.chart()->renderCount(), before);
        QVERIFY(element.pointer()->timeMarker()->isVisible());
        element.pointer()->clearSelection();
        QVERIFY(!controller->mark("air_temperature").isValueSelected.value());
        QVERIFY(!element.pointer()->timeMarker()->isVisible());

        QPointer<CustomAllDataChartElementDynamic> pointer = element.pointer();
        runTask(controller->selectRangeForMark("air_temperature", RangeKeys::hours24));
        widget_helpers::settle();
        element.repaint();
        QVERIFY(element.chart()->renderCount() > before);
        QVERIFY(element.pointer() != pointer.data()); // a new value count, a new pointer layer
    }

    // Large labels need a known window wider than 550 and at least 550 high: a low desktop
    // window draws the small labels of a phone held sideways.
    void labelSizeByWindow_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("large");
        QTest::newRow("desktop") << QSize(1280, 800) << true;
        QTest::newRow("low") << QSize(900, 549) << false;
        QTest::newRow("550 high") << QSize(900, 550) << true;
        QTest::newRow("550 wide") << QSize(550, 800) << false;
    }

    void labelSizeByWindow()
    {
        QFETCH(QSize, window);
        QFETCH(bool, large);
        ChartForAllSensorsPageController *controller = loaded();
        QWidget host;
        host.resize(window);
        AllDataChartElement element(*controller, QStringLiteral("air_temperature"), true, QSize(400, 250), &host);
        QCOMPARE(element.usesLargeLabels(), large);
    }

    // A new range keeps the chips and moves the mark: each chip then stands as in a selector
    // made afresh at that range.
    void rangeChipsFollowTheRangeInPlace()
    {
        ChartForAllSensorsPageController *controller = loaded();
        const QString mark = QStringLiteral("air_temperature");
        QWidget window;
        auto *chips = new RangeSelectorForMark(*controller, mark, true, &window);
        QVERIFY(widget_helpers::showOffscreen(window, QSize(500, 800)));
        const auto chipOf = [](QWidget *selector, const QString &key) {
            return selector->findChild<QWidget *>(QStringLiteral("rangeChip_") + key);
        };
        const QPointer<QWidget> hours12 = chipOf(chips, RangeKeys::hours12);
        const QPointer<QWidget> days7 = chipOf(chips, RangeKeys::days7);
        QVERIFY(hours12 && days7);
        QVERIFY(controller->rangeKeyOf(mark) != RangeKeys::days7);
        runTask(controller->selectRangeForMark(mark, RangeKeys::days7));
        QCOMPARE(controller->rangeKeyOf(mark), RangeKeys::days7);
        widget_helpers::settle();
        QCOMPARE(chipOf(chips, RangeKeys::hours12), hours12.data());
        QCOMPARE(chipOf(chips, RangeKeys::days7), days7.data());
        RangeSelectorForMark fresh(*controller, mark, true);
        for (const QString &key : ChartForAllSensorsPageController::rangeKeys())
            QCOMPARE(chipOf(chips, key)->size(), chipOf(&fresh, key)->size());
    }

    // On a narrow card the chips give way to the selected value's stage and time while the
    // pointer rests on the chart, and come back when it leaves; what comes in fades in over
    // 200 ms and then paints without its effect.
    void narrowRangeBarSwitchesToTheSelectedValue()
    {
        ChartForAllSensorsPageController *controller = loaded();
        QWidget window;
        auto *bar = new RangeBar(*controller, QStringLiteral("air_temperature"), false, &window);
        QVERIFY(widget_helpers::showOffscreen(window, QSize(500, 800)));
        QTRY_VERIFY(qobject_cast<RangeSelectorForMark *>(bar->content()));
        const auto fadingIn = [](QWidget *content) {
            auto *animation = content->findChild<QPropertyAnimation *>(QString(), Qt::FindDirectChildrenOnly);
            return qobject_cast<QGraphicsOpacityEffect *>(content->graphicsEffect()) && animation
                && animation->duration() == 200;
        };
        MarkState &state = controller->mark(QStringLiteral("air_temperature"));
        // The old content cross-fades with the new one: it stays, fading out, then goes.
        for (const bool selected : {true, false}) {
            const QPointer<QWidget> before = bar->content();
            state.isValueSelected = selected;
            widget_helpers::settle();
            QCOMPARE(qobject_cast<CurrentIndexInformation *>(bar->content()) != nullptr, selected);
            QCOMPARE(qobject_cast<RangeSelectorForMark *>(bar->content()) != nullptr, !selected);
            QVERIFY(fadingIn(bar->content()));
            QVERIFY(before && before != bar->content());
            QVERIFY(qobject_cast<QGraphicsOpacityEffect *>(before->graphicsEffect()));
            QTRY_VERIFY(!bar->content()->graphicsEffect());
            QTRY_VERIFY(!before);
        }
        // Moving from one selected value to another shows the new stage and time in place.
        state.selectedStageLabel = QStringLiteral("Rooting");
        state.selectedTime = DateTime::wallClock(2024, 5, 10, 9, 0);
        state.isValueSelected = true;
        widget_helpers::settle();
        auto *information = qobject_cast<CurrentIndexInformation *>(bar->content());
        QVERIFY(information);
        const QString nineOClock = information->timeText();
        state.selectedStageLabel = QStringLiteral("Flowering");
        state.selectedTime = DateTime::wallClock(2024, 5, 10, 11, 0);
        widget_helpers::settle();
        QCOMPARE(bar->content(), information);
        QVERIFY(information->stageText().endsWith(QStringLiteral("Flowering")));
        QVERIFY(information->timeText() != nineOClock);
        QVERIFY(information->timeText().contains(QStringLiteral("11:00")));
        // A long stage name is cut with an ellipsis after 2 lines, after 4 at a transition.
        const QString longStage = QStringLiteral("Flowering and the first fruit set under the long day light regime ").repeated(4);
        for (const bool transition : {false, true}) {
            state.isSelectedAtTransition = transition;
            state.selectedStageLabel = longStage;
            widget_helpers::settle();
            const QStringList lines = information->stageLines();
            QCOMPARE(lines.size(), transition ? 4 : 2);
            QVERIFY2(lines.last().endsWith(u'…'), qPrintable(lines.last()));
        }
    }

    // Nothing to show says so; a failed request says that instead.
    void emptyAndFailedList_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("no data") << 200
                                 << "Unfortunately, you don't have any sensor data yet to view charts. Connect sensors "
                                    "or enter indicators manually to get analytics.";
        QTest::newRow("failure") << 500
                                 << "Unfortunately, we couldn't get data from the server. Please go back and try "
                                    "opening the charts again.";
    }

    void emptyAndFailedList()
    {
        QFETCH(int, status);
        _status = status;
        if (status == 200)
            _backend->backend.on("GET", plotPath, reply(200, QJsonArray()));
        ChartForAllSensorsPageController *controller = loaded();
        ChartList list(*controller, QSize(400, 300), false);
        widget_helpers::settle();
        auto *text = list.findChild<QLabel *>(QStringLiteral("listEmptyText"));
        QVERIFY(text);
        QTEST(text->text(), "text");
    }

    void chartTextTellsFailureFromNoData_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("server failure") << 500
                                        << "Unfortunately, we couldn't get data from the server. Please go back and try "
                                           "opening the charts again.";
        QTest::newRow("nothing in the period") << 200 << "Unfortunately, there is no data for this period yet.";
    }

    // A chart whose range request failed says so; one whose reply was empty says that the
    // period has no data. The words on screen, not only the key.
    void chartTextTellsFailureFromNoData()
    {
        QFETCH(int, status);
        ChartForAllSensorsPageController *controller = loaded();
        // A chart with a sensor of its own: without one an empty chart counts as manual and
        // shows its empty drawing instead of a text.
        Sensors probe;
        probe.id = 1;
        probe.indicatorCode = QStringLiteral("air_temperature");
        controller->sensors = QList<Sensors>{probe};
        AllDataChartElement element(*controller, QStringLiteral("air_temperature"), true, QSize(600, 250));
        QVERIFY(widget_helpers::showOffscreen(element, QSize(600, 250)));
        QVERIFY(!element.errorText()->isVisible());
        _backend->backend.on("GET", plotPath,
                             status == 200 ? reply(200, QJsonArray()) : reply(status, QJsonObject{{"detail", "down"}}));
        runTask(controller->selectRangeForMark("air_temperature", RangeKeys::days7));
        widget_helpers::settle();
        QVERIFY(element.errorText()->isVisible());
        QTEST(element.errorText()->text(), "text");
    }

    // Pointer up ends the selection, for a mouse button as for a finger.
    void releaseEndsTheSelection()
    {
        ChartForAllSensorsPageController *controller = loaded();
        AllDataChartElement element(*controller, QStringLiteral("air_temperature"), true, QSize(600, 250));
        QVERIFY(widget_helpers::showOffscreen(element, QSize(600, 250)));
        QTest::mousePress(element.pointer(), Qt::LeftButton, {}, QPoint(300, 100));
        QVERIFY(controller->mark("air_temperature").isValueSelected.value());
        QTest::mouseRelease(element.pointer(), Qt::LeftButton, {}, QPoint(300, 100));
        QVERIFY(!controller->mark("air_temperature").isValueSelected.value());
    }

    // A card without a value reads "—" and the unit; an error card comes first.
    void valueCards()
    {
        const QString unit = IndicatorHelper::getSymbolNoSpace("air_temperature");
        QVERIFY(!unit.isEmpty());
        QCOMPARE(SensorsWrap::valueText("air_temperature", std::nullopt), QStringLiteral("— ") + unit);
        QCOMPARE(SensorsWrap::valueText("air_temperature", 21.25), QStringLiteral("21.3 ") + unit);
        QCOMPARE(SensorsWrap::valueText("dpd", std::nullopt).left(1), QStringLiteral("—"));
        ChartForAllSensorsPageController *controller = loaded();
        controller->updateHoveredSensorValues("air_temperature", 20);
        SensorsWrap wrap(*controller, "air_temperature", false);
        widget_helpers::settle();
        QVERIFY(wrap.cardTexts().first().startsWith("Probe s2|"));
        QVERIFY(wrap.cardTexts().first().endsWith("!"));

        // The pointer moving over the chart changes the values on the same cards; a series
        // that goes takes its card, one that comes brings its own.
        QList<SensorChart> values = controller->mark("air_temperature").hoveredSensorValues.value();
        QVERIFY(values.size() >= 2);
        const std::vector<QWidget *> before = wrap.cards();
        const QPointer<QWidget> gone = before.back();
        values.front().value = 30.5;
        values.removeLast();
        values.append(SensorChart{.seriesId = 4242, .value = 19.0, .title = QStringLiteral("Probe new"), .isError = false});
        controller->mark("air_temperature").hoveredSensorValues = values;
        widget_helpers::settle();
        const std::vector<QWidget *> after = wrap.cards();
        QCOMPARE(after.size(), before.size());
        QVERIFY(!gone);
        for (std::size_t i = 0; i + 1 < after.size(); ++i)
            QCOMPARE(after[i], before[i]);
        QCOMPARE(wrap.cardTexts().first(), QStringLiteral("Probe s2|") + SensorsWrap::valueText("air_temperature", 30.5) + u'!');
        const QList<QLabel *> labels = after.front()->findChildren<QLabel *>();
        QVERIFY(std::any_of(labels.cbegin(), labels.cend(), [](const QLabel *label) { return label->text().startsWith("30.5"); }));
        QCOMPARE(wrap.cardTexts().last(), QStringLiteral("Probe new|") + SensorsWrap::valueText("air_temperature", 19.0));
    }

    // 551 × 500 fails the large-height test: the narrow page, whose chips (width only)
    // still form the scrolling row. Pictures of the wide inline page and the narrow route page.
    void pageLayoutBySize()
    {
        ChartForAllSensorsPageController *controller = loaded();
        QWidget window;
        auto *page = new ChartForAllSensorsPage(*controller, false, {}, &window);
        CustomSizeSelection::setNavigatorContext(&window);
        QVERIFY(widget_helpers::showOffscreen(window, QSize(551, 500)));
        page->resize(window.size());
        widget_helpers::settle();
        QTRY_VERIFY(!page->isWideLayout());
        QTRY_VERIFY(page->findChild<RangeSelectorForMark *>());
        QVERIFY(!page->findChild<RangeSelectorForMark *>()->isCompact());
        QVERIFY(page->findChild<QScrollArea *>(QStringLiteral("rangeChipScroll")));

        window.resize(500, 800);
        page->resize(window.size());
        QTRY_VERIFY(page->findChild<RangeSelectorForMark *>() && page->findChild<RangeSelectorForMark *>()->isCompact());
        QTest::qWait(300); // the chips' fade-in
        widget_helpers::grabPng(window, QStringLiteral("all-charts-route-500x800"));
        // The pointer on the first chart selects a value: the narrow card shows its stage and time.
        const auto pointAtFirstChart = [page] {
            auto *layer = page->findChild<CustomAllDataChartElementDynamic *>();
            QVERIFY(layer);
            layer->pointAt(layer->width() * 0.6);
            QTest::qWait(300); // the cross-fade
            widget_helpers::settle();
        };
        pointAtFirstChart();
        QVERIFY(controller->mark(QStringLiteral("air_temperature")).isValueSelected.value());
        widget_helpers::grabPng(window, QStringLiteral("all-charts-value-selected-500x800"));
        page->findChild<CustomAllDataChartElementDynamic *>()->clearSelection();

        window.resize(1280, 800);
        page->resize(window.size());
        QTRY_VERIFY(page->isWideLayout());
        QTRY_VERIFY(page->findChild<QWidget *>(QStringLiteral("rangeDropdown")));
        QTest::qWait(300);
        widget_helpers::grabPng(window, QStringLiteral("all-charts-inline-1280x800"));
        pointAtFirstChart();
        widget_helpers::grabPng(window, QStringLiteral("all-charts-value-selected-1280x800"));

        // A wide card too narrow for its title beside the fields cuts the title with an
        // ellipsis instead of running it under the sensors field.
        window.resize(560, 800);
        page->resize(window.size());
        widget_helpers::settle();
        QTRY_VERIFY(page->isWideLayout());
        QTRY_VERIFY(page->findChild<QWidget *>(QStringLiteral("ChartListElement_air_temperature")));
        auto *card = page->findChild<QWidget *>(QStringLiteral("ChartListElement_air_temperature"));
        QTRY_VERIFY(card->findChild<ClampedText *>(QStringLiteral("chartTitle")));
        auto *title = card->findChild<ClampedText *>(QStringLiteral("chartTitle"));
        auto *sensors = card->findChild<QWidget *>(QStringLiteral("sensorsDropdown"));
        QVERIFY(sensors);
        QCOMPARE(title->text(), ChartListElement::titleOf(QStringLiteral("air_temperature")));
        QVERIFY2(title->shownLines().value(0).endsWith(QChar(0x2026)), qPrintable(title->shownLines().value(0)));
        QVERIFY(title->geometry().right() < sensors->geometry().left());
        CustomSizeSelection::setNavigatorContext(nullptr);
    }

    // Forty indicators with data: only the charts in view of the page's scroll (and one either
    // side) are made, one under the other; scrolling to the end (in one step: the list's length
    // is right from the start) makes the last ones and drops the first, at both widths.
    void onlyTheChartsInViewAreMade_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("wide") << QSize(1280, 800);
        QTest::newRow("narrow") << QSize(500, 800);
    }
    void onlyTheChartsInViewAreMade()
    {
        QFETCH(QSize, window);
        const QStringList &codes = PlotQueryLists::allIndicatorCodes();
        _backend->backend.on("GET", plotPath, [&codes](const RecordedRequest &) {
            QJsonArray items;
            for (const QString &code : codes) {
                QJsonArray points;
                for (int i = 0; i <= 11 * 60; i += 60)
                    points.append(sensorPoint("p1", 20 + i / 100.0, now.addMinutes(-11 * 60 + i)));
                items.append(QJsonObject{{"indicator", code}, {"indicator_limits", QJsonArray()}, {"measurements", points}});
            }
            return reply(200, items);
        });
        ChartForAllSensorsPageController *controller = loaded();
        QWidget host;
        auto *page = new ChartForAllSensorsPage(*controller, false, {}, &host);
        CustomSizeSelection::setNavigatorContext(&host);
        QVERIFY(widget_helpers::showOffscreen(host, window));
        page->resize(window);
        QTRY_VERIFY(page->list() && page->list()->shownMarks().size() == codes.size());
        widget_helpers::settle();
        const auto madeMarks = [page] {
            QStringList marks;
            for (ChartListElement *element : page->list()->madeElements())
                if (element->isVisibleTo(page))
                    marks.append(element->mark());
            return marks;
        };
        const auto checkStacked = [page] {
            const QList<ChartListElement *> made = page->list()->madeElements();
            for (qsizetype i = 1; i < made.size(); ++i)
                QVERIFY(made.at(i)->mapTo(page, QPoint(0, 0)).y() > made.at(i - 1)->mapTo(page, QPoint(0, made.at(i - 1)->height())).y());
        };
        QStringList made = madeMarks();
        QVERIFY2(!made.isEmpty() && made.size() <= 6, qPrintable(made.join(u' ')));
        QCOMPARE(made.front(), codes.front());
        checkStacked();
        auto *scroll = page->findChild<QScrollArea *>(QStringLiteral("allChartsScroll"));
        QVERIFY(scroll);
        // A page down makes the charts coming into view whole at once, before the next turn:
        // their value cards and (narrow) range chips, so they are measured right when made. The
        // charts not yet made were guessed as tall as the first made, so the list keeps its length.
        QScrollBar *bar = scroll->verticalScrollBar();
        const int length = scroll->widget()->height();
        bar->setValue(bar->value() + scroll->viewport()->height());
        for (ChartListElement *element : page->list()->madeElements()) {
            auto *cards = element->findChild<SensorsWrap *>();
            QVERIFY(cards && !cards->cards().empty());
            if (window.width() < 550)
                QVERIFY(element->findChild<QWidget *>(QStringLiteral("rangeChip_") + RangeKeys::hours12));
        }
        widget_helpers::settle();
        QCOMPARE(scroll->widget()->height(), length);
        bar->setValue(bar->maximum());
        widget_helpers::settle();
        QCOMPARE(bar->value(), bar->maximum());
        made = madeMarks();
        QVERIFY2(!made.isEmpty() && made.size() <= 6, qPrintable(made.join(u' ')));
        QCOMPARE(made.back(), codes.back());
        QVERIFY(!made.contains(codes.front()));
        checkStacked();
        CustomSizeSelection::setNavigatorContext(nullptr);
    }

    // Pictures of the page after failed requests, at both widths: a chart whose range
    // request failed, and the list after the all-indicators request failed.
    void picturesAfterFailures()
    {
        ChartForAllSensorsPageController *controller = loaded();
        _backend->backend.on("GET", plotPath, reply(500, QJsonObject{{"detail", "down"}}));
        runTask(controller->selectRangeForMark("air_temperature", RangeKeys::days7));
        for (const bool allFailed : {false, true}) {
            if (allFailed)
                runTask(controller->fetchPlotForAllIndicators());
            for (const QSize size : {QSize(1280, 800), QSize(500, 800)}) {
                QWidget window;
                auto *page = new ChartForAllSensorsPage(*controller, false, {}, &window);
                CustomSizeSelection::setNavigatorContext(&window);
                QVERIFY(widget_helpers::showOffscreen(window, size));
                page->resize(window.size());
                widget_helpers::settle();
                QTest::qWait(300);
                widget_helpers::grabPng(window, QStringLiteral("all-charts-%1-failed-%2x%3")
                                                    .arg(allFailed ? "request" : "range")
                                                    .arg(size.width())
                                                    .arg(size.height()));
                CustomSizeSelection::setNavigatorContext(nullptr);
            }
        }
    }
};

ZELVANE_TEST_MAIN(AllSensorsChartsViewTest)

} // namespace all_sensors_charts_view_test

#include "all_sensors_charts_view_test.moc"
