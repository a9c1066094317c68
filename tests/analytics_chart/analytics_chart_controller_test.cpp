// The analytics controller against a fake backend on the fake clock: the prefetch cache and
// its extension, stale replies, failures, the no-data state, the pan debounce, zoom and the
// custom range, and the series' colours, order and visibility.

#include "backend_fixture.h"
#include "test_main.h"
#include "widget_helpers.h"

#include "analytics_chart/application/analytics_chart_hooks.h"
#include "app/analytics_chart_wiring.h"
#include "inner_page/inner_page_controller.h"
#include "inner_page/inner_page_hooks.h"
#include "analytics_chart/application/analytics_chart_page_controller.h"
#include "analytics_chart/application/use_cases/build_analytics_series_use_case.h"
#include "analytics_chart/application/use_cases/series_order_storage_use_case.h"
#include "analytics_chart/data/analytics_series_color_palette.h"
#include "common/models/indicator.h"
#include "common/session/preferences.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "platform/async/clock.h"
#include "platform/controllers/controller_registry.h"

#include <QApplication>
#include <QJsonArray>
#include <QTest>

#include <chrono>
#include <cmath>

namespace analytics_chart_controller_test {

using namespace std::chrono;

namespace {

const QString plotPath = QStringLiteral("/scada/api/v1/measurements/plot");
const DateTime nowUtc = DateTime::utc(2024, 5, 10, 12, 0);
// The area clock at +0000.
const DateTime now = DateTime::wallClock(2024, 5, 10, 12, 0);

DateTime hoursFromNow(double h)
{
    return now.addMicroseconds(qint64(std::llround(h * 3600e6)));
}

// What the fake backend holds: hourly points of some series between two times.
struct Series {
    QString indicator;
    QString sensorId;
    double value = 1;
};

struct PlotData {
    QList<Series> series{{QStringLiteral("air_temperature"), QStringLiteral("s1")}};
    DateTime from = nowUtc.addHours(-48);
    DateTime to = nowUtc;

    QJsonArray replyFor(const RecordedRequest &request) const
    {
        const DateTime start = std::max(DateTime::parseIso(request.queryValue(QStringLiteral("start"))), from);
        const DateTime end = std::min(DateTime::parseIso(request.queryValue(QStringLiteral("end"))), to);
        QHash<QString, QJsonArray> points;
        QStringList order;
        for (DateTime t = from; t <= end; t = t.addHours(1)) {
            if (t < start)
                continue;
            for (const Series &s : series) {
                if (!points.contains(s.indicator))
                    order.append(s.indicator);
                points[s.indicator].append(QJsonObject{{"source_type", "sensor"},
                                                       {"sensor_id", s.sensorId},
                                                       {"sensor_name", QStringLiteral("Probe ") + s.sensorId},
                                                       {"value", s.value},
                                                       {"measured_at", t.toIsoString()},
                                                       {"status", "ok"}});
            }
        }
        QJsonArray items;
        for (const QString &indicator : order)
            items.append(QJsonObject{{"indicator", indicator}, {"indicator_limits", QJsonArray()},
                                     {"measurements", points.value(indicator)}});
        return items;
    }
};

SectionModel sectionWithId(const QString &id)
{
    SectionModel section;
    section.id = id;
    return section;
}

QStringList keysOf(const QList<AnalyticsChartSeries> &series)
{
    QStringList keys;
    for (const AnalyticsChartSeries &s : series)
        keys.append(s.key);
    return keys;
}

QString key(const QString &indicator, const QString &sensor = QStringLiteral("s1"))
{
    return indicator + QStringLiteral("|sensor|") + sensor + QStringLiteral("|Probe ") + sensor;
}

bool waitUntil(const std::function<bool()> &condition)
{
    const bool met = QTest::qWaitFor(condition, zelvane_tests::patientWaitMs);
    widget_helpers::settle();
    return met;
}

} // namespace

class AnalyticsChartControllerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<BackendFixture> _backend;
    std::unique_ptr<ManualClock> _clock;
    QProperty<int> _tab{0};
    QProperty<std::optional<SectionModel>> _section;
    PlotData _data;
    // Replies in turn, after the ones computed from _data: a failure or a delay.
    std::function<std::optional<FakeReply>(const RecordedRequest &)> _override;

    ControllerRegistry &registry() { return ControllerRegistry::instance(); }

    AnalyticsChartPageController *open()
    {
        RetryOptions once;
        once.maxAttempts = 1;
        return registry().put(std::make_unique<AnalyticsChartPageController>(once));
    }

    // A controller after its first load of section "sec1" with the 12-hour window.
    AnalyticsChartPageController *loaded()
    {
        AnalyticsChartPageController *controller = open();
        runTask(controller->refreshForActiveContext());
        return controller;
    }

    int requestCount() const { return int(_backend->backend.requestsTo("GET", plotPath).size()); }
    RecordedRequest lastRequest() const { return _backend->backend.requestsTo("GET", plotPath).constLast(); }

private slots:
    void init()
    {
        _backend = std::make_unique<BackendFixture>();
        _backend->signIn(secret("access"), secret("refresh"));
        _clock = std::make_unique<ManualClock>();
        Clock::setInstance(_clock.get());
        DateTime::setFixedCurrentTime(nowUtc);
        _data = PlotData();
        _override = {};
        _tab = 0;
        _section = sectionWithId(QStringLiteral("sec1"));
        AnalyticsChartHooks &hooks = AnalyticsChartHooks::installed();
        hooks.innerPageTab = [this] { return QBindable<int>(&_tab); };
        hooks.selectedSection = [this] { return QBindable<std::optional<SectionModel>>(&_section); };
        _backend->backend.on("GET", plotPath, [this](const RecordedRequest &request) {
            if (_override) {
                if (std::optional<FakeReply> scripted = _override(request))
                    return *scripted;
            }
            return reply(200, _data.replyFor(request));
        });
    }

    void cleanup()
    {
        registry().clear();
        widget_helpers::settle();
        AnalyticsChartHooks::installed() = {};
        InnerPageHooks::installed() = {};
        GrowingAreaTimeConverter::configureOffset(std::nullopt);
        DateTime::setFixedCurrentTime(std::nullopt);
        Clock::setInstance(nullptr);
        _clock.reset();
        _backend.reset();
    }

    // The request as the backend sees it: every indicator and source as a parameter of its
    // own, the window plus a day on each side, in UTC for an area at +0530.
    void requestCarriesTheWholeQuery()
    {
        GrowingAreaTimeConverter::configureOffset(QStringLiteral("+0530"));
        AnalyticsChartPageController *controller = loaded();
        QCOMPARE(requestCount(), 1);
        QList<std::pair<QString, QString>> expected;
        const auto add = [&expected](const char *name, const QString &value) {
            expected.append(std::pair<QString, QString>(QString::fromLatin1(name), value));
        };
        add("section_id", QStringLiteral("sec1"));
        for (const QString &code : AnalyticsChartPageController::analyticsIndicatorCodes())
            add("indicators", code);
        add("start", QStringLiteral("2024-05-09T00:00:00.000Z"));
        add("end", QStringLiteral("2024-05-11T12:00:00.000Z"));
        add("step", QStringLiteral("1"));
        for (const char *type : {"sensor", "manual", "meteo", "calculated"})
            add("source_types", QString::fromLatin1(type));
        QCOMPARE(lastRequest().query, expected);
        QCOMPARE(AnalyticsChartPageController::analyticsIndicatorCodes().size(), 40);
        QCOMPARE(controller->visibleEnd.value(), DateTime::wallClock(2024, 5, 10, 17, 30));
    }

    // A window inside the cache (a repeated refresh, a pan back into what an earlier pan
    // loaded) asks nothing and shows the cached points.
    void coveredRefreshSendsNothing()
    {
        AnalyticsChartPageController *controller = loaded();
        QCOMPARE(requestCount(), 1);
        QCOMPARE(keysOf(controller->series.value()), QStringList{key("air_temperature")});
        runTask(controller->refreshForActiveContext());
        QCOMPARE(requestCount(), 1);
        runTask(controller->shiftWindowByDuration(hours(-6), true));
        QCOMPARE(requestCount(), 2);
        runTask(controller->shiftWindowByDuration(hours(3), true));
        QCOMPARE(requestCount(), 2);
        QVERIFY(!controller->isLoading.value());
        QCOMPARE(controller->visibleStart.value(), hoursFromNow(-15));
        QCOMPARE(controller->series.value().front().points.front().time, hoursFromNow(-15));
    }

    // Panning before the first data asks for the missing side only; its empty answer marks
    // where the data ends, the window moves to start there and a further pan back stops.
    void emptyBackwardExtensionRecordsTheBoundAndMovesTheWindow()
    {
        _data.from = nowUtc.addHours(-30);
        AnalyticsChartPageController *controller = loaded();
        QVERIFY(!controller->noMoreDataBefore()); // not from the first, full request
        runTask(controller->shiftWindowByDuration(hours(-40), true));
        QCOMPARE(requestCount(), 2);
        QCOMPARE(lastRequest().queryValue("start"), hoursFromNow(-76).withUtcFlag(true).toIsoString());
        QCOMPARE(lastRequest().queryValue("end"), hoursFromNow(-36).withUtcFlag(true).toIsoString());
        QCOMPARE(controller->noMoreDataBefore(), hoursFromNow(-36));
        QCOMPARE(controller->visibleStart.value(), hoursFromNow(-36));
        QCOMPARE(controller->visibleEnd.value(), hoursFromNow(-24));
        QVERIFY(!controller->series.value().isEmpty());

        runTask(controller->shiftWindowByDuration(hours(-2), true));
        QCOMPARE(controller->visibleStart.value(), hoursFromNow(-36));
        QCOMPARE(requestCount(), 2);
    }

    // Of two refreshes without cancellation, the older reply arriving last is dropped.
    void olderReplyArrivingLateChangesNothing()
    {
        _override = [](const RecordedRequest &request) -> std::optional<FakeReply> {
            if (request.queryValue("start") != hoursFromNow(-36).withUtcFlag(true).toIsoString())
                return std::nullopt;
            PlotData old;
            old.series.front().value = 99;
            return reply(200, old.replyFor(request)).delayed(milliseconds(400));
        };
        AnalyticsChartPageController *controller = open();
        Started<bool> older([](AnalyticsChartPageController *c) -> QCoro::Task<bool> {
            co_await c->refreshForActiveContext();
            co_return true;
        }(controller));
        runTask(controller->changeRange(RangeKeys::hours24));
        QVERIFY(older.wait());
        QCOMPARE(requestCount(), 2);
        QCOMPARE(controller->visibleStart.value(), hoursFromNow(-24));
        QCOMPARE(controller->series.value().size(), 1);
        QCOMPARE(controller->series.value().front().lastValue, 1.0);
        QVERIFY(!controller->isLoading.value());
    }

    // Any failure, also a backend text about cancelling, shows "chart_error" and empties
    // the table but keeps the cache: panning back into it shows the series again.
    void failureClearsTheTableAndKeepsTheCache_data()
    {
        QTest::addColumn<FakeReply>("failure");
        QTest::newRow("server error") << reply(500, QJsonObject{});
        QTest::newRow("text about cancelling") << reply(500, QJsonObject{{"detail", "Request cancelled upstream"}});
        QTest::newRow("status 499") << reply(499, QJsonObject{});
    }
    void failureClearsTheTableAndKeepsTheCache()
    {
        QFETCH(FakeReply, failure);
        AnalyticsChartPageController *controller = loaded();
        _override = [failure](const RecordedRequest &) -> std::optional<FakeReply> { return failure; };
        runTask(controller->shiftWindowByDuration(hours(-30), true));
        QCOMPARE(requestCount(), 2);
        QCOMPARE(controller->errorMessage.value(), QStringLiteral("chart_error"));
        QVERIFY(controller->series.value().isEmpty());
        QVERIFY(controller->seriesOrder.value().isEmpty());
        QVERIFY(controller->visibleSeriesKeys.value().isEmpty());
        QVERIFY(!controller->showNoDataState.value());
        QVERIFY(!controller->isLoading.value());

        runTask(controller->shiftWindowByDuration(hours(30), true));
        QCOMPARE(requestCount(), 2);
        QCOMPARE(keysOf(controller->series.value()), QStringList{key("air_temperature")});
        QCOMPARE(controller->visibleSeriesKeys.value(), QSet<QString>{key("air_temperature")});
        QCOMPARE(controller->errorMessage.value(), QString());
    }

    // A pan that supersedes a running request cancels it; the series stay and no error shows.
    void cancelledRequestKeepsTheSeries()
    {
        AnalyticsChartPageController *controller = loaded();
        _override = [](const RecordedRequest &) -> std::optional<FakeReply> {
            return reply(200, QJsonArray()).delayed(milliseconds(3000));
        };
        Started<bool> away([](AnalyticsChartPageController *c) -> QCoro::Task<bool> {
            co_await c->shiftWindowByDuration(hours(-30), true);
            co_return true;
        }(controller));
        QVERIFY(waitUntil([&] { return requestCount() == 2; }));
        runTask(controller->shiftWindowByDuration(hours(30), true));
        QVERIFY(away.wait(2000));
        QCOMPARE(requestCount(), 2);
        QCOMPARE(keysOf(controller->series.value()), QStringList{key("air_temperature")});
        QCOMPARE(controller->errorMessage.value(), QString());
        QVERIFY(!controller->isLoading.value());
    }

    // The first empty load of a section shows the no-data state, and later empty loads
    // that allow it keep it.
    void firstEmptyLoadIsStickyNoData()
    {
        _data.series.clear();
        AnalyticsChartPageController *controller = loaded();
        QVERIFY(controller->showNoDataState.value());
        QCOMPARE(controller->errorMessage.value(), QStringLiteral("all_chart_error"));
        QCOMPARE(controller->axisMax.value(), 1.0);
        runTask(controller->resetViewportToSelectedRange());
        QCOMPARE(requestCount(), 2);
        QVERIFY(controller->showNoDataState.value());
        QCOMPARE(controller->errorMessage.value(), QStringLiteral("all_chart_error"));
    }

    // A pan into a window without data shows an empty plot: no no-data state, no text.
    void panIntoEmptyShowsAnEmptyPlot()
    {
        _data.from = nowUtc.addHours(-12);
        AnalyticsChartPageController *controller = loaded();
        QVERIFY(!controller->series.value().isEmpty());
        runTask(controller->shiftWindowByDuration(hours(-30), true));
        QVERIFY(controller->series.value().isEmpty());
        QVERIFY(!controller->showNoDataState.value());
        QCOMPARE(controller->errorMessage.value(), QString());
        QCOMPARE(controller->axisMin.value(), 0.0);
        QCOMPARE(controller->axisMax.value(), 1.0);
    }

    // Twenty drag pans 10 ms apart out of the cache end in one request, 120 ms after the last.
    void dragPansEndInOneRefresh()
    {
        AnalyticsChartPageController *controller = loaded();
        for (int i = 0; i < 20; ++i) {
            runTask(controller->shiftWindowByDuration(hours(-2)));
            _clock->advance(milliseconds(10));
        }
        _clock->advance(milliseconds(109)); // 119 ms after the last pan
        widget_helpers::settle();
        QCOMPARE(requestCount(), 1);
        _clock->advance(milliseconds(1));
        QVERIFY(waitUntil([&] { return requestCount() == 2 && !controller->showSlowLoadIndicator.value(); }));
        QCOMPARE(lastRequest().queryValue("end"), hoursFromNow(-36).withUtcFlag(true).toIsoString());
        QCOMPARE(controller->visibleEnd.value(), hoursFromNow(-40));
        widget_helpers::settle();
        QCOMPARE(requestCount(), 2);
    }

    // A background request that takes long shows the small loader after 2.5 s, until it ends.
    void slowBackgroundLoadShowsTheLoader()
    {
        AnalyticsChartPageController *controller = loaded();
        _override = [](const RecordedRequest &) -> std::optional<FakeReply> {
            return reply(200, QJsonArray()).delayed(milliseconds(300));
        };
        Started<bool> away([](AnalyticsChartPageController *c) -> QCoro::Task<bool> {
            co_await c->shiftWindowByDuration(hours(-30), true);
            co_return true;
        }(controller));
        _clock->advance(milliseconds(2499));
        QVERIFY(!controller->showSlowLoadIndicator.value());
        _clock->advance(milliseconds(1));
        QVERIFY(controller->showSlowLoadIndicator.value());
        QVERIFY(away.wait());
        QVERIFY(!controller->showSlowLoadIndicator.value());
    }

    void noSectionSendsNothing()
    {
        _section = std::nullopt;
        AnalyticsChartPageController *controller = loaded();
        QCOMPARE(requestCount(), 0);
        QVERIFY(controller->showNoDataState.value());
        QCOMPARE(controller->errorMessage.value(), QStringLiteral("all_chart_error"));
        QVERIFY(controller->series.value().isEmpty());
    }

    // The tab watcher refreshes when the tab becomes 7, the section watcher on a change of
    // section while the tab shows.
    void watchersFollowTheTabAndTheSection()
    {
        open();
        widget_helpers::settle();
        QCOMPARE(requestCount(), 0);
        _tab = AnalyticsChartPageController::analyticsTab;
        QVERIFY(waitUntil([&] { return requestCount() == 1; }));
        _section = sectionWithId(QStringLiteral("sec2"));
        QVERIFY(waitUntil([&] { return requestCount() == 2; }));
        QCOMPARE(lastRequest().queryValue("section_id"), QStringLiteral("sec2"));
    }

    // With the application's hooks the controller reads the inner page's tab: a click that
    // brings tab 7 up refreshes once, through the controller's own watcher (the click itself
    // adds no second refresh). Without an open inner page there is no section: the refresh is
    // the no-section reset.
    void theTabClickRefreshesOnceThroughTheWatcher()
    {
        installAnalyticsChartHooks(registry());
        InnerPageController *inner = registry().put(std::make_unique<InnerPageController>());
        inner->tabIndex = AnalyticsChartPageController::analyticsTab;
        AnalyticsChartPageController *controller = AnalyticsChartPageController::findOrRegister(registry());
        QCOMPARE(AnalyticsChartPageController::findOrRegister(registry()), controller);
        QVERIFY(waitUntil([&] { return controller->showNoDataState.value(); }));
        QCOMPARE(controller->errorMessage.value(), QStringLiteral("all_chart_error"));
        inner->onTabClick(0);
        widget_helpers::settle();
        const int version = controller->selectionVersion.value();
        inner->onTabClick(AnalyticsChartPageController::analyticsTab);
        QVERIFY(waitUntil([&] { return controller->selectionVersion.value() == version + 1; }));
        QTest::qWait(100);
        QCOMPARE(controller->selectionVersion.value(), version + 1);
        QCOMPARE(requestCount(), 0);
    }

    // factor 0: the wheel delta decides. Window of 12 hours ending now, canvas 1058 wide.
    void zoom_data()
    {
        QTest::addColumn<double>("factor");
        QTest::addColumn<QPointF>("delta");
        QTest::addColumn<double>("focalX");
        QTest::addColumn<double>("startHours");
        QTest::addColumn<double>("endHours");
        QTest::newRow("in by 1.25 at the middle") << 1.25 << QPointF() << 558.0 << -10.8 << -1.2;
        QTest::newRow("out by 0.8 ends at now") << 0.8 << QPointF() << 558.0 << -15.0 << 0.0;
        QTest::newRow("in at the left edge keeps the start") << 2.0 << QPointF() << 0.0 << -12.0 << -6.0;
        QTest::newRow("in stops at 30 minutes") << 100.0 << QPointF() << 558.0 << -6.25 << -5.75;
        QTest::newRow("wheel (3, -40) zooms in") << 0.0 << QPointF(3, -40) << 558.0 << -6 - 6 / std::exp(0.06)
                                                << -6 + 6 / std::exp(0.06);
        QTest::newRow("wheel -200 is limited to 1.15") << 0.0 << QPointF(0, -200) << 558.0 << -6 - 6 / 1.15
                                                      << -6 + 6 / 1.15;
        QTest::newRow("wheel 200 is limited to 0.85") << 0.0 << QPointF(0, 200) << 558.0 << -12 / 0.85 << 0.0;
    }
    void zoom()
    {
        QFETCH(double, factor);
        QFETCH(QPointF, delta);
        QFETCH(double, focalX);
        QFETCH(double, startHours);
        QFETCH(double, endHours);
        AnalyticsChartPageController *controller = loaded();
        if (factor > 0)
            runTask(controller->zoomWindowByScaleFactor(factor, focalX, 1058));
        else
            runTask(controller->zoomWindowByScrollDelta(delta, focalX, 1058));
        const qint64 tolerance = 2; // µs of rounding
        QVERIFY(std::abs(controller->visibleStart.value()->microsecondsSince(hoursFromNow(startHours))) <= tolerance);
        QVERIFY(std::abs(controller->visibleEnd.value()->microsecondsSince(hoursFromNow(endHours))) <= tolerance);
    }

    // Zooming out keeps a window that is already 30 days or longer as it is.
    void zoomOutNeverShrinksTheWindow_data()
    {
        QTest::addColumn<int>("days");
        QTest::newRow("30 days") << 30;
        QTest::newRow("60-day custom range") << 60;
    }
    void zoomOutNeverShrinksTheWindow()
    {
        QFETCH(int, days);
        AnalyticsChartPageController *controller = loaded();
        if (days == 30)
            runTask(controller->changeRange(RangeKeys::days30));
        else {
            controller->setCustomRange(now.addDays(-days), now.addDays(-1));
            QVERIFY(waitUntil([&] { return requestCount() == 2 && !controller->isLoading.value(); }));
        }
        const std::optional<DateTime> start = controller->visibleStart.value();
        const std::optional<DateTime> end = controller->visibleEnd.value();
        const int requests = requestCount();
        runTask(controller->zoomWindowByScaleFactor(0.8, 558, 1058));
        QCOMPARE(controller->visibleStart.value(), start);
        QCOMPARE(controller->visibleEnd.value(), end);
        QCOMPARE(requestCount(), requests);
    }

    // A custom range that ends today: a pan whose window still ends after now does
    // nothing; one that brings the end before now moves the window.
    void panOfACustomRangeEndingToday_data()
    {
        QTest::addColumn<double>("shiftHours");
        QTest::addColumn<DateTime>("end");
        const DateTime dayEnd = DateTime::wallClock(2024, 5, 10, 23, 59, 59, 999);
        QTest::newRow("an hour back") << -1.0 << dayEnd;
        QTest::newRow("forward") << 1.0 << dayEnd;
        QTest::newRow("20 hours back") << -20.0 << dayEnd.addHours(-20);
    }
    void panOfACustomRangeEndingToday()
    {
        QFETCH(double, shiftHours);
        QFETCH(DateTime, end);
        AnalyticsChartPageController *controller = loaded();
        controller->setCustomRange(now.addDays(-2).addHours(5), now);
        QCOMPARE(controller->visibleStart.value(), DateTime::wallClock(2024, 5, 8));
        QVERIFY(waitUntil([&] { return requestCount() == 2 && !controller->isLoading.value(); }));
        runTask(controller->shiftWindowByDuration(microseconds(qint64(shiftHours * 3600e6)), true));
        QCOMPARE(controller->visibleEnd.value(), end);
    }

    // A key keeps the first colour it got, even when a later build would give it another.
    void coloursSurviveReloads()
    {
        _data.series = {{QStringLiteral("air_humidity"), QStringLiteral("b")}};
        AnalyticsChartPageController *controller = loaded();
        const QRgb first = controller->series.value().front().color.rgba();
        _data.series.prepend({QStringLiteral("air_humidity"), QStringLiteral("a")});
        runTask(controller->resetViewportToSelectedRange());
        const QList<AnalyticsChartSeries> reloaded = controller->series.value();
        QCOMPARE(reloaded.size(), 2);
        QCOMPARE(reloaded.at(1).key, key("air_humidity", "b"));
        QCOMPARE(reloaded.at(1).color.rgba(), first);
        // The build alone would have given "b" another colour next to "a".
        QSet<QRgb> used;
        const QColor base = AnalyticsSeriesColorPalette::byIndex(IndicatorHelper::getPosition("air_humidity") - 1);
        QVERIFY(BuildAnalyticsSeriesUseCase::seriesColorForKey("air_humidity", key("air_humidity", "b"), base, 1, used)
                    .rgba()
                != first);
    }

    // A stored order is used for the keys it knows (a stored key without a series is
    // dropped); new keys follow by indicator position; a key that appears later is listed
    // unticked and the stored order follows.
    void orderAndVisibility()
    {
        _data.series = {{QStringLiteral("air_temperature"), QStringLiteral("s1")},
                        {QStringLiteral("air_humidity"), QStringLiteral("s1")},
                        {QStringLiteral("co2_concentration"), QStringLiteral("s1")}};
        const QString preference = SeriesOrderStorageUseCase::preferenceKey(QStringLiteral("sec1"));
        Preferences::setStringList(preference, {key("co2_concentration"), QStringLiteral("gone"), key("air_temperature")});
        AnalyticsChartPageController *controller = loaded();
        const QStringList firstOrder{key("co2_concentration"), key("air_temperature"), key("air_humidity")};
        QCOMPARE(controller->seriesOrder.value(), firstOrder);
        QCOMPARE(Preferences::getStringList(preference).value_or(QStringList()), firstOrder);
        QCOMPARE(controller->visibleSeriesKeys.value().size(), 3);

        _data.series.append({QStringLiteral("vpd"), QStringLiteral("s1")});
        runTask(controller->resetViewportToSelectedRange());
        QCOMPARE(controller->seriesOrder.value(), firstOrder + QStringList{key("vpd")});
        QCOMPARE(Preferences::getStringList(preference).value_or(QStringList()).constLast(), key("vpd"));
        QVERIFY(!controller->visibleSeriesKeys.value().contains(key("vpd")));
        QCOMPARE(controller->visibleSeriesKeys.value().size(), 3);

        controller->toggleSeriesVisibility(key("vpd"), true);
        QVERIFY(controller->visibleSeriesKeys.value().contains(key("vpd")));
        controller->setSearchQuery(QStringLiteral("  HUMID "));
        QCOMPARE(keysOf(controller->orderedFilteredSeries()), QStringList{key("air_humidity")});
        QVERIFY(controller->allFilteredSelected());
        controller->toggleAllFiltered(false);
        QVERIFY(!controller->visibleSeriesKeys.value().contains(key("air_humidity")));
        QCOMPARE(controller->visibleSeriesKeys.value().size(), 3);
    }

    // Moving the first of three groups to index 3 puts it last and stores the order; while a
    // search text is entered a drag does nothing.
    void groupReorder()
    {
        _data.series = {{QStringLiteral("air_temperature"), QStringLiteral("s1")},
                        {QStringLiteral("air_temperature"), QStringLiteral("s2")},
                        {QStringLiteral("air_humidity"), QStringLiteral("s1")},
                        {QStringLiteral("co2_concentration"), QStringLiteral("s1")}};
        AnalyticsChartPageController *controller = loaded();
        const QList<QStringList> groups{{key("air_temperature"), key("air_temperature", "s2")},
                                        {key("air_humidity")},
                                        {key("co2_concentration")}};
        controller->setSearchQuery(QStringLiteral("air"));
        const QStringList before = controller->seriesOrder.value();
        controller->reorderGroupedSeries(groups, 0, 3);
        QCOMPARE(controller->seriesOrder.value(), before);

        controller->setSearchQuery(QString());
        controller->reorderGroupedSeries(groups, 0, 3);
        const QStringList moved{key("air_humidity"), key("co2_concentration"), key("air_temperature"),
                                key("air_temperature", "s2")};
        QCOMPARE(controller->seriesOrder.value(), moved);
        widget_helpers::settle();
        QCOMPARE(Preferences::getStringList(SeriesOrderStorageUseCase::preferenceKey("sec1")).value_or(QStringList()),
                 moved);
    }
};

ZELVANE_TEST_MAIN(AnalyticsChartControllerTest)

} // namespace analytics_chart_controller_test

#include "analytics_chart_controller_test.moc"
