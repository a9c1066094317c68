// The tasks of one day at farm scale, through their own controller and views: the first frame
// after the day's tasks are applied, then one tick of a row's check box, at both widths, each
// beside a bare QListView over the same texts (its interaction: one row's text changed); and at
// both widths a scroll step of the day, the first off the top and the one after it.
// Run offscreen: QT_QPA_PLATFORM=offscreen build/release/benchmarks/day_tasks_benchmark
// (ZELVANE_BENCH_SIZES="20,200" picks the sizes, ZELVANE_BENCH_ROUNDS the runs of each).

#include "list_frame_timing.h"

#include "day_tasks_fixture.h"

#include "async_test.h"
#include "temp_app_dir.h"

#include "common/database/data_repository.h"
#include "common/utils/translation_lookup.h"
#include "common/widgets/checkbox/custom_check_box.h"
#include "inner_page/page/tasks_for_employee/task_for_day/presentation/task_for_day_page.h"
#include "localisation/language.h"
#include "platform/translations/translations.h"

#include <QScrollArea>
#include <QStandardPaths>
#include <QTest>

using namespace journal_records;
using namespace day_records;
using namespace list_frame_timing;
using namespace std::chrono_literals;

namespace {

const QString monday = QStringLiteral("2024-05-06T09:00:00Z");

QList<Task> dayTasks(int count)
{
    QList<Task> tasks;
    const QStringList priorities{"high", "medium", "low"};
    for (int i = 0; i < count; ++i)
        tasks.append(dayTask(QStringLiteral("t%1").arg(i), {{monday, QStringLiteral("u%1").arg(i % 7), i % 4 == 0}},
                             priorities.at(i % 3), QStringLiteral("s%1").arg(i % 5)));
    return tasks;
}

QStringList bareTexts(const QList<Task> &tasks)
{
    QStringList texts;
    for (const Task &each : tasks)
        texts.append(QStringLiteral("Bed · ") + each.description + QStringLiteral(" · —"));
    return texts;
}

// The day page's content over an empty day list in a window of the size.
struct Day {
    DayTasksFixture fixture;
    QWidget *content;

    explicit Day(QSize window)
        : fixture(window)
    {
        QList<SectionModel> beds;
        for (int i = 0; i < 5; ++i)
            beds.append(section(QStringLiteral("s%1").arg(i), QStringLiteral("st1"), {"st1"}, false, QStringLiteral("Bed %1").arg(i + 1)));
        fixture.inner->sections = beds;
        content = new TaskForDayPageContent(*fixture.openDayTasks());
        content->setParent(&fixture.host);
        content->setGeometry(QRect(QPoint(0, 0), window));
        content->show();
        settleAndDraw(fixture.host);
    }

    // The day's own scroll: on a narrow window the shown page of the pager of three days.
    QScrollArea *dayScroll() const
    {
        for (auto *scroll : fixture.host.findChildren<QScrollArea *>(QStringLiteral("dayTasksScroll")))
            if (scroll->isVisibleTo(&fixture.host))
                return scroll;
        return nullptr;
    }

    // The check box of the first open row shown.
    CustomCheckBox *openBox() const
    {
        for (auto *box : fixture.host.findChildren<CustomCheckBox *>(QStringLiteral("dayTaskCheckbox")))
            if (box->isVisibleTo(&fixture.host) && !box->value())
                return box;
        return nullptr;
    }
};

} // namespace

class DayTasksBenchmark : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAppDir> _boxes;

    void measure(QSize window, const char *screen)
    {
        for (int count : sizes({20, 200, 1000})) {
            const QList<Task> tasks = dayTasks(count);
            std::vector<double> first, idle, tick, bareFirst, bareTick, bareIdle;
            for (int round = 0; round < rounds(); ++round) {
                {
                    Day day(window);
                    first.push_back(millisOf([&] {
                        day.fixture.day->applyRefreshedTasksFromServer(tasks);
                        settleAndDraw(day.fixture.host);
                    }));
                    // The whole window drawn again with nothing changed: what every frame below
                    // costs before the work it measures.
                    idle.push_back(millisOf([&] { settleAndDraw(day.fixture.host); }));
                    // The reply comes long after the tick's own frame.
                    day.fixture.backend.backend.on("PATCH", QStringLiteral("/farm/api/v1/tasks/t1/schedule/2024-05-06T09:00:00.000Z/close"),
                                                   reply(200, dayTaskJson("t1", {{monday, "u1", true}})).delayed(30s));
                    CustomCheckBox *box = day.openBox();
                    QVERIFY(box);
                    tick.push_back(millisOf([&] {
                        QTest::mouseClick(box, Qt::LeftButton);
                        settleAndDraw(day.fixture.host);
                    }));
                }
                BareList bare(window);
                bareFirst.push_back(bare.firstFrame(bareTexts(tasks)));
                bareTick.push_back(bare.changeRow(1));
                bareIdle.push_back(millisOf([&] { settleAndDraw(bare.window); }));
            }
            print(screen, count, "first frame", median(first), median(bareFirst));
            print(screen, count, "a tick", median(tick), median(bareTick));
            print(screen, count, "an idle frame", median(idle), median(bareIdle));
        }
    }

    // The day scrolled down by its height twice, from the top, after its tasks are applied.
    static void scrollSteps(QSize window, const char *screen)
    {
        for (int count : sizes({20, 200, 1000})) {
            const QList<Task> tasks = dayTasks(count);
            compareScrollSteps(screen, window, bareTexts(tasks), [&] {
                Day day(window);
                day.fixture.day->applyRefreshedTasksFromServer(tasks);
                settleAndDraw(day.fixture.host);
                QScrollArea *scroll = day.dayScroll();
                if (!scroll)
                    qFatal("the day has no scroll in view");
                return twoScrollSteps(*scroll, day.fixture.host);
            });
        }
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        _boxes = std::make_unique<TempAppDir>();
        (void)runTask(DataRepository::getLastSelectedTaskExecutor(QStringLiteral("-")));
        Language().installInto(Translations::instance());
        TranslationLookup::install([](const QString &key) { return translate(key); });
        Translations::instance().setLocale(QLocale(QStringLiteral("en_US")));
    }

    void wideTick() { measure(QSize(1280, 800), "tasks of one day, wide"); }
    void narrowTick() { measure(QSize(500, 800), "tasks of one day, narrow"); }
    void wideScrollStep() { scrollSteps(QSize(1280, 800), "tasks of one day, wide"); }
    void narrowScrollStep() { scrollSteps(QSize(500, 800), "tasks of one day, narrow"); }
};

QTEST_MAIN(DayTasksBenchmark)

#include "day_tasks_benchmark.moc"
