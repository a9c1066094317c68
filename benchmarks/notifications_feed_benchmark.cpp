// The notifications feed at farm scale, through its own controller and views over the test
// support's fake backend. The backend holds 1,000 / 10,000 / 100,000 notifications and answers
// the feed's request with the page it asks for (limit and offset), as a server would; the feed
// asks for the first page of 50 and shows that. At both widths (the side sheet of a 1280 x 800
// window, the page of a 500 x 800 one), each figure beside a bare QListView over the same 50
// texts in the same run:
// - first frame from the data applied: the page handed to the controller, the views settled
//   and the window drawn; the bare view has its texts set and is drawn;
// - first frame from the request: a reload through the fake backend, until the page is drawn
//   (the baseline is the bare view's first frame alike, without a request);
// - a scroll step: the scroll bar moved by one page (back to the top at the end), the read
//   reports of the items that came into view queued, the window drawn; the bare view scrolls
//   alike.
// Run offscreen: QT_QPA_PLATFORM=offscreen build/release/benchmarks/notifications_feed_benchmark
// (ZELVANE_BENCH_SIZES="10000" picks the backlog sizes, ZELVANE_BENCH_ROUNDS the runs of each).

#include "app_texts.h"
#include "list_frame_timing.h"

#include "backend_fixture.h"

#include "notification/application/notification_page_controller.h"
#include "notification/presentation/notification_page.h"
#include "notification/presentation/notifications_side_sheet_content.h"
#include "notification/presentation/widgets/message_element.h"
#include "notification/presentation/widgets/message_sliver_list.h"
#include "platform/controllers/controller_registry.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace list_frame_timing;

namespace {

const QString feedPath = QStringLiteral("/notifications/api/v1/feeds");
constexpr int pageSize = 50;

// The feed's texts vary as a farm's do: plain lines, emphasis, links and short lists.
QString contentOf(int index)
{
    switch (index % 4) {
    case 0:
        return QStringLiteral("**Stage finished.** The seedling stage of *Greenhouse %1* is over. "
                              "[Open the next step](next_step?growing_area_id=ga-%1&section_id=s-2)")
            .arg(index % 40 + 1);
    case 1:
        return QStringLiteral("Humidity in section %1 rose above the norm for two hours; the vents were opened.")
            .arg(index % 12 + 1);
    case 2:
        return QStringLiteral("- pH back to norm\n- EC back to norm\n\nAll tasks of the day are closed.");
    default:
        return QStringLiteral("Task %1 was given to you by the agronomist. Due tomorrow at 09:00.").arg(index);
    }
}

QString createdAtOf(int index)
{
    return QDateTime(QDate(2024, 5, 1), QTime(7, 0), Qt::UTC).addSecs(-600LL * index).toString(Qt::ISODate);
}

QJsonObject itemJson(int index)
{
    return {{"id", QStringLiteral("n%1").arg(index)},
            {"user_id", "u1"},
            {"content", contentOf(index)},
            {"is_read", index % 3 == 0},
            {"created_at", createdAtOf(index)}};
}

// The page of a backlog of `total` that a request for (offset, limit) gets.
QJsonArray pageOf(int total, int offset, int limit)
{
    QJsonArray page;
    for (int index = offset; index < qMin(total, offset + limit); ++index)
        page.append(itemJson(index));
    return page;
}

QList<NotificationModel> firstPage(int total)
{
    QList<NotificationModel> models;
    for (int index = 0; index < qMin(total, pageSize); ++index)
        models.append(NotificationModel(QStringLiteral("n%1").arg(index), QStringLiteral("u1"), contentOf(index), index % 3 == 0,
                                        createdAtOf(index)));
    return models;
}

QStringList textsOf(const QList<NotificationModel> &models)
{
    QStringList texts;
    for (const NotificationModel &model : models)
        texts.append(model.content() + u'\n' + model.formattedCreatedAt());
    return texts;
}

void stepDown(QScrollBar *bar)
{
    bar->setValue(bar->value() + bar->pageStep() >= bar->maximum() ? 0 : bar->value() + bar->pageStep());
}

// The feed as a width shows it, in a window of that size.
struct FeedWindow {
    QWidget window;
    MessageSliverList *list = nullptr;
    QScrollArea *area = nullptr;

    FeedWindow(NotificationPageController &controller, QSize size)
    {
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        if (size.width() > 600) {
            // The side sheet stands at the window's right edge, as wide as a wide window gives it.
            auto *sheet = new NotificationsSideSheetContent(controller);
            auto *row = new QHBoxLayout;
            row->addStretch(1);
            sheet->setFixedWidth(500); // a wide window's side sheet
            row->addWidget(sheet);
            column->addLayout(row);
            list = sheet->list();
            area = sheet->scrollArea();
        } else {
            auto *page = new NotificationPage(controller);
            column->addWidget(page);
            list = page->layoutContent()->list();
            area = page->layoutContent()->scrollArea();
        }
        window.resize(size);
        window.show();
        settleAndDraw(window);
    }
};

} // namespace

class NotificationsFeedBenchmark : public QObject {
    Q_OBJECT

    std::unique_ptr<BackendFixture> _fixture;
    int _total = 0;

private slots:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("zelvane.*.debug=false\nzelvane.*.info=false"));
        loadAppFontsAndTexts();
        _fixture = std::make_unique<BackendFixture>();
        _fixture->signIn(QStringLiteral("access"), QStringLiteral("refresh"));
        _fixture->backend.on("GET", feedPath, [this](const RecordedRequest &request) {
            return FakeReply::json(200, pageOf(_total, request.queryValue(QStringLiteral("offset")).toInt(),
                                               request.queryValue(QStringLiteral("limit")).toInt()));
        });
        _fixture->backend.on("PUT", feedPath, FakeReply::empty(200));
    }
    void cleanupTestCase() { _fixture.reset(); }

    void feed_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("side sheet, 1280x800") << QSize(1280, 800);
        QTest::newRow("page, 500x800") << QSize(500, 800);
    }
    void feed()
    {
        QFETCH(QSize, window);
        const QByteArray tag = QTest::currentDataTag();
        const QByteArray screen = "notifications feed, " + tag;
        for (int total : sizes({1'000, 10'000, 100'000})) {
            _total = total;
            ControllerRegistry registry;
            RetryOptions once;
            once.maxAttempts = 1;
            NotificationsRepository repository(NotificationsProvider(_fixture->api().httpClient(), once));
            auto &controller = *registry.put(std::make_unique<NotificationPageController>(std::move(repository)));
            QVERIFY(QTest::qWaitFor([&] { return !controller.isLoading.value(); }, 10'000));
            FeedWindow feed(controller, window);
            BareList bare(feed.window.size());

            const QList<NotificationModel> page = firstPage(total);
            const QStringList texts = textsOf(page);
            std::vector<double> first, bareFirst, request, scroll, bareScroll;
            for (int round = 0; round < rounds(); ++round) {
                controller.notifications = QList<NotificationModel>();
                settleAndDraw(feed.window);
                bare.model.setStringList({});
                settleAndDraw(bare.window);
                first.push_back(millisOf([&] {
                    controller.notifications = firstPage(total);
                    settleAndDraw(feed.window);
                }));
                bareFirst.push_back(bare.firstFrame(texts));
                QCOMPARE(feed.list->count(), page.size());

                request.push_back(millisOf([&] {
                    controller.retryLoad();
                    while (controller.isLoading.value())
                        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
                    settleAndDraw(feed.window);
                }));
                QCOMPARE(feed.list->count(), page.size());

                for (int step = 0; step < 3; ++step) {
                    scroll.push_back(millisOf([&] {
                        stepDown(feed.area->verticalScrollBar());
                        settleAndDraw(feed.window);
                    }));
                    bareScroll.push_back(millisOf([&] {
                        stepDown(bare.view->verticalScrollBar());
                        settleAndDraw(bare.window);
                    }));
                }
                feed.area->verticalScrollBar()->setValue(0);
                bare.view->verticalScrollBar()->setValue(0);
            }
            print(screen.constData(), total, "first frame of the page of 50, from the data applied", median(first), median(bareFirst));
            print(screen.constData(), total, "first frame of the page of 50, from the request", median(request), median(bareFirst));
            print(screen.constData(), total, "a scroll step", median(scroll), median(bareScroll));
            std::printf("  scroll range %d px, page step %d px; the bare view's %d px; %lld of the %d items have an element\n",
                        feed.area->verticalScrollBar()->maximum(), feed.area->verticalScrollBar()->pageStep(),
                        bare.view->verticalScrollBar()->maximum(), qlonglong(feed.list->elements().size()), feed.list->count());
        }
    }
};

QTEST_MAIN(NotificationsFeedBenchmark)

#include "notifications_feed_benchmark.moc"
