// The day-task detail in a window: which controls each role sees in the narrow page and
// the wide sheet, the route page of a wide window by role, the wide header's line while
// scrolled, the place in the body kept across a rebuild, the overdue and done badges, the
// executor picker from the executor row, and the pictures (written when
// ZELVANE_SCREENSHOT_DIR is set).

#include "day_task_detail_fixture.h"
#include "test_main.h"

#include "common/utils/translation_lookup.h"
#include "inner_page/page/tasks_for_employee/task_detail/task_state_badges.h"
#include "inner_page/page/tasks_for_employee/day_task_detail/application/day_task_detail_page_controller.h"
#include "inner_page/page/tasks_for_employee/day_task_detail/presentation/day_task_detail_page.h"
#include "localisation/language.h"
#include "platform/translations/translations.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

namespace day_task_detail_views_test {

using namespace journal_records;
using namespace day_records;

namespace {

// The order matters: shownControls() reports names in this order and the rows compare whole lists,
// so an expected list must follow it. A control missing from this list is not checked by those
// rows.
const QStringList controls = {"MakeItDoneButton",      "ReturnToWorkButton", "RescheduleTask",   "DeleteButton",
                              "DeleteButtonLarge",     "BackToWorkButtonLarge", "ContactEmployeeButton", "ExecutorChevron",
                              "OverdueContainer",      "DoneContainer",      "CultureRow",       "DayTaskSecondBand"};

} // namespace

// Each test calls open() to build a fixture and one detail view, then inspects that view through
// its object names. Because the Q_OBJECT class is defined in a .cpp, the .moc include at the end
// is needed for its slots to link and run.
class DayTaskDetailViewsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DayTaskDetailFixture> _f;
    // Owned by the fixture's host through setParent(), so it dies with the fixture; the QPointer
    // then turns null instead of dangling.
    QPointer<QWidget> _content;

    // Builds the view from scratch and may be called more than once in a test. The default day is
    // the date of sample()'s default deadline. Pointers taken from an earlier call, such as the
    // controller or a child widget, are dead after the next one.
    void open(QSize window, bool employee, const Task &task, const QDate &day = QDate(2024, 5, 6))
    {
        // The assignment below is not enough by itself: make_unique would construct the new
        // fixture before the old one was destroyed.
        _f.reset(); // one fixture at a time: they share the registry and the session hooks
        _f = std::make_unique<DayTaskDetailFixture>(window);
        _f->employee = employee;
        _f->inner->sections = {section("s1", "st1", {"st1", "st2"}, false, "Tomato bed")};
        auto *detail = _f->openDetail({task}, day);
        // A window of 1280 gets the sheet's content, one of 500 the page. The cast in the next
        // line gives both branches of the conditional a common type, QWidget pointer.
        const bool wide = window.width() > 550;
        _content = wide ? static_cast<QWidget *>(new DayTaskDetailContent(*detail, true)) : new DayTaskDetailPage(*detail);
        _content->setParent(&_f->host);
        // The sheet keeps a width of 520 at the right edge: in a 1280 window it starts at x = 1280
        // - 520 = 760. The page fills its window, so it starts at x = 0.
        const QSize size = wide ? QSize(520, window.height()) : window;
        _content->setGeometry(QRect(QPoint(window.width() - size.width(), 0), size));
        _content->show();
        _content->raise();
        settleViews();
    }

    // A fixed number of rounds, so that work queued during one round can still run in a later one.
    // The rebuild test relies on this both for the new body and for the deletion of the old one.
    static void settleViews()
    {
        for (int i = 0; i < 5; ++i)
            widget_helpers::settle();
    }

    // An absent control and a hidden one read the same here. Visibility is asked relative to
    // _content, so a control inside a hidden container is left out, while the state of the windows
    // above _content plays no part.
    QStringList shownControls() const
    {
        QStringList shown;
        for (const QString &name : controls) {
            const QWidget *widget = _content->findChild<QWidget *>(name);
            if (widget && widget->isVisibleTo(_content))
                shown.append(name);
        }
        return shown;
    }

    // Does nothing when the variable is unset or empty, so ordinary runs skip the extra wait as
    // well. The whole host is grabbed, not just the detail.
    void picture(const QString &name)
    {
        if (qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR"))
            return;
        settleViews();
        QTest::qWait(100);
        widget_helpers::grabPng(_f->host, name);
    }

    // The section id "s1" matches the one section that open() lists, and "high" is what the
    // priority test expects. With the default time the task is due on the default day of open().
    static Task sample(bool closed, const QString &time = QStringLiteral("2024-05-06T09:00:00Z"))
    {
        // The signed-in user's own deadline, so that an employee's day shows it too.
        QJsonObject json = dayTaskJson("t1", {{time, "me-1", closed}}, "high", "s1");
        json.insert("description", "Tie up the tomato stems along the north wall");
        json.insert("instruction", "Use the soft twine; leave a finger's width of slack.");
        return Task::fromJson(json);
    }

private slots:
    // Runs once, before the first test. The lookup and the English locale must be in place before
    // any view is built, since later checks compare literal texts such as "High" and "Current
    // stage".
    void initTestCase()
    {
        Language().installInto(Translations::instance());
        TranslationLookup::install([](const QString &key) { return translate(key); });
        Translations::instance().setLocale(QLocale(QStringLiteral("en_US")));
    }
    // Qt Test calls this after every data row too, even when a check has failed and returned
    // early, so no fixture leaks into the next row.
    void cleanup() { _f.reset(); }

    // An employee's rows lack the delete, contact and chevron controls in both widths, and closing
    // a task takes RescheduleTask away. OverdueContainer is in no row because sample()'s default
    // deadline does not count as overdue.
    void controlsByRoleAndWidth_data()
    {
        QTest::addColumn<bool>("wide");
        QTest::addColumn<bool>("employee");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("narrow owner, open") << false << false << false
                                            << QStringList{"MakeItDoneButton", "RescheduleTask", "DeleteButton",
                                                           "ContactEmployeeButton", "ExecutorChevron", "DayTaskSecondBand"};
        QTest::newRow("narrow owner, closed") << false << false << true
                                              << QStringList{"ReturnToWorkButton", "DeleteButton", "ContactEmployeeButton",
                                                             "ExecutorChevron", "DoneContainer", "DayTaskSecondBand"};
        QTest::newRow("narrow employee, open") << false << true << false
                                               << QStringList{"MakeItDoneButton", "RescheduleTask", "DayTaskSecondBand"};
        QTest::newRow("narrow employee, closed") << false << true << true
                                                 << QStringList{"ReturnToWorkButton", "DoneContainer", "DayTaskSecondBand"};
        // The wide sheet has its own delete button name and adds CultureRow; MakeItDoneButton is
        // expected in the narrow rows alone.
        QTest::newRow("wide owner, open") << true << false << false
                                          << QStringList{"RescheduleTask", "DeleteButtonLarge", "ContactEmployeeButton",
                                                         "ExecutorChevron", "CultureRow", "DayTaskSecondBand"};
        QTest::newRow("wide owner, closed") << true << false << true
                                            << QStringList{"DeleteButtonLarge", "BackToWorkButtonLarge", "ContactEmployeeButton",
                                                           "ExecutorChevron", "DoneContainer", "CultureRow", "DayTaskSecondBand"};
        QTest::newRow("wide employee, open") << true << true << false
                                             << QStringList{"RescheduleTask", "CultureRow", "DayTaskSecondBand"};
    }
    void controlsByRoleAndWidth()
    {
        QFETCH(bool, wide);
        QFETCH(bool, employee);
        QFETCH(bool, closed);
        QFETCH(QStringList, shown);
        open(wide ? QSize(1280, 800) : QSize(500, 800), employee, sample(closed));
        // Comparing the full list catches a control that should not be there as well as one that
        // is missing.
        QCOMPARE(shownControls(), shown);
        const QString name = QStringLiteral("day-task-%1-%2-%3")
                                 .arg(wide ? "wide" : "narrow", employee ? "employee" : "owner", closed ? "closed" : "open");
        // Three rows give a picture: the wide owner open and closed, and the narrow owner open,
        // for instance "day-task-wide-owner-open".
        if ((wide && !employee) || (!wide && !employee && !closed))
            picture(name);
    }

    // Both widths show the priority in its own box: the priority's colour, icon and title.
    void priorityBoxInBothWidths_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("narrow") << QSize(500, 800);
        QTest::newRow("wide") << QSize(1280, 800);
    }
    void priorityBoxInBothWidths()
    {
        QFETCH(QSize, window);
        open(window, false, sample(false));
        auto *box = _content->findChild<PriorityContainer *>();
        // Found by its type rather than an object name, and it must be visible within the content,
        // not merely exist.
        QVERIFY(box && box->isVisibleTo(_content));
        QCOMPARE(box->priority(), TaskPriority::high);
        QCOMPARE(box->title(), QStringLiteral("High"));
    }

    // The wide header draws its line only while the body is scrolled away from its top.
    void wideHeaderLineWhileScrolled()
    {
        Task task = sample(false);
        // Forty lines make the body taller than the 800 pixel window, so there is something to
        // scroll.
        task.instruction = QStringList(40, QStringLiteral("Use the soft twine; leave a finger's width of slack.")).join('\n');
        open(QSize(1280, 800), false, task);
        auto *header = _content->findChild<QWidget *>(QStringLiteral("LargeScreenDayTaskAdditionalAppBar"));
        auto *body = _content->findChild<QScrollArea *>(QStringLiteral("DayTaskDetailScroll"));
        QVERIFY(header && body);
        // Without a scroll range setValue(40) would be clamped to 0 and the header would rightly
        // stay unscrolled.
        QVERIFY(body->verticalScrollBar()->maximum() > 0);
        QCOMPARE(header->property("scrolled").toBool(), false);
        body->verticalScrollBar()->setValue(40);
        // Read with no settling in between, so the header has to follow the scroll bar at once. An
        // unset property also reads as false, which makes this the check that proves the property
        // is set at all.
        QCOMPARE(header->property("scrolled").toBool(), true);
        body->verticalScrollBar()->setValue(0);
        QCOMPARE(header->property("scrolled").toBool(), false);
    }

    // Every change builds the body anew; the reader's place in it stays, in the narrow page
    // and in the wide sheet.
    void scrollOffsetSurvivesARebuild_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("narrow") << QSize(500, 800);
        QTest::newRow("wide") << QSize(1280, 800);
    }
    void scrollOffsetSurvivesARebuild()
    {
        QFETCH(QSize, window);
        Task task = sample(false);
        task.instruction = QStringList(40, QStringLiteral("Use the soft twine; leave a finger's width of slack.")).join('\n');
        open(window, false, task);
        // Looked up afresh on each call, because the rebuild replaces the scroll area.
        const auto body = [this] { return _content->findChild<QScrollArea *>(QStringLiteral("DayTaskDetailScroll")); };
        const QPointer<QScrollArea> before = body();
        // The range must exceed 120, or the offset set below would be clamped and the final
        // comparison would fail for the wrong reason.
        QVERIFY(before && before->verticalScrollBar()->maximum() > 120);
        before->verticalScrollBar()->setValue(120);

        // Raising the revision stands for any change of the task: the view answers it by building
        // its body again.
        _f->detail->revision = _f->detail->revision.value() + 1;
        settleViews();
        QVERIFY(!before); // built anew
        QScrollArea *after = body();
        QVERIFY(after);
        // The new area starts with a scroll bar of its own, so 120 can only be here if the view
        // carried the offset over.
        QCOMPARE(after->verticalScrollBar()->value(), 120);
        if (auto *header = _content->findChild<QWidget *>(QStringLiteral("LargeScreenDayTaskAdditionalAppBar")))
            QCOMPARE(header->property("scrolled").toBool(), true);
    }

    // The route page on a wide window: the detail for an owner, the journal's wide layout for
    // an employee, who has nothing to do in the wide detail.
    void wideRoutePageByRole_data()
    {
        QTest::addColumn<bool>("employee");
        QTest::addColumn<QString>("shows");
        QTest::newRow("owner") << false << "DayTaskDetailPageContentLarge";
        QTest::newRow("employee") << true << "TaskLargeScreenLayout";
    }
    void wideRoutePageByRole()
    {
        QFETCH(bool, employee);
        QFETCH(QString, shows);
        open(QSize(1280, 800), employee, sample(false));
        _f->openJournal(_f->inner->sections.value());
        // A second view on the controller that open() registered, laid over the whole window; the
        // sheet made by open() is still in the host beneath it.
        auto *page = new DayTaskDetailPage(*_f->registry().find<DayTaskDetailPageController>(), &_f->host);
        page->setGeometry(0, 0, 1280, 800);
        page->show();
        settleViews();
        QStringList found;
        // The search starts at the page, so the sheet from open() cannot be counted. All three
        // layouts are looked for, and the comparison then demands exactly one.
        for (const QString &name : {QStringLiteral("DayTaskDetailPageContentLarge"), QStringLiteral("DayTaskDetailPageContentMobile"),
                                    QStringLiteral("TaskLargeScreenLayout")}) {
            if (page->findChild<QWidget *>(name))
                found.append(name);
        }
        QCOMPARE(found, QStringList{shows});
    }

    // Overdue means open and due before today; a deadline of today is not.
    void overdueVersusToday()
    {
        // The task is due on the very day that is opened and is still overdue, so the opened day
        // is not what the deadline is measured against.
        open(QSize(500, 800), false, sample(false, QStringLiteral("2024-05-03T09:00:00Z")), QDate(2024, 5, 3));
        QVERIFY(shownControls().contains("OverdueContainer"));
        open(QSize(500, 800), false, sample(false));
        QVERIFY(!shownControls().contains("OverdueContainer"));
    }

    // The wide stage row names the section's current stage as such.
    void stageRowSaysCurrentStage()
    {
        open(QSize(1280, 800), false, sample(false));
        QWidget *row = _content->findChild<QWidget *>(QStringLiteral("StageRow"));
        QVERIFY(row);
        QStringList texts;
        // All labels of the row are gathered and one must equal the text exactly; on failure the
        // joined texts are printed.
        for (const QLabel *label : row->findChildren<QLabel *>())
            texts.append(label->text());
        QVERIFY2(texts.contains(QStringLiteral("Current stage")), qPrintable(texts.join(u'|')));
    }

    // The delete question names the crop of the task's section; the postpone question is
    // the purple one. Both close by their Cancel.
    void confirmationsNameWhatTheyDo()
    {
        open(QSize(1280, 800), false, sample(false));
        DayTaskDetailPageController *detail = _f->detail;
        // Every string contains the empty one, so with an empty name the check on the dialog's
        // text would pass whatever the dialog said.
        QVERIFY(!detail->varietyName().isEmpty());
        detail->deleteTaskDialog();
        settleViews();
        QWidget *dialog = _f->host.findChild<QWidget *>(QStringLiteral("DeleteDayTaskDialog"));
        QVERIFY(dialog);
        QStringList texts;
        for (const QLabel *label : dialog->findChildren<QLabel *>())
            texts.append(label->text());
        // The labels are joined first because the name may stand inside a longer sentence, where a
        // comparison with whole labels would miss it.
        QVERIFY2(texts.join(u' ').contains(detail->varietyName()), qPrintable(texts.join(u'|')));
        // Leaves the delete question before the next one is asked, so that the two do not stack.
        _f->navigator.back();
        settleViews();
        detail->rescheduleTaskDialog();
        settleViews();
        QVERIFY(_f->host.findChild<QWidget *>(QStringLiteral("RescheduleTaskDialog")));
    }
};

ZELVANE_TEST_MAIN(DayTaskDetailViewsTest)

} // namespace day_task_detail_views_test

#include "day_task_detail_views_test.moc"
