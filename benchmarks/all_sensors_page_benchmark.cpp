// The page of all indicators' charts at farm scale, through its controller and the test
// backend: the all-indicators reply of 4 or 40 indicators over 12 hours (144 or 1,440 points
// each) read, applied and drawn to the page's first frame with charts, then one scroll step of
// a page, at both widths. The first frame is timed twice: from the request (the test backend's
// answer over its local socket, the reply read, applied and drawn) and from the data applied
// (the first indicator's series set, after the reply was read, to the frame drawn). Beside them,
// in the same run, the bare work: the same bytes parsed and every indicator's points drawn as
// one polyline into a chart-sized picture (from the request), the same polylines drawn alone
// (from the data applied), and the polylines of the charts that a page brings into view
// (scroll step). Beside those, the bare view: a QListView over the charts' titles in a
// window of the same size, each row as tall as a chart of the page and drawing its title and its
// indicator's points as one polyline, set, drawn and grabbed as the page is, and scrolled a page.
// Run offscreen: QT_QPA_PLATFORM=offscreen build/bench/benchmarks/all_sensors_page_benchmark
// (ZELVANE_BENCH_ROUNDS the runs of each).

#include "list_frame_timing.h"

#include "async_test.h"
#include "backend_fixture.h"
#include "widget_helpers.h"

#include "charts/data/plot_query_lists.h"
#include "charts_for_all_sensors/application/all_sensors_charts_hooks.h"
#include "charts_for_all_sensors/application/chart_for_all_sensors_page_controller.h"
#include "charts_for_all_sensors/presentation/chart_for_all_sensors_page.h"
#include "charts_for_all_sensors/presentation/chart_list.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/translation_lookup.h"
#include "localisation/language.h"
#include "platform/controllers/controller_registry.h"
#include "platform/translations/translations.h"

#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

using namespace list_frame_timing;

namespace {

const QString plotPath = QStringLiteral("/scada/api/v1/measurements/plot");
const DateTime nowUtc = DateTime::utc(2024, 5, 10, 12, 0);

// `indicators` indicators, each `points` readings of one probe spread over the last 12 hours.
QJsonArray plotReply(int indicators, int points)
{
    QJsonArray items;
    const QStringList &codes = PlotQueryLists::allIndicatorCodes();
    for (int i = 0; i < indicators && i < codes.size(); ++i) {
        QJsonArray measurements;
        for (int p = 0; p < points; ++p) {
            const DateTime at = nowUtc.addSeconds(qint64(p - points) * 12 * 3600 / points);
            measurements.append(QJsonObject{{"source_type", "sensor"}, {"sensor_id", "s1"}, {"sensor_name", "Probe s1"},
                                            {"value", 20 + 4 * std::sin(p / 30.0)}, {"measured_at", at.toIsoString()},
                                            {"status", "ok"}});
        }
        items.append(QJsonObject{{"indicator", codes.at(i)}, {"indicator_limits", QJsonArray()}, {"measurements", measurements}});
    }
    return items;
}

// The bare work over the same bytes: parse them, draw each indicator's values as one polyline.
void drawPolylines(const QJsonArray &items, QImage &picture)
{
    for (const QJsonValue &item : items) {
        const QJsonArray measurements = item.toObject().value(QLatin1String("measurements")).toArray();
        QList<QPointF> line;
        line.reserve(measurements.size());
        const double step = double(picture.width()) / std::max<qsizetype>(1, measurements.size());
        for (qsizetype p = 0; p < measurements.size(); ++p)
            line.append(QPointF(p * step, picture.height() / 2.0 - measurements.at(p).toObject().value(QLatin1String("value")).toDouble()));
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawPolyline(line.constData(), int(line.size()));
    }
}

// Each indicator's values as one line in a unit square (time across, value up), for the bare list.
std::vector<QList<QPointF>> unitLines(const QJsonArray &items)
{
    std::vector<QList<QPointF>> lines;
    for (const QJsonValue &item : items) {
        const QJsonArray measurements = item.toObject().value(QLatin1String("measurements")).toArray();
        QList<double> values;
        values.reserve(measurements.size());
        for (const QJsonValue &measurement : measurements)
            values.append(measurement.toObject().value(QLatin1String("value")).toDouble());
        const auto [low, high] = std::minmax_element(values.cbegin(), values.cend());
        const double span = values.isEmpty() || *high == *low ? 1 : *high - *low;
        QList<QPointF> &line = lines.emplace_back();
        line.reserve(values.size());
        for (qsizetype p = 0; p < values.size(); ++p)
            line.append(QPointF(double(p) / std::max<qsizetype>(1, values.size() - 1), (values.at(p) - *low) / span));
    }
    return lines;
}

QStringList chartTitles(const QJsonArray &items)
{
    QStringList titles;
    for (const QJsonValue &item : items)
        titles.append(ChartListElement::titleOf(item.toObject().value(QLatin1String("indicator")).toString()));
    return titles;
}

// A bare list's row of a chart: its title, and its line drawn antialiased under it.
class PolylineRow : public QStyledItemDelegate {
public:
    std::vector<QList<QPointF>> lines;
    int rowHeight = 1;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return QSize(option.rect.width(), rowHeight);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->drawText(option.rect.adjusted(20, 16, -20, 0), Qt::AlignLeft | Qt::AlignTop, index.data().toString());
        if (size_t(index.row()) >= lines.size())
            return;
        const QRectF plot = QRectF(option.rect).adjusted(20, 60, -20, -20);
        QPolygonF line;
        line.reserve(lines[size_t(index.row())].size());
        for (const QPointF &unit : lines[size_t(index.row())])
            line.append(QPointF(plot.left() + unit.x() * plot.width(), plot.bottom() - unit.y() * plot.height()));
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->drawPolyline(line);
        painter->restore();
    }
};

// The bare list in a window of the page's size, its rows as far apart as the page's charts.
struct BareChartList {
    BareList list;
    PolylineRow rows;

    BareChartList(QSize window, int rowHeight)
        : list(window)
    {
        rows.rowHeight = rowHeight;
        list.view->setItemDelegate(&rows);
        list.view->setUniformItemSizes(true);
        list.view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    }

    double firstFrame(const QJsonArray &items)
    {
        return millisOf([&] {
            rows.lines = unitLines(items);
            (void)list.firstFrame(chartTitles(items));
        });
    }
};

} // namespace

class AllSensorsPageBenchmark : public QObject {
    Q_OBJECT

    void measure(QSize window, const char *screen)
    {
        const bool wide = window.width() > 550;
        for (const auto &[indicators, points] : {std::pair{4, 144}, std::pair{40, 144}, std::pair{40, 1440}}) {
            const QJsonArray items = plotReply(indicators, points);
            const QByteArray bytes = QJsonDocument(items).toJson(QJsonDocument::Compact);
            std::vector<double> first, applied, scroll, bareFirst, bareDraw, bareScroll, listFirst, listApplied, listScroll;
            int made = 0;
            int pitch = 1;
            for (int round = 0; round < rounds(); ++round) {
                {
                    BackendFixture backend;
                    backend.signIn(secret("access"), secret("refresh"));
                    SectionModel section;
                    section.id = QStringLiteral("sec1");
                    AllSensorsChartsHooks::installed().selectedSection = [section] { return section; };
                    // The page opens over a section without data yet.
                    backend.backend.on("GET", plotPath, reply(200, QJsonArray()));
                    RetryOptions once;
                    once.maxAttempts = 1;
                    auto *controller = ControllerRegistry::instance().put(std::make_unique<ChartForAllSensorsPageController>(once));
                    QVERIFY(QTest::qWaitFor([controller] { return !controller->isLoading.value(); }, 8000));
                    QWidget host;
                    auto *page = new ChartForAllSensorsPage(*controller, false, {}, &host);
                    CustomSizeSelection::setNavigatorContext(&host);
                    QVERIFY(widget_helpers::showOffscreen(host, window));
                    page->resize(window);
                    settleAndDraw(host);
                    backend.backend.on("GET", plotPath, reply(200, items));
                    // The data is applied when the first indicator's series is set, after the
                    // reply has come and been read.
                    QElapsedTimer clock;
                    std::optional<qint64> appliedAt;
                    std::vector<QPropertyNotifier> notifiers;
                    for (const QString &code : PlotQueryLists::allIndicatorCodes())
                        notifiers.push_back(controller->mark(code).series.addNotifier([&] {
                            if (!appliedAt && clock.isValid())
                                appliedAt = clock.nsecsElapsed();
                        }));
                    clock.start();
                    first.push_back(millisOf([&] {
                        runTask(controller->fetchPlotForAllIndicators(), 60000);
                        settleAndDraw(host);
                    }));
                    QVERIFY(appliedAt);
                    applied.push_back(double(clock.nsecsElapsed() - *appliedAt) / 1e6);
                    notifiers.clear();
                    ChartList *list = page->list();
                    QVERIFY(list && list->shownMarks().size() == indicators);
                    made = int(list->madeElements().size());
                    QVERIFY(made >= 2);
                    pitch = list->madeElements().at(1)->parentWidget()->y() - list->madeElements().at(0)->parentWidget()->y();
                    auto *view = page->findChild<QScrollArea *>(QStringLiteral("allChartsScroll"));
                    QVERIFY(view);
                    scroll.push_back(millisOf([&] {
                        view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + view->viewport()->height());
                        settleAndDraw(host);
                    }));
                    delete page;
                    CustomSizeSelection::setNavigatorContext(nullptr);
                    ControllerRegistry::instance().clear();
                    widget_helpers::settle();
                    AllSensorsChartsHooks::installed() = {};
                }
                QImage picture(wide ? QSize(1160, 250) : QSize(440, 346), QImage::Format_ARGB32_Premultiplied);
                bareFirst.push_back(millisOf([&] { drawPolylines(QJsonDocument::fromJson(bytes).array(), picture); }));
                bareDraw.push_back(millisOf([&] { drawPolylines(items, picture); }));
                QJsonArray page;
                for (qsizetype i = 0; i < std::min<qsizetype>(2, items.size()); ++i)
                    page.append(items.at(i));
                bareScroll.push_back(millisOf([&] { drawPolylines(page, picture); }));
                {
                    BareChartList fromRequest(window, pitch);
                    listFirst.push_back(millisOf([&] { (void)fromRequest.firstFrame(QJsonDocument::fromJson(bytes).array()); }));
                }
                BareChartList bare(window, pitch);
                listApplied.push_back(bare.firstFrame(items));
                listScroll.push_back(bare.list.scrollPage());
            }
            const QByteArray what = QStringLiteral("%1 x %2 points").arg(indicators).arg(points).toUtf8();
            std::printf("%s, %s: %d of %d charts made\n", screen, what.constData(), made, indicators);
            print(screen, indicators, (what + ", first frame from the request").constData(), median(first), median(bareFirst));
            print(screen, indicators, (what + ", first frame from the data applied").constData(), median(applied), median(bareDraw));
            print(screen, indicators, (what + ", a scroll step").constData(), median(scroll), median(bareScroll));
            const QByteArray list = ", against a bare list of the titles and polylines in a window of the same size";
            print(screen, indicators, (what + ", first frame from the request" + list).constData(), median(first), median(listFirst));
            print(screen, indicators, (what + ", first frame from the data applied" + list).constData(), median(applied), median(listApplied));
            print(screen, indicators, (what + ", a scroll step" + list).constData(), median(scroll), median(listScroll));
        }
    }

private slots:
    void initTestCase()
    {
        // As the program runs: the developer log's debug lines off.
        QLoggingCategory::setFilterRules(QStringLiteral("zelvane.*.debug=false"));
        Language().installInto(Translations::instance());
        TranslationLookup::install([](const QString &key) { return translate(key); });
        Translations::instance().setLocale(QLocale(QStringLiteral("en_US")));
        DateTime::setFixedCurrentTime(nowUtc);
    }

    void wide() { measure(QSize(1280, 800), "all-indicators charts, wide"); }
    void narrow() { measure(QSize(500, 800), "all-indicators charts, narrow"); }

    void cleanupTestCase() { DateTime::setFixedCurrentTime(std::nullopt); }
};

QTEST_MAIN(AllSensorsPageBenchmark)

#include "all_sensors_page_benchmark.moc"
