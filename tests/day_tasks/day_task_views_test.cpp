// The day list's screens in a window: the marks of the day cells, the 14-day strip of wide
// windows, the empty day by role and day, the narrow day pager's swipe across a week's end,
// the contact dialog with a launcher that records what it is asked to open, and the pictures
// (written when ZELVANE_SCREENSHOT_DIR is set).

#include "day_tasks_fixture.h"
#include "test_main.h"

#include "common/database/data_repository.h"
#include "common/utils/links/url_launcher.h"
#include "common/utils/routes/route_names.h"
#include "common/utils/translation_lookup.h"
#include "common/widgets/checkbox/custom_check_box.h"
#include "common/widgets/scrollbars/horizontal_viewport_scrollbar.h"
#include "common/widgets/side_sheets/side_sheets.h"
#include "common/widgets/swipe_pager.h"
#include "inner_page/page/tasks_for_employee/application/additional_user_data_cache_controller.h"
#include "inner_page/page/tasks_for_employee/application/task_sheets.h"
#include "inner_page/page/tasks_for_employee/presentation/table_scroll_strip.h"
#include "inner_page/page/tasks_for_employee/task_for_day/presentation/contact_employee_dialog.h"
#include "inner_page/page/tasks_for_employee/task_for_day/presentation/day_task_rows.h"
#include "inner_page/page/tasks_for_employee/task_for_day/presentation/day_week_strip.h"
#include "inner_page/page/tasks_for_employee/task_for_day/presentation/executor_container.h"
#include "inner_page/page/tasks_for_employee/task_for_day/presentation/task_for_day_content.h"
#include "inner_page/page/tasks_for_employee/task_for_day/presentation/task_for_day_page.h"
#include "localisation/language.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QDebug>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace day_task_views_test {

using namespace std::chrono_literals;
using namespace journal_records;
using namespace day_records;

namespace {

// Records what it is asked to open; opens nothing when told so.
class RecordingLauncher final : public UrlLauncher {
public:
    QList<QUrl> *opened;
    bool opens = true;
    explicit RecordingLauncher(QList<QUrl> *log) : opened(log) {}
    bool canLaunch(const QUrl &) override { return true; }
    bool launch(const QUrl &url, LaunchMode) override
    {
        opened->append(url);
        return opens;
    }
};

// A drag across a widget, as a finger or a mouse would make it.
void drag(QWidget *widget, QPoint from, QPoint to)
{
    const auto send = [widget](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, {});
        QApplication::sendEvent(widget, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 8; ++step)
        send(QEvent::MouseMove, from + (to - from) * step / 8, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// Counts the paints a widget gets.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

class DayTaskViewsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DayTasksFixture> _f;
    std::unique_ptr<TempAppDir> _boxesDir;
    QPointer<QWidget> _content;
    QList<QUrl> _opened;
    RecordingLauncher *_launcher = nullptr;

    // Two sections, tasks from yesterday to tomorrow around Monday 2024-05-06.
    void open(QSize window, bool employee = false, const QList<Task> &tasks = sampleTasks(), bool asPage = false)
    {
        _f = std::make_unique<DayTasksFixture>(window);
        _f->employee = employee;
        _f->inner->sections = {section("s1", "st1", {"st1"}, false, "Tomato bed"), section("s2", "st1", {"st1"}, false, "Basil row")};
        auto *day = _f->openDayTasks(tasks);
        _content = asPage ? static_cast<QWidget *>(new TaskForDayPage(*day)) : new TaskForDayPageContent(*day);
        _content->setParent(&_f->host);
        _content->setAutoFillBackground(true);
        _content->setGeometry(QRect(QPoint(0, 0), window));
        _content->show();
        _content->raise();
        settleViews();
    }

    static QList<Task> sampleTasks()
    {
        return {dayTask("drip", {{"2024-05-05T08:00:00Z", "u1"}, {"2024-05-06T08:00:00Z", "u1"}}, "high", "s1"),
                dayTask("scout", {{"2024-05-06T11:00:00Z", "me-1"}, {"2024-05-07T11:00:00Z", "me-1"}}, "medium", "s2"),
                dayTask("vents", {{"2024-05-06T09:00:00Z", "u2", true}}, "low"),
                dayTask("probe", {{"2024-05-02T09:00:00Z", "u2", true}}, "low")};
    }

    static void settleViews()
    {
        for (int i = 0; i < 5; ++i)
            widget_helpers::settle();
    }

    DayCell *cell(const QDate &day) const
    {
        return _f->host.findChild<DayCell *>(QStringLiteral("dayCell-") + day.toString(Qt::ISODate));
    }

    // The day list on its own, over tasks already applied to a fresh controller.
    void openContent(QSize window, const QList<Task> &tasks)
    {
        _f->inner->sections = {section("s1", "st1", {"st1"}, false, "Tomato bed")};
        auto *day = _f->openDayTasks(tasks);
        _content = new TaskForDayPageContent(*day);
        _content->setParent(&_f->host);
        _content->setGeometry(QRect(QPoint(0, 0), window));
        _content->show();
        settleViews();
    }

    // The shown row of a task on Monday 2024-05-06, its check box, and the day's scroll.
    QWidget *rowNamed(const QString &taskId, bool wide) const
    {
        const QString prefix = (wide ? QStringLiteral("day-task-table-") : QStringLiteral("day-task-list-")) + taskId + u'|';
        for (QWidget *row : _f->host.findChildren<QWidget *>())
            if (row->objectName().startsWith(prefix) && row->objectName().contains(QStringLiteral("2024-05-06")) && row->isVisibleTo(&_f->host))
                return row;
        return nullptr;
    }
    CustomCheckBox *rowCheckBox(const QString &taskId, bool wide) const
    {
        QWidget *row = rowNamed(taskId, wide);
        return row ? row->findChild<CustomCheckBox *>(QStringLiteral("dayTaskCheckbox")) : nullptr;
    }
    // The day's scroll on screen: the wide page has one; the narrow pager also holds the
    // neighbouring days, off screen.
    QScrollArea *shownScroll() const
    {
        QList<QScrollArea *> shown;
        for (auto *scroll : _f->host.findChildren<QScrollArea *>(QStringLiteral("dayTasksScroll")))
            if (scroll->isVisibleTo(&_f->host))
                shown.append(scroll);
        if (shown.size() == 1)
            return shown.front();
        for (auto *scroll : shown)
            if (scroll->visibleRegion().boundingRect().width() > 0)
                return scroll;
        return nullptr;
    }
    QString scrollsSeen() const
    {
        QStringList seen;
        for (auto *scroll : _f->host.findChildren<QScrollArea *>(QStringLiteral("dayTasksScroll")))
            seen.append(QStringLiteral("%1 visible %2 region %3 max %4")
                            .arg(QDebug::toString(scroll->geometry()))
                            .arg(scroll->isVisibleTo(&_f->host))
                            .arg(QDebug::toString(scroll->visibleRegion().boundingRect()))
                            .arg(scroll->verticalScrollBar()->maximum()));
        return seen.join(u"; ");
    }

    QString emptyText() const
    {
        const auto *label = _f->host.findChild<QLabel *>(QStringLiteral("dayTasksEmptyText"));
        return label && label->isVisibleTo(&_f->host) ? label->text() : QString();
    }

    void picture(const QString &name)
    {
        if (qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR"))
            return;
        settleViews();
        QTest::qWait(100);
        widget_helpers::grabPng(_f->host, name);
    }

private slots:
    void initTestCase()
    {
        _boxesDir = std::make_unique<TempAppDir>();
        (void)runTask(DataRepository::getLastSelectedTaskExecutor(QStringLiteral("-")));
        Language().installInto(Translations::instance());
        TranslationLookup::install([](const QString &key) { return translate(key); });
        Translations::instance().setLocale(QLocale(QStringLiteral("en_US")));
    }
    void cleanupTestCase() { _boxesDir.reset(); }
    void init()
    {
        _opened.clear();
        auto launcher = std::make_unique<RecordingLauncher>(&_opened);
        _launcher = launcher.get();
        UrlLauncher::install(std::move(launcher));
    }
    void cleanup()
    {
        _f.reset();
        UrlLauncher::install(nullptr);
    }

    // Today is violet and never overdue; yesterday's open row marks it red with a tooltip;
    // a later day with open rows is not marked; with another executor chosen nothing is.
    void dayCellMarks()
    {
        open(QSize(1280, 800));
        // The fortnight from the week before, so that yesterday is in view.
        _f->day->weekStart = QDate(2024, 4, 29);
        settleViews();
        const DayCell *today = cell(QDate(2024, 5, 6));
        QVERIFY(today);
        QVERIFY(today->marks().today && today->marks().selected && !today->marks().overdue);
        QVERIFY(cell(QDate(2024, 5, 5))->marks().overdue);
        QCOMPARE(cell(QDate(2024, 5, 5))->toolTip(), translate(QStringLiteral("has_unclosed_tasks")));
        QVERIFY(!cell(QDate(2024, 5, 7))->marks().overdue);
        QVERIFY(!cell(QDate(2024, 5, 2))->marks().overdue); // closed
        QVERIFY(cell(QDate(2024, 5, 7))->toolTip().isEmpty());
        picture(QStringLiteral("day-tasks-table-1280x800"));

        Me other;
        other.id = QStringLiteral("u2");
        _f->day->taskFilter.setExecutors({other});
        settleViews();
        QVERIFY(!cell(QDate(2024, 5, 5))->marks().overdue);
    }

    void wideStripShowsTwoWeeksAbove1200_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("days");
        QTest::newRow("1200") << 1200 << 7;
        QTest::newRow("1201") << 1201 << 14;
    }
    void wideStripShowsTwoWeeksAbove1200()
    {
        QFETCH(int, width);
        QFETCH(int, days);
        open(QSize(width, 800));
        QCOMPARE(_f->host.findChildren<DayCell *>().size(), days);
        // A tap on the last shown day selects it without moving the strip.
        QTest::mouseClick(cell(QDate(2024, 5, 6).addDays(days - 1)), Qt::LeftButton);
        QCOMPARE(_f->day->selectedDate.value(), QDate(2024, 5, 6).addDays(days - 1));
        QCOMPARE(_f->day->weekStart.value(), QDate(2024, 5, 6));
    }

    // The wide table scrolls sideways under the page's strip while the body is narrower than
    // the table, and the strip's arrows move the table; a body wide enough shows no strip.
    void wideTableScrollsUnderTheStrip_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("overflowing");
        QTest::newRow("900") << 900 << true;
        QTest::newRow("1600") << 1600 << false;
    }
    void wideTableScrollsUnderTheStrip()
    {
        QFETCH(int, width);
        QFETCH(bool, overflowing);
        open(QSize(width, 800));
        auto *strip = _f->host.findChild<TableScrollStrip *>();
        QVERIFY(strip);
        QCOMPARE(strip->isOverflowing(), overflowing);
        QCOMPARE(strip->isVisible(), overflowing);
        auto *table = _f->host.findChild<QScrollArea *>(QStringLiteral("dayTasksTable"));
        QVERIFY(table);
        QVERIFY(!table->horizontalScrollBar()->isVisible());
        if (!overflowing)
            return;
        // The right arrow sits at the bar's right end.
        HorizontalViewportScrollbar *bar = strip->scrollbar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 4, bar->height() / 2));
        QVERIFY(table->horizontalScrollBar()->value() > 0);
        picture(QStringLiteral("day-tasks-table-strip-900x800"));
    }

    // Scrolling the wide body fades the date line out within 120 ms (taps then pass by it)
    // and back in at the top, without building the strip again.
    void dateLineFadesWhileScrolled()
    {
        open(QSize(1280, 800));
        auto *strip = _f->host.findChild<WeeklyScrollerLarge *>();
        QVERIFY(strip);
        auto *line = strip->findChild<QWidget *>(QStringLiteral("DateDisplayWidget"));
        QVERIFY(line);
        const QPointer<QWidget> sameLine(line);
        const auto opacity = [line] {
            const auto *effect = qobject_cast<QGraphicsOpacityEffect *>(line->graphicsEffect());
            return effect ? effect->opacity() : 1.0;
        };
        QCOMPARE(opacity(), 1.0);
        _f->day->isBodyScrolled = true;
        QVERIFY(opacity() > 0.0);
        QTRY_COMPARE_WITH_TIMEOUT(opacity(), 0.0, zelvane_tests::patientWaitMs);
        QVERIFY(line->testAttribute(Qt::WA_TransparentForMouseEvents));
        _f->day->isBodyScrolled = false;
        QTRY_COMPARE_WITH_TIMEOUT(opacity(), 1.0, zelvane_tests::patientWaitMs);
        QVERIFY(!line->testAttribute(Qt::WA_TransparentForMouseEvents));
        settleViews();
        QVERIFY(sameLine);
    }

    void emptyDayByRoleAndDay_data()
    {
        QTest::addColumn<bool>("employee");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<bool>("filtered");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("addChip");
        QTest::newRow("owner, past day") << false << QDate(2024, 5, 3) << false << "no_task_for_this_day" << false;
        QTest::newRow("owner, future day") << false << QDate(2024, 5, 9) << false << "" << true;
        QTest::newRow("employee, future day") << true << QDate(2024, 5, 9) << false << "no_tasks_in_this_day" << false;
        QTest::newRow("employee, past day") << true << QDate(2024, 5, 3) << false << "no_task_for_this_day" << false;
        QTest::newRow("owner, filtered") << false << QDate(2024, 5, 9) << true << "no_task_for_this_filters" << true;
    }
    void emptyDayByRoleAndDay()
    {
        QFETCH(bool, employee);
        QFETCH(QDate, day);
        QFETCH(bool, filtered);
        QFETCH(QString, text);
        QFETCH(bool, addChip);
        open(QSize(1280, 800), employee);
        if (filtered)
            _f->day->executorPicker.executorSearchText = QStringLiteral("nobody");
        _f->day->updateSelectedDate(day);
        settleViews();
        QCOMPARE(emptyText(), text.isEmpty() ? QString() : translate(text));
        const auto *chip = _f->host.findChild<QWidget *>(QStringLiteral("AddTaskWidget2"));
        QCOMPARE(chip != nullptr && chip->isVisibleTo(&_f->host), addChip);
    }

    void narrowSwipeFromSundaySelectsMonday()
    {
        open(QSize(500, 800), false, sampleTasks(), true);
        picture(QStringLiteral("day-page-500x800"));
        _f->day->syncSelectedDateAndWeek(QDate(2024, 5, 12));
        settleViews();
        auto *pager = _f->host.findChild<SwipePager *>(QStringLiteral("dayPager"));
        QVERIFY(pager);
        QWidget *page = pager->page(pager->currentIndex());
        drag(page, QPoint(page->width() - 30, 300), QPoint(30, 300));
        QTRY_COMPARE(_f->day->selectedDate.value(), QDate(2024, 5, 13));
        QCOMPARE(_f->day->weekStart.value(), QDate(2024, 5, 13));
    }

    // A tap on the executor's name opens the contact dialog for every role, on either width;
    // only the roles that manage people see the support icon.
    void executorTapContactsForEveryRole_data()
    {
        QTest::addColumn<bool>("employee");
        QTest::addColumn<QSize>("window");
        QTest::newRow("owner, wide") << false << QSize(1280, 800);
        QTest::newRow("owner, narrow") << false << QSize(500, 800);
        QTest::newRow("employee, wide") << true << QSize(1280, 800);
        QTest::newRow("employee, narrow") << true << QSize(500, 800);
    }
    void executorTapContactsForEveryRole()
    {
        QFETCH(bool, employee);
        QFETCH(QSize, window);
        open(window, employee);
        // A tap that wrongly went to the row would open the day task's page; any page stands for it.
        _f->navigator.setUnknownRoute({.name = RouteName::dayTaskDetail, .page = [] { return new QWidget; },
                                       .transition = RouteTransition::None});
        for (const char *user : {"u1", "u2", "me-1"})
            _f->backend.backend.on("GET", QStringLiteral("/auth/api/v1/companies/c1/staff/%1/profile").arg(QLatin1String(user)),
                                   reply(200, QJsonObject{{"phone", "+1 555 0102"}}));
        QWidget *identity = nullptr;
        for (QWidget *candidate : _f->host.findChildren<QWidget *>(QStringLiteral("executorIdentity"))) {
            if (candidate->isVisibleTo(&_f->host))
                identity = candidate;
        }
        QVERIFY(identity);
        QCOMPARE(_f->host.findChild<QWidget *>(QStringLiteral("contactSupportIcon")) != nullptr, !employee);
        QTest::mouseClick(identity, Qt::LeftButton, {}, QPoint(4, identity->height() / 2));
        settleViews();
        QTRY_VERIFY(_f->host.findChild<QWidget *>(QStringLiteral("ContactEmployeeDialog")));
        // The tap was the executor's, not the row's: no day task opened.
        QVERIFY(!openSideSheet(TaskSheets::detailDayTaskId));
        QVERIFY(_f->navigator.currentRoute() != RouteName::dayTaskDetail);
    }

    // A refused tick is undone on screen while the failure overlay says so; a list closed while
    // the request runs does not call it off, and its refusal is told by the overlay all the same.
    // The row and its check box stay the same widgets.
    void refusedTickIsUndoneOnScreen_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("closeList");
        QTest::newRow("wide, refused") << QSize(1280, 800) << false;
        QTest::newRow("narrow, refused") << QSize(500, 800) << false;
        QTest::newRow("wide, list closed") << QSize(1280, 800) << true;
        QTest::newRow("narrow, list closed") << QSize(500, 800) << true;
    }
    void refusedTickIsUndoneOnScreen()
    {
        QFETCH(QSize, window);
        QFETCH(bool, closeList);
        open(window);
        _f->backend.backend.on("PATCH", QStringLiteral("/farm/api/v1/tasks/drip/schedule/2024-05-06T08:00:00.000Z/close"),
                               reply(500, QJsonObject{}).delayed(300ms));
        const QPointer<CustomCheckBox> box = rowCheckBox(QStringLiteral("drip"), window.width() > 550);
        QVERIFY(box);
        QVERIFY(!box->value());
        QTest::mouseClick(box, Qt::LeftButton);
        settleViews();
        QVERIFY(box && box->value());
        if (closeList) {
            delete _content;
            _f->registry().remove<TaskForDayPageController>();
            QTRY_COMPARE(_f->resultOverlays(), 1);
            return;
        }
        QTRY_COMPARE(_f->resultOverlays(), 1);
        settleViews();
        QVERIFY(box);
        QVERIFY(!box->value());
        QVERIFY(box->isVisibleTo(&_f->host));
        QCOMPARE(_f->resultOverlays(), 1);
    }

    // A tick changes only its own row: the list keeps its scroll (and the wide date line stays
    // faded), the other rows stay the same widgets, and each assignee is looked up once.
    void tickKeepsTheScrollAndTheRows_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("wide") << QSize(1280, 800);
        QTest::newRow("narrow") << QSize(500, 800);
    }
    void tickKeepsTheScrollAndTheRows()
    {
        QFETCH(QSize, window);
        const bool wide = window.width() > 550;
        QList<Task> tasks;
        for (int i = 0; i < 30; ++i)
            tasks.append(dayTask(QStringLiteral("t%1").arg(i), {{"2024-05-06T09:00:00Z", QStringLiteral("u%1").arg(i % 3)}}));
        _f = std::make_unique<DayTasksFixture>(window);
        RetryOptions once;
        once.maxAttempts = 1;
        _f->registry().put(std::make_unique<AdditionalUserDataCacheController>(once));
        _f->backend.backend.on("GET", QStringLiteral("/auth/api/v1/users"), reply(200, QJsonObject{{"users", QJsonArray{}}}).delayed(200ms));
        _f->backend.backend.on("PATCH", QStringLiteral("/farm/api/v1/tasks/t11/schedule/2024-05-06T09:00:00.000Z/close"),
                               reply(200, dayTaskJson("t11", {{"2024-05-06T09:00:00Z", "u2", true}})).delayed(100ms));
        openContent(window, tasks);
        QScrollArea *scroll = shownScroll();
        QVERIFY2(scroll, qPrintable(scrollsSeen()));
        QVERIFY2(scroll->verticalScrollBar()->maximum() > 300, qPrintable(scrollsSeen()));
        scroll->verticalScrollBar()->setValue(300);
        settleViews();
        QVERIFY2(scroll->verticalScrollBar()->value() == 300, qPrintable(scrollsSeen()));
        QCOMPARE(_f->day->isBodyScrolled.value(), wide);
        const QPointer<QWidget> otherRow = rowNamed(QStringLiteral("t3"), wide);
        QVERIFY(otherRow);
        const QPointer<CustomCheckBox> box = rowCheckBox(QStringLiteral("t11"), wide);
        QVERIFY(box);
        // The day's scroll bar and the week strip are not drawn again for the tick (the click's
        // focus moving to the day's scroll drew them again), once the executors' look-up has
        // come back.
        const auto lookingUp = [this] {
            const QList<QWidget *> skeletons = _f->host.findChildren<QWidget *>(QStringLiteral("UserSkeleton"));
            return std::any_of(skeletons.cbegin(), skeletons.cend(), [this](QWidget *each) { return each->isVisibleTo(&_f->host); });
        };
        QTRY_VERIFY(!lookingUp());
        settleViews();
        QWidget *monday = _f->host.findChild<QWidget *>(QStringLiteral("dayCell-2024-05-06"));
        QVERIFY(monday);
        PaintCounter barDrawn, mondayDrawn;
        scroll->verticalScrollBar()->installEventFilter(&barDrawn);
        monday->installEventFilter(&mondayDrawn);
        const int range = scroll->verticalScrollBar()->maximum();
        QTest::mouseClick(box, Qt::LeftButton);
        settleViews();
        QCOMPARE(scroll->verticalScrollBar()->maximum(), range);
        QCOMPARE(barDrawn.paints, 0);
        QCOMPARE(mondayDrawn.paints, 0);
        QVERIFY(box->value());
        QTRY_COMPARE(_f->day->runningToggles(), 0);
        QTest::qWait(300);
        settleViews();
        QVERIFY(box && box->value());
        QVERIFY(otherRow);
        QCOMPARE(shownScroll(), scroll);
        QCOMPARE(scroll->verticalScrollBar()->value(), 300);
        QCOMPARE(_f->day->isBodyScrolled.value(), wide);
        // u0, u1 and u2, each asked for once however often the rows changed.
        QStringList asked;
        for (const RecordedRequest &request : _f->requestsTo(QStringLiteral("/auth/api/v1/users")))
            for (const auto &[key, value] : request.query)
                if (key == u"user_ids")
                    asked.append(value);
        asked.sort();
        QCOMPARE(asked, (QStringList{"u0", "u1", "u2"}));
    }

    // A farm's day: only the rows in view of the day's scroll (and a few either side) are
    // made, each standing where the one before it ends and as tall as its layout asks;
    // scrolling to the end makes the last rows and drops the first.
    void onlyTheRowsInViewAreMade_data() { tickKeepsTheScrollAndTheRows_data(); }
    void onlyTheRowsInViewAreMade()
    {
        QFETCH(QSize, window);
        const bool wide = window.width() > 550;
        QList<Task> tasks;
        for (int i = 0; i < 200; ++i) {
            // Every fifth with a long description that wraps, every fourth closed, every other in a section.
            Task task = dayTask(QStringLiteral("t%1").arg(i), {{"2024-05-06T09:00:00Z", QStringLiteral("u%1").arg(i % 3), i % 4 == 3}},
                                "medium", i % 2 ? "s1" : "");
            if (i % 5 == 0)
                task.description = QStringLiteral("Check every drip line of the bed, clean the filters and note the pressure at both ends ") + QString::number(i);
            tasks.append(task);
        }
        _f = std::make_unique<DayTasksFixture>(window);
        openContent(window, tasks);
        const QString prefix = wide ? QStringLiteral("day-task-table-") : QStringLiteral("day-task-list-");
        const auto made = [this, &prefix] {
            QList<QWidget *> rows;
            for (QWidget *row : _f->host.findChildren<QWidget *>())
                if (row->objectName().startsWith(prefix) && row->isVisibleTo(&_f->host))
                    rows.append(row);
            std::sort(rows.begin(), rows.end(), [](const QWidget *a, const QWidget *b) { return a->y() < b->y(); });
            return rows;
        };
        const auto checkStacked = [wide](const QList<QWidget *> &rows) {
            for (qsizetype i = 0; i < rows.size(); ++i) {
                QWidget *row = rows.at(i);
                const int asked = std::max(row->hasHeightForWidth() ? row->heightForWidth(row->width()) : row->sizeHint().height(),
                                           row->minimumHeight());
                QCOMPARE(row->height(), asked);
                if (i > 0)
                    QCOMPARE(row->y(), rows.at(i - 1)->geometry().bottom() + 1 + (wide ? 0 : 12));
            }
        };
        QList<QWidget *> rows = made();
        QVERIFY(!rows.isEmpty());
        QVERIFY2(rows.size() < 40, qPrintable(QString::number(rows.size())));
        QVERIFY(rows.front()->objectName().startsWith(prefix + QStringLiteral("t0|")));
        checkStacked(rows);
        QScrollArea *scroll = shownScroll();
        QVERIFY2(scroll, qPrintable(scrollsSeen()));
        // Down by steps, as a wheel would, then to the end.
        for (int step = 0; step < 5; ++step) {
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->value() + scroll->viewport()->height() / 2);
            settleViews();
            checkStacked(made());
        }
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        settleViews();
        rows = made();
        QVERIFY2(rows.size() < 40, qPrintable(QString::number(rows.size())));
        QVERIFY(rows.back()->objectName().startsWith(prefix + QStringLiteral("t199|")));
        QVERIFY(!rowNamed(QStringLiteral("t1"), wide));
        checkStacked(rows);
        // The last row ends the list: on narrow windows the add chip of today follows it.
        QCOMPARE(rows.back()->findChild<QWidget *>(QStringLiteral("AddTaskWidget")) != nullptr, !wide);
    }

    // The rows' check box: 20 px with a 16 px tick, light grey when ticked, white in a grey
    // frame when not, centred in a 30 x 30 area; the wide strip holds the keyboard focus and
    // acts on no key.
    void checkBoxAndStripAsDrawn()
    {
        open(QSize(1280, 800));
        const auto *open = rowCheckBox(QStringLiteral("drip"), true);
        const auto *closed = rowCheckBox(QStringLiteral("vents"), true);
        QVERIFY(open && closed);
        QCOMPARE(open->sizeHint(), QSize(20, 20));
        QCOMPARE(open->parentWidget()->size(), QSize(30, 30));
        QCOMPARE(open->geometry().center(), QRect(0, 0, 30, 30).center());
        QCOMPARE(open->fillColor(), QColor(Qt::white));
        QCOMPARE(open->frameColor(), QColor(0xFF828282u));
        QCOMPARE(closed->fillColor(), QColor(0xFFDCDCDCu));
        QCOMPARE(closed->frameColor(), QColor(0xFFDCDCDCu));
        auto *strip = _f->host.findChild<WeeklyScrollerLarge *>();
        QVERIFY(strip);
        QTRY_COMPARE(_f->host.focusWidget(), strip);
        QTest::keyClick(strip, Qt::Key_Right);
        QTest::keyClick(strip, Qt::Key_Space);
        settleViews();
        QCOMPARE(_f->day->selectedDate.value(), QDate(2024, 5, 6));
        QCOMPARE(_f->day->weekStart.value(), QDate(2024, 5, 6));
    }

    // What the dialog shows for each profile, and what its taps open.
    void contactDialog_data()
    {
        QTest::addColumn<QJsonObject>("profile");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<bool>("link");
        QTest::addColumn<QString>("messenger"); // the address the contact button opens
        QTest::newRow("phone only") << QJsonObject{{"phone", " +1 555 0102 "}, {"chat_url", QJsonValue::Null}} << true << false << "";
        QTest::newRow("phone and link") << QJsonObject{{"phone", "+1 555 0102"}, {"chat_url", "https://t.me/maria_ortega_demo"}}
                                        << true << true << "https://t.me/maria_ortega_demo";
        // Parsed: the host in lower case.
        QTest::newRow("link only") << QJsonObject{{"chat_url", "T.me/sam_demo"}} << false << true << "https://t.me/sam_demo";
        QTest::newRow("both blank") << QJsonObject{{"phone", "  "}, {"chat_url", " "}} << false << false << "";
    }
    void contactDialog()
    {
        QFETCH(QJsonObject, profile);
        QFETCH(bool, phone);
        QFETCH(bool, link);
        QFETCH(QString, messenger);
        open(QSize(1280, 800));
        _f->backend.backend.on("GET", "/auth/api/v1/companies/c1/staff/u1/profile", reply(200, profile));
        QVERIFY(!showContactEmployeeDialog(QString(), QStringLiteral("u1"), QStringLiteral("Sam")));
        // The day list stands over the navigator's pages here; the dialog comes above them.
        _content->lower();
        QPointer<OverlayEntry> entry = showContactEmployeeDialog(QStringLiteral("c1"), QStringLiteral("u1"), QStringLiteral(" Sam Lee "));
        QVERIFY(entry);
        QTRY_VERIFY(!_f->host.findChild<QWidget *>(QStringLiteral("contactLoading")));
        if (phone && link && !qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR")) {
            QTest::qWait(600); // the dialog fades in
            picture(QStringLiteral("contact-dialog-1280x800"));
        }
        const auto *title = _f->host.findChild<QLabel *>(QStringLiteral("contactTitle"));
        QVERIFY(title->text().contains(QStringLiteral("Sam Lee")));
        QCOMPARE(_f->host.findChild<QWidget *>(QStringLiteral("contactPhone")) != nullptr, phone);
        QCOMPARE(_f->host.findChild<QWidget *>(QStringLiteral("contactLink")) != nullptr, link);
        QCOMPARE(_f->host.findChild<QWidget *>(QStringLiteral("contactNone")) != nullptr, !phone && !link);
        if (phone) {
            // The platform cannot call: the failure shows and the dialog stays.
            _launcher->opens = false;
            QTest::mouseClick(_f->host.findChild<QWidget *>(QStringLiteral("contactPhone")), Qt::LeftButton);
            QTRY_COMPARE(_opened.size(), 2);
            QCOMPARE(_opened.first().scheme(), QStringLiteral("tel"));
            QCOMPARE(_opened.first().path(), QStringLiteral("+1 555 0102"));
            QTRY_COMPARE(_f->resultOverlays(), 1);
            QVERIFY(entry);
        }
        if (link) {
            _opened.clear();
            _launcher->opens = true;
            QTest::mouseClick(_f->host.findChild<QWidget *>(QStringLiteral("contactEmployeeAction")), Qt::LeftButton);
            QTRY_COMPARE(_opened.size(), 1);
            QCOMPARE(_opened.first().toString(), messenger);
        }
    }

    void addressesPassTheLinkPolicy_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("messenger");
        QTest::addColumn<bool>("callable");
        QTest::newRow("plain number") << "+1 555 0102" << "https://+1 555 0102" << true;
        QTest::newRow("upper-case scheme kept") << "HTTPS://wa.me/1555" << "HTTPS://wa.me/1555" << false;
        QTest::newRow("bare host") << "t.me/maria" << "https://t.me/maria" << false;
        QTest::newRow("a script is no number") << "javascript:alert(1)" << "https://javascript:alert(1)" << false;
    }
    void addressesPassTheLinkPolicy()
    {
        QFETCH(QString, text);
        QFETCH(QString, messenger);
        QFETCH(bool, callable);
        QCOMPARE(ContactEmployeeDialogBody::messengerAddress(text), messenger);
        QCOMPARE(ContactEmployeeDialogBody::phoneAddress(text).has_value(), callable);
    }
};

ZELVANE_TEST_MAIN(DayTaskViewsTest)

} // namespace day_task_views_test

#include "day_task_views_test.moc"
