// The journal's task list at farm scale, through its own controller and views: the first
// frame after the task list is applied, then one interaction (wide: a key in the search;
// narrow: a section filter and clearing it, a search that leaves no task and clearing it),
// each beside a bare QListView over the same texts; and at both widths a scroll step of the
// page, the first off the top and the one after it.
// Run offscreen: QT_QPA_PLATFORM=offscreen build/release/benchmarks/journal_list_benchmark
// (ZELVANE_BENCH_SIZES="200,2000" picks the sizes, ZELVANE_BENCH_ROUNDS the runs of each).

#include "list_frame_timing.h"

#include "journal_fixture.h"

#include "async_test.h"
#include "temp_app_dir.h"

#include "common/database/data_repository.h"
#include "common/utils/translation_lookup.h"
#include "inner_page/page/tasks_for_employee/presentation/tasks_layout.h"
#include "localisation/language.h"
#include "platform/translations/translations.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTest>

using namespace journal_records;
using namespace list_frame_timing;

namespace {

const QStringList works{"Check the drip lines", "Tie up the tomatoes", "Pinch the basil tips", "Scout for aphids",
                        "Clean the filters", "Calibrate the pH probe", "Prune the cucumbers", "Harvest the lettuce"};

QList<SectionModel> sections()
{
    QList<SectionModel> list;
    for (int i = 0; i < 10; ++i)
        list.append(section(QStringLiteral("s%1").arg(i), QStringLiteral("st1"), {"st1", "st2"}, false, QStringLiteral("Bed %1").arg(i + 1)));
    return list;
}

QList<Task> farmTasks(int count)
{
    QList<Task> tasks;
    const QDate today = QDate::currentDate();
    for (int i = 0; i < count; ++i) {
        const QString day = today.addDays(i % 21 - 10).toString(Qt::ISODate);
        tasks.append(task(QStringLiteral("t%1").arg(i), QStringLiteral("s%1").arg(i % 10), QStringLiteral("st1"),
                          {{day, QStringLiteral("u%1").arg(i % 7), i % 5 == 0}}, works.at(i % works.size()) + QStringLiteral(" %1").arg(i)));
    }
    return tasks;
}

// Each row's text names its bed as the journal's row does, so that the bare filter on a bed
// ("Bed 1 ") keeps the same tenth of the rows that the journal's section filter keeps.
QStringList bareTexts(const QList<Task> &tasks)
{
    QStringList texts;
    for (qsizetype i = 0; i < tasks.size(); ++i) // farmTasks aims task i at bed i % 10
        texts.append(QStringLiteral("Bed %1 · Stage st1 · ").arg(i % 10 + 1) + tasks.at(i).description + QStringLiteral(" · 12.05"));
    return texts;
}

// One journal with its view in a window of the size, the tasks not yet applied.
struct Journal {
    JournalFixture fixture;
    QWidget *layout;

    explicit Journal(QSize window)
        : fixture(window)
    {
        fixture.inner->isIndicatorsLoading = false;
        fixture.openJournal(sections());
        layout = CustomSizeSelection::isMoreThen550(&fixture.host) ? static_cast<QWidget *>(new TaskLargeScreenLayout)
                                                                   : new TasksLayout;
        layout->setParent(&fixture.host);
        layout->setGeometry(QRect(QPoint(0, 0), window));
        layout->show();
        settleAndDraw(fixture.host);
    }

    // The page's own scroll, under the title and the tabs.
    QScrollArea *pageScroll() const
    {
        auto *content = fixture.host.findChild<QWidget *>(QStringLiteral("TasksPageContent"));
        return content ? content->findChild<QScrollArea *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    }

    double apply(const QList<Task> &tasks)
    {
        return millisOf([&] {
            runTask(fixture.journal->applyRefreshedTasksFromServer(tasks));
            settleAndDraw(fixture.host);
        });
    }
};

} // namespace

class JournalListBenchmark : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAppDir> _boxes;

    // The page scrolled down by its height twice, from the top, after the tasks are applied.
    static void scrollSteps(QSize window, const char *screen, const QList<int> &fallbackSizes)
    {
        for (int count : sizes(fallbackSizes)) {
            const QList<Task> tasks = farmTasks(count);
            compareScrollSteps(screen, window, bareTexts(tasks), [&] {
                Journal journal(window);
                journal.apply(tasks);
                QScrollArea *page = journal.pageScroll();
                if (!page || page->verticalScrollBar()->maximum() < 2 * page->viewport()->height())
                    qFatal("the journal's page does not scroll two pages");
                return twoScrollSteps(*page, journal.fixture.host);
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

    // Wide: the table; a key typed into the search.
    void wideSearchKey()
    {
        for (int count : sizes({200, 2000, 5000})) {
            const QList<Task> tasks = farmTasks(count);
            std::vector<double> first, key, bareFirst, bareKey;
            for (int round = 0; round < rounds(); ++round) {
                {
                    Journal journal(QSize(1280, 800));
                    first.push_back(journal.apply(tasks));
                    auto *search = journal.fixture.host.findChild<QLineEdit *>(QStringLiteral("taskSearch"));
                    QVERIFY(search);
                    search->setFocus();
                    key.push_back(millisOf([&] {
                        QTest::keyClick(search, 'h');
                        settleAndDraw(journal.fixture.host);
                    }));
                }
                BareList bare(QSize(1280, 800));
                bareFirst.push_back(bare.firstFrame(bareTexts(tasks)));
                bareKey.push_back(bare.filter(QStringLiteral("h")));
            }
            print("journal, wide", count, "first frame", median(first), median(bareFirst));
            print("journal, wide", count, "a key in the search", median(key), median(bareKey));
        }
    }

    // Narrow: the list; a section chosen in the filter, then the filter cleared.
    void narrowFilterChange()
    {
        for (int count : sizes({200, 1000, 2000})) {
            const QList<Task> tasks = farmTasks(count);
            std::vector<double> first, filter, clear, emptied, emptiedCleared, bareFirst, bareFilter, bareClear, bareEmptied,
                bareEmptiedCleared;
            for (int round = 0; round < rounds(); ++round) {
                {
                    Journal journal(QSize(500, 800));
                    first.push_back(journal.apply(tasks));
                    // The section as its chip hands it over: the journal's own record.
                    const SectionModel bed = journal.fixture.inner->sections.value().first();
                    filter.push_back(millisOf([&] {
                        journal.fixture.journal->toggleVariety(bed);
                        settleAndDraw(journal.fixture.host);
                    }));
                    QCOMPARE(journal.fixture.journal->filteredTasks.value().size(), qsizetype(count / 10));
                    clear.push_back(millisOf([&] {
                        journal.fixture.journal->toggleVariety(bed);
                        settleAndDraw(journal.fixture.host);
                    }));
                    // A search that leaves no task (the empty state, the page without its scroll
                    // bar), then cleared.
                    emptied.push_back(millisOf([&] {
                        journal.fixture.journal->taskSearchText = QStringLiteral("no such task");
                        settleAndDraw(journal.fixture.host);
                    }));
                    QVERIFY(journal.fixture.journal->filteredTasks.value().isEmpty());
                    emptiedCleared.push_back(millisOf([&] {
                        journal.fixture.journal->taskSearchText = QString();
                        settleAndDraw(journal.fixture.host);
                    }));
                }
                BareList bare(QSize(500, 800));
                bareFirst.push_back(bare.firstFrame(bareTexts(tasks)));
                bareFilter.push_back(bare.filter(QStringLiteral("Bed 1 ")));
                bareClear.push_back(bare.filter(QString()));
                bareEmptied.push_back(bare.filter(QStringLiteral("no such task")));
                bareEmptiedCleared.push_back(bare.filter(QString()));
            }
            print("journal, narrow", count, "first frame", median(first), median(bareFirst));
            print("journal, narrow", count, "a section filter", median(filter), median(bareFilter));
            print("journal, narrow", count, "the filter cleared", median(clear), median(bareClear));
            print("journal, narrow", count, "a search that leaves no task", median(emptied), median(bareEmptied));
            print("journal, narrow", count, "that search cleared", median(emptiedCleared), median(bareEmptiedCleared));
        }
    }

    void wideScrollStep() { scrollSteps(QSize(1280, 800), "journal, wide", {200, 2000, 5000}); }
    void narrowScrollStep() { scrollSteps(QSize(500, 800), "journal, narrow", {200, 1000, 2000}); }
};

QTEST_MAIN(JournalListBenchmark)

#include "journal_list_benchmark.moc"
