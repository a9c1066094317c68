// The fault table's rows of a task's saves on a narrow window, where they are pages of their
// own: the schedule's dates confirmed in the date picker, which sends them at once, and a task
// edited in the task editor. Both work on the seeded vent-motor task of North Greenhouse.

#include "fault_table.h"
#include "widget_helpers.h"

#include "common/utils/routes/route_names.h"
#include "common/widgets/app_bars/additional_app_bar_with_loading.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/buttons/kit_button.h"
#include "inner_page/page/tasks_for_employee/add_task/presentation/add_task_page.h"
#include "inner_page/page/tasks_for_employee/application/journal_page_controller.h"
#include "inner_page/page/tasks_for_employee/calendar_date_picker/calendar_date_picker_page.h"
#include "inner_page/page/tasks_for_employee/calendar_date_picker/calendar_date_picker_page_controller.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "inner_page/page/tasks_for_employee/task_detail/task_detail_page_controller.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"

#include <QTextEdit>

#include <algorithm>

using namespace demo_harness;

namespace fault_table {

namespace {

const QString ventMotors = QStringLiteral("Inspect the vent motors");
const QString narrowTaskPath = QStringLiteral("/farm/api/v1/tasks/{}");

std::optional<Task> ventMotorTask(const JournalPageController *journal)
{
    if (!journal)
        return std::nullopt;
    const QList<Task> tasks = journal->tasks.value();
    const auto found = std::find_if(tasks.cbegin(), tasks.cend(), [](const Task &task) { return task.description.startsWith(ventMotors); });
    return found == tasks.cend() ? std::nullopt : std::optional<Task>(*found);
}

// The day a run adds to the task's schedule: a day of its own, two days from the next run's,
// so that the deadline it becomes (the day's end in the area's clock, sent in UTC, which may
// fall on the next day) is told apart. The days start on the first of the month three months
// on, so they lie ahead of whatever instant the run is at.
QDate runDay(int run)
{
    const QDate ahead = GrowingAreaTimeConverter::now().date().addMonths(3);
    return QDate(ahead.year(), ahead.month(), 1).addDays(2 * run);
}

bool scheduleHolds(const QList<TaskDeadline> &schedule, const QDate &day)
{
    return std::any_of(schedule.cbegin(), schedule.cend(),
                       [&day](const TaskDeadline &entry) { return entry.deadline && entry.deadline->date() == day; });
}

// --- the schedule's dates, confirmed in the narrow date picker ---------------------------

// The journal opens the picker as a page that sends a changed schedule of a saved task when it
// is confirmed. A failed save shows the failure overlay and leaves the picker open with the
// days picked; confirming again sends them.
SaveRow datePickerRow()
{
    SaveRow row{QStringLiteral("schedule dates, narrow date picker"), "PUT", narrowTaskPath, false,
                [](Session &session) -> Screen {
                    JournalPageController *journal = session.openJournal(northGreenhouse);
                    const std::optional<Task> task = ventMotorTask(journal);
                    if (!task)
                        return {};
                    launch(journal->toCalendarDatePickerPage(*task), QStringLiteral("open the date picker"));
                    CalendarDatePickerPage *page = nullptr;
                    AppBarTextAction *done = nullptr;
                    CalendarDatePickerPageController *picker = nullptr;
                    if (!waitUntil([&] {
                            page = shown<CalendarDatePickerPage>(session.app.window);
                            done = page ? page->findChild<AppBarTextAction *>() : nullptr;
                            picker = registry().isRegistered<CalendarDatePickerPageController>()
                                ? registry().find<CalendarDatePickerPageController>()
                                : nullptr;
                            return done && picker && picker->hasTask() && picker->saveOnConfirmForMobile();
                        }, slow))
                        return {};
                    if (!waitUntilDrawn(*page))
                        return {};
                    Screen screen{page, nullptr, nullptr, done};
                    // The latest run's day the picker holds (once it has closed, the journal): a
                    // backend that served the runs before holds theirs, which lie earlier.
                    screen.shows = [controller = QPointer(picker), journal = QPointer(journal), id = task->id]() -> QString {
                        QList<TaskDeadline> schedule;
                        if (controller)
                            schedule = controller->task.value().schedule;
                        else if (const std::optional<Task> now = ventMotorTask(journal); now && now->id == id)
                            schedule = now->schedule;
                        for (int run = 39; run >= 0; --run)
                            if (scheduleHolds(schedule, runDay(run)))
                                return runDay(run).toString(Qt::ISODate);
                        return QString();
                    };
                    // The day picked, then the picker confirmed.
                    screen.enter = [controller = QPointer(picker), done = QPointer(done)](const QString &value) {
                        if (!controller || !done)
                            return;
                        controller->toggleDate(QDate::fromString(value, Qt::ISODate));
                        widget_helpers::settle();
                        click(done);
                    };
                    return screen;
                },
                [](int run) { return runDay(run).toString(Qt::ISODate); },
                // The vent-motor task holds a deadline on the day (or on the next one in UTC).
                [](const DemoBackendProcess &backend, const QString &value) {
                    const QDate day = QDate::fromString(value, Qt::ISODate);
                    return backend.holdsTogether({asJsonText(ventMotors).chopped(1), u'"' + day.toString(Qt::ISODate) + u'T'})
                        || backend.holdsTogether({asJsonText(ventMotors).chopped(1), u'"' + day.addDays(1).toString(Qt::ISODate) + u'T'});
                }};
    row.showsFailure = showsFailureOverlay;
    row.window = narrowWindow;
    // Once stored the picker closes on the journal.
    row.retry = [](Session &, Screen &screen, const QString &) {
        click(screen.saveButton);
        QVERIFY2(waitUntil([] { return route() != RouteName::calendarDatePickerPage; }, slow), "the date picker stayed open after its save");
    };
    // Done has no pause: (1) is Done and the journal left for the main menu at once, while the
    // reply is held; the journal opened again shows the day. A second day cannot be picked while
    // Done's save runs (its loading box lies over the picker), and the picker holds the schedule
    // as picked, nothing of another reply of the task.
    Lifecycle life;
    life.cases = {LifeCase::closedAtOnce};
    life.close = closeToMainMenu;
    row.lifecycle = life;
    return row;
}

// --- a task edited in the narrow task editor ---------------------------------------------

// The task's detail page and its editor page, as the detail's edit opens it; the editor's Save
// sends the task. A failed save shows the failure overlay over the editor, which stays with the
// form; Save again sends it and the editor closes.
SaveRow taskEditorRow()
{
    SaveRow row{QStringLiteral("task edited, narrow task editor"), "PUT", narrowTaskPath, false,
                [](Session &session) -> Screen {
                    JournalPageController *journal = session.openJournal(northGreenhouse);
                    const std::optional<Task> task = ventMotorTask(journal);
                    if (!task)
                        return {};
                    journal->toDetailsPage(*task);
                    TaskDetailPageController *detail = nullptr;
                    if (!waitUntil([&] {
                            detail = registry().isRegistered<TaskDetailPageController>() ? registry().find<TaskDetailPageController>() : nullptr;
                            return detail && detail->hasTask() && detail->task.value().id == task->id;
                        }, slow))
                        return {};
                    launch(detail->toEditTaskPage(), QStringLiteral("edit the task"));
                    AddTaskPageContent *page = nullptr;
                    QTextEdit *description = nullptr;
                    if (!waitUntil([&] {
                            page = shown<AddTaskPageContent>(session.app.window);
                            QWidget *box = page ? page->findChild<QWidget *>(QStringLiteral("descriptionField")) : nullptr;
                            description = box ? box->findChild<QTextEdit *>() : nullptr;
                            return description && description->toPlainText() == task->description && page->saveButton()
                                && page->saveButton()->isVisible();
                        }, slow))
                        return {};
                    if (!waitUntilDrawn(*page))
                        return {};
                    Screen screen{page, description, nullptr, page->saveButton()};
                    // Once saved the editor closes; the task's detail then shows the text.
                    screen.shows = [field = QPointer(description), detail = QPointer(detail)]() -> QString {
                        if (field)
                            return fieldText(field);
                        return detail && detail->hasTask() ? detail->task.value().description : QString();
                    };
                    return screen;
                },
                [](int run) { return ventMotors + QStringLiteral(" R%1").arg(run + 11); },
                [](const DemoBackendProcess &backend, const QString &value) { return backend.holdsTextValue(value); },
                true, showsFailureOverlay, narrowWindow};
    // Once stored the editor closes on the task's detail.
    row.retry = [](Session &, Screen &screen, const QString &) {
        click(screen.saveButton);
        QVERIFY2(waitUntil([] { return route() == RouteName::taskDetail; }, slow), "the task editor did not close on the detail after its save");
    };
    // Save has no pause: (1) is Save and the editor left (back to the main menu) at once, while
    // the reply is held; the detail opened again, then its editor, shows the text. Save takes no
    // second press while its reply is held (the button shows its loading), so (2) has no Save
    // again; the journal's tasks read again while the text is typed (3) take the focus from the
    // field (see the report of the editor-life runs in docs/save-failures.md).
    Lifecycle life;
    life.cases = {LifeCase::closedAtOnce};
    life.close = closeToMainMenu;
    row.lifecycle = life;
    return row;
}

} // namespace

QList<SaveRow> narrowTaskRows()
{
    return {datePickerRow(), taskEditorRow()};
}

} // namespace fault_table
