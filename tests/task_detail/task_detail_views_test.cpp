// The task detail and the schedule date picker in a window: the read view's second part and
// closed state, the sheet's header in its save states, a tap on a calendar day, and the
// pictures (written when ZELVANE_SCREENSHOT_DIR is set).

#include "../day_tasks/day_tasks_fixture.h"
#include "test_main.h"

#include "common/utils/translation_lookup.h"
#include "common/widgets/app_bars/stage_redactor_additional_app_bar.h"
#include "inner_page/page/tasks_for_employee/calendar_date_picker/calendar_date_picker_page.h"
#include "inner_page/page/tasks_for_employee/calendar_date_picker/calendar_date_picker_page_controller.h"
#include "inner_page/page/tasks_for_employee/calendar_date_picker/month_calendar.h"
#include "inner_page/page/tasks_for_employee/task_detail/task_detail_page.h"
#include "inner_page/page/tasks_for_employee/task_detail/task_detail_page_controller.h"
#include "localisation/language.h"
#include "platform/translations/translations.h"

#include <QLabel>
#include <QScrollBar>

namespace task_detail_views_test {

using namespace journal_records;

namespace {

Task sample(bool closed, bool secondPart)
{
    QJsonObject json = taskJson("t1", "s1", "st1", {{"2024-05-06", "me-1", closed}, {"2024-05-09", "me-1"}},
                                "Tie up the tomato stems along the north wall");
    if (secondPart)
        json.insert("instruction", "Use the soft twine; leave a finger's width of slack.");
    if (closed)
        json.insert("closed_at", "2024-05-06T13:00:00Z");
    return Task::fromJson(json);
}

} // namespace

class TaskDetailViewsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DayTasksFixture> _f;
    QPointer<QWidget> _content;

    template<typename View, typename Controller>
    View *place(Controller &controller, QSize window, bool sheet, bool left = false)
    {
        auto *view = new View(controller);
        view->setParent(&_f->host);
        const QSize size = sheet ? QSize(520, window.height()) : window;
        view->setGeometry(QRect(QPoint(sheet && !left ? window.width() - size.width() : 0, 0), size));
        view->show();
        view->raise();
        _content = view;
        settleViews();
        return view;
    }

    TaskDetailPageController *openDetail(QSize window, const Task &task, bool sheet)
    {
        _f.reset(); // one fixture at a time: they share the registry and the session hooks
        _f = std::make_unique<DayTasksFixture>(window);
        _f->openJournal({section("s1", "st1", {"st1", "st2"}, false, "Tomato bed")});
        RetryOptions once;
        once.maxAttempts = 1;
        return _f->registry().put(std::make_unique<TaskDetailPageController>(
            TaskDetailArguments{.task = task, .sideSheet = sheet, .journal = _f->journal, .retryOptions = once}));
    }

    static void settleViews()
    {
        for (int i = 0; i < 5; ++i)
            widget_helpers::settle();
    }

    bool shows(const QString &name) const
    {
        const QWidget *widget = _content->findChild<QWidget *>(name);
        return widget && widget->isVisibleTo(_content);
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
        Language().installInto(Translations::instance());
        TranslationLookup::install([](const QString &key) { return translate(key); });
        Translations::instance().setLocale(QLocale(QStringLiteral("en_US")));
    }
    void cleanup()
    {
        if (_f && _f->registry().isRegistered<TaskDetailPageController>())
            _f->registry().remove<TaskDetailPageController>({}, Removal::Forced);
        if (_f && _f->registry().isRegistered<CalendarDatePickerPageController>())
            _f->registry().remove<CalendarDatePickerPageController>({}, Removal::Forced);
        _f.reset();
    }

    // The band with the instruction and photos only when there are any; a closed task has the
    // done badge and grey, struck-through dates.
    void readView_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("secondPart");
        QTest::newRow("wide, open, instruction") << QSize(1280, 800) << false << true;
        QTest::newRow("narrow, closed, nothing more") << QSize(500, 800) << true << false;
    }
    void readView()
    {
        QFETCH(QSize, window);
        QFETCH(bool, closed);
        QFETCH(bool, secondPart);
        auto *detail = openDetail(window, sample(closed, secondPart), false);
        place<TaskDetailPage>(*detail, window, false);
        QCOMPARE(shows("TaskDetailSecondBand"), secondPart);
        QCOMPARE(shows("DoneContainer"), closed);
        auto *dates = _content->findChild<QLabel *>(QStringLiteral("DatesRow"));
        QVERIFY(dates);
        QCOMPARE(dates->font().strikeOut(), closed);
        QVERIFY(shows("EditButton"));
        QVERIFY(shows("DeleteButton") && shows("CopyTaskButton"));
        picture(QStringLiteral("task-detail-read-%1x%2").arg(window.width()).arg(window.height()));
    }

    // The sheet's header: saving wins over the error, the error over "saved".
    void sheetHeaderPrecedence()
    {
        auto *detail = openDetail(QSize(1280, 800), sample(false, true), true);
        auto *sheet = place<TaskDetailPageLarge>(*detail, QSize(1280, 800), true);
        auto *header = sheet->findChild<StageRedactorAdditionalAppBar *>();
        QVERIFY(header);
        QCOMPARE(sheet->descriptionField()->toPlainText(), detail->task.value().description);
        detail->errorVisible = true;
        detail->isSaving = true;
        settleViews();
        QCOMPARE(header->status(), StageRedactorAdditionalAppBar::Status::saving);
        detail->isSaving = false;
        settleViews();
        QCOMPARE(header->status(), StageRedactorAdditionalAppBar::Status::failed);
        picture(QStringLiteral("task-detail-sheet-error-1280x800"));
    }

    // Typing goes into the controller; a text pushed from outside reaches the field unless
    // the user is typing in it.
    void sheetFieldsFollowTheController()
    {
        auto *detail = openDetail(QSize(1280, 800), sample(false, true), true);
        auto *sheet = place<TaskDetailPageLarge>(*detail, QSize(1280, 800), true);
        sheet->instructionField()->setPlainText(QStringLiteral("Typed"));
        QCOMPARE(detail->instruction.value(), QStringLiteral("Typed"));
        detail->description = QStringLiteral("From the backend");
        settleViews();
        QCOMPARE(sheet->descriptionField()->toPlainText(), QStringLiteral("From the backend"));
    }

    // A tap on a day cell toggles it; the calendar lays out more months as it nears either end.
    void calendarTapTogglesAndExtends()
    {
        _f = std::make_unique<DayTasksFixture>(QSize(1280, 800));
        const Task task = sample(false, false);
        auto *picker = _f->registry().put(std::make_unique<CalendarDatePickerPageController>(task.toCreateObject(), true));
        auto *content = new CalendarDatePickerPageContent(*picker, true);
        content->setParent(&_f->host);
        content->setGeometry(0, 0, 520, 800);
        content->show();
        _content = content;
        settleViews();
        MonthCalendar *calendar = content->calendar();
        const QRect cell = calendar->cellRect(QDate(2024, 5, 14));
        QVERIFY(calendar->viewport()->rect().contains(cell.center()));
        QTest::mouseClick(calendar->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(picker->scheduleOn(QDate(2024, 5, 14)).size(), 1);
        QVERIFY(picker->hasScheduleChanges());
        picture(QStringLiteral("calendar-sheet-1280x800"));
        const QDate first = calendar->firstMonth();
        calendar->verticalScrollBar()->setValue(0);
        QVERIFY(calendar->firstMonth() < first);
        QCOMPARE(calendar->cellRect(QDate(2024, 5, 14)).isEmpty(), false);
        picker->showMembersDialog();
        settleViews();
        QWidget *dialog = _f->host.findChild<QWidget *>(QStringLiteral("SelectExecutorDialog"));
        QVERIFY(dialog);
        // The sheet stands in for the overlay layer here: the dialog's layer goes above it.
        QWidget *layer = dialog;
        while (layer->parentWidget() && layer->parentWidget() != &_f->host)
            layer = layer->parentWidget();
        layer->raise();
        picture(QStringLiteral("executor-dialog-1280x800"));
    }
};

ZELVANE_TEST_MAIN(TaskDetailViewsTest)

} // namespace task_detail_views_test

#include "task_detail_views_test.moc"
