// The fault table's rows of the task journal: a task's text edited in its detail, a deadline
// ticked off in the tasks of its day, a deadline postponed to the next day from its day-task
// detail, and a task template edited and one made in the map editor. Each reaches its screen
// as a person does and says how that screen shows a failed save and how it is tried again.
//
// The three task rows work on one seeded task of North Greenhouse, the pH probe's calibration
// (a task of the whole area with an overdue deadline and one to come): the first row gives it
// the run's text, so the tick and the postponement of the same run are told apart from those
// of the runs before by that text.

#include "fault_table.h"
#include "widget_helpers.h"

#include "common/converters/date_time.h"
#include "common/pop_ups/two_button_dialog.h"
#include "common/widgets/app_bars/stage_redactor_additional_app_bar.h"
#include "common/widgets/buttons/kit_button.h"
#include "common/widgets/checkbox/custom_check_box.h"
#include "inner_page/inner_page_controller.h"
#include "inner_page/page/tasks_for_employee/add_task/application/add_task_page_controller.h"
#include "inner_page/page/tasks_for_employee/add_task/presentation/add_task_page.h"
#include "inner_page/page/tasks_for_employee/application/journal_page_controller.h"
#include "inner_page/page/tasks_for_employee/day_task_detail/application/day_task_detail_page_controller.h"
#include "inner_page/page/tasks_for_employee/day_task_detail/presentation/day_task_detail_page.h"
#include "inner_page/page/tasks_for_employee/task_detail/task_detail_page_large.h"
#include "inner_page/page/tasks_for_employee/task_for_day/application/day_task_rules.h"
#include "inner_page/page/tasks_for_employee/task_for_day/application/task_for_day_page_controller.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "platform/controllers/controller_registry.h"
#include "tech_maps/application/choose_step_controller.h"

#include <QJsonArray>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <memory>

using namespace demo_harness;

namespace fault_table {

namespace {

const QString phProbe = QStringLiteral("Calibrate the pH probe");
const QString taskPath = QStringLiteral("/farm/api/v1/tasks/{}");
const QString deadlinePath = QStringLiteral("/farm/api/v1/tasks/{}/schedule/{}");

// The pH probe's task as the run's first row names it.
QString runTaskText(int run)
{
    return phProbe + QStringLiteral(" R%1").arg(run + 11);
}

// What a row's value adds to the task's text: the state its save gives the deadline.
const QString doneMark = QStringLiteral(" done");
const QString openMark = QStringLiteral(" open");
const QString movedMark = QStringLiteral(" moved a day");

QString taskTextOf(const QString &value, const QString &mark)
{
    return value.chopped(mark.size());
}

std::optional<Task> journalTask(const JournalPageController *journal, const std::function<bool(const Task &)> &fits)
{
    if (!journal)
        return std::nullopt;
    const QList<Task> tasks = journal->tasks.value();
    const auto found = std::find_if(tasks.cbegin(), tasks.cend(), fits);
    return found == tasks.cend() ? std::nullopt : std::optional<Task>(*found);
}

std::optional<Task> phProbeTask(const JournalPageController *journal)
{
    return journalTask(journal, [](const Task &task) { return task.description.startsWith(phProbe); });
}

// The tasks of the day in the journal, as a tap on the day in its calendar opens them, with
// the task's row listed; none when it does not come.
std::optional<DayTask> dayRowOf(JournalPageController &journal, const QString &taskId, const QDate &day)
{
    journal.toggleMarkedDate(day);
    std::optional<DayTask> found;
    waitUntil(
        [&] {
            auto *list = registry().isRegistered<TaskForDayPageController>() ? registry().find<TaskForDayPageController>() : nullptr;
            if (!list || list->isTasksLoading.value() || list->selectedDate.value() != day)
                return false;
            for (const DayTask &row : list->getFilteredTasksForDate(day))
                if (row.task().id == taskId)
                    found = row;
            return found.has_value();
        },
        slow);
    return found;
}

TaskForDayPageController *dayList()
{
    return registry().isRegistered<TaskForDayPageController>() ? registry().find<TaskForDayPageController>() : nullptr;
}

// The task's row among the tasks of the day the list shows now (rows are drawn anew with each
// change of the list).
std::optional<DayTask> currentDayRow(const QString &taskId, const QDate &day)
{
    TaskForDayPageController *list = dayList();
    if (!list)
        return std::nullopt;
    for (const DayTask &row : list->getFilteredTasksForDate(day))
        if (row.task().id == taskId)
            return row;
    return std::nullopt;
}

// The check box of the task's row in the wide day table shown now. The table makes only the
// rows in view: when the row is not among them, the day is scrolled down from its top, as a
// person would look for it, until it shows.
CustomCheckBox *dayRowCheckBox(QWidget &window, const QString &taskId, const QDate &day)
{
    const std::optional<DayTask> row = currentDayRow(taskId, day);
    if (!row)
        return nullptr;
    const QString name = QStringLiteral("day-task-table-") + DayTaskRules::dayTaskIdentity(*row);
    const auto shownBox = [&window, &name]() -> CustomCheckBox * {
        for (QWidget *line : window.findChildren<QWidget *>(name))
            if (line->isVisible())
                if (auto *box = line->findChild<CustomCheckBox *>(QStringLiteral("dayTaskCheckbox")); box && box->isVisible())
                    return box;
        return nullptr;
    };
    if (CustomCheckBox *box = shownBox())
        return box;
    for (QScrollArea *scroll : window.findChildren<QScrollArea *>(QStringLiteral("dayTasksScroll"))) {
        if (!scroll->isVisible())
            continue;
        QScrollBar *bar = scroll->verticalScrollBar();
        for (int value = 0;; value += std::max(1, scroll->viewport()->height() / 2)) {
            bar->setValue(std::min(value, bar->maximum()));
            widget_helpers::settle();
            if (CustomCheckBox *box = shownBox())
                return box;
            if (bar->value() >= bar->maximum())
                break;
        }
    }
    return nullptr;
}

template<typename T>
T *shownNamed(QWidget &root, const QString &name)
{
    for (T *candidate : root.findChildren<T *>(name))
        if (candidate->isVisible())
            return candidate;
    return nullptr;
}

// The schedule of the task record the backend holds with a text that begins with this one
// (the pH probe's task, whatever a row gave it, where the text is the task's first words),
// earliest deadline first.
QList<QJsonObject> storedSchedule(const DemoBackendProcess &backend, const QString &taskText)
{
    const std::optional<QJsonObject> task = backend.recordHolding(asJsonText(taskText).chopped(1));
    QList<QJsonObject> entries;
    if (!task)
        return entries;
    for (const QJsonValue &entry : task->value(QStringLiteral("schedule")).toArray())
        entries.append(entry.toObject());
    std::sort(entries.begin(), entries.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return DateTime::tryParseIso(a.value(QStringLiteral("deadline")).toString())
            < DateTime::tryParseIso(b.value(QStringLiteral("deadline")).toString());
    });
    return entries;
}

bool headerFailed(const QPointer<StageRedactorAdditionalAppBar> &header)
{
    return header && header->status() == StageRedactorAdditionalAppBar::Status::failed && header->retryButton()
        && header->retryButton()->isVisible();
}

void clickHeaderRetry(Screen &screen)
{
    if (auto *header = qobject_cast<StageRedactorAdditionalAppBar *>(screen.changing.value(0).data()))
        click(header->retryButton());
}

// A side sheet left through its header's close, and gone.
void closeSheetThroughHeader(Session &, Screen &screen)
{
    if (auto *header = qobject_cast<StageRedactorAdditionalAppBar *>(screen.changing.value(0).data()))
        click(header->closeButton());
    const QPointer<QWidget> sheet = screen.scope;
    QVERIFY2(waitUntil([&] { return !sheet || !sheet->isVisible(); }, slow), "the side sheet stayed open");
}

// The template editor's sheet left as its close and the leave question's Leave do.
void leaveTemplateSheet(Session &, Screen &screen)
{
    if (registry().isRegistered<AddTaskPageController>())
        registry().find<AddTaskPageController>()->back(true);
    const QPointer<QWidget> sheet = screen.scope;
    QVERIFY2(waitUntil([&] { return !sheet || !sheet->isVisible(); }, slow), "the template editor stayed open");
}

// The pH probe's task's text as the journal shows it now (another row may have given it the
// text of its own case), with the mark of a deadline's state.
QString shownPhProbeText(const QString &mark)
{
    const std::optional<Task> task = phProbeTask(JournalPageController::registeredOrNull());
    return (task ? task->description : phProbe) + mark;
}

// --- a task's text, in its detail --------------------------------------------------------

// The side sheet of the task's detail saves the text when the field loses the focus; a failed
// save shows the failure overlay and the header's "not_saved" with its retry.
SaveRow taskEditedRow()
{
    SaveRow row{QStringLiteral("task edited, task detail"), "PUT", taskPath, false,
                [](Session &session) -> Screen {
                    TaskDetailPageLarge *page = session.openTaskDetail(session.app.window, northGreenhouse, phProbe);
                    auto *header = page ? shown<StageRedactorAdditionalAppBar>(*page) : nullptr;
                    if (!header || !waitUntilDrawn(*page))
                        return {};
                    QTextEdit *field = page->descriptionField();
                    Screen screen{page, field, nullptr, nullptr};
                    screen.changing.append(header);
                    // Typed, then committed as a person leaves the field.
                    screen.enter = [&app = session.app, text = QPointer(field)](const QString &value) {
                        if (!text)
                            return;
                        typeInto(app, *text, value);
                        QTest::keyClick(text, Qt::Key_Tab);
                    };
                    screen.typeOnly = [&app = session.app, text = QPointer(field)](const QString &value) {
                        if (text)
                            typeInto(app, *text, value);
                    };
                    screen.failed = [bar = QPointer(header)](const FaultKind &) { return failureOverlaysShown() > 0 && headerFailed(bar); };
                    return screen;
                },
                runTaskText,
                [](const DemoBackendProcess &backend, const QString &value) { return backend.holdsTextValue(value); }};
    row.showsFailure = showsOwnFailure;
    row.retry = [](Session &, Screen &screen, const QString &) { clickHeaderRetry(screen); };
    // The text is sent 250 ms after the field is left; the sheet is closed through its header
    // (1) within that pause, (2) after a text typed and left again while the first one's reply
    // is held, (3) after the journal read its tasks again while the text was typed, and the
    // field left.
    Lifecycle life;
    life.close = closeSheetThroughHeader;
    life.commit = [](Session &, Screen &screen) {
        if (screen.field && screen.field->hasFocus())
            QTest::keyClick(screen.field, Qt::Key_Tab);
    };
    life.otherReply = [](Session &, Screen &) -> std::function<bool()> {
        return awaited(JournalPageController::registeredOrNull()->refreshTasksPreservingFilters());
    };
    row.lifecycle = life;
    return row;
}

// --- a deadline ticked off, in the tasks of its day --------------------------------------

// The task's overdue deadline, ticked in the wide day table; a failed tick goes back to open
// with the failure overlay, and the tick again sends it.
// The tasks of the overdue deadline's day, the task's row in sight; with `openFirst` a tick a
// run before left on the same backend is taken back first.
Screen tickScreen(Session &session, bool openFirst)
{
    JournalPageController *journal = session.openJournal(northGreenhouse);
    const std::optional<Task> task = phProbeTask(journal);
    if (!task || task->schedule.isEmpty() || !task->schedule.first().deadline)
        return {};
    const QDate day = task->schedule.first().deadline->date();
    std::optional<DayTask> found = dayRowOf(*journal, task->id, day);
    if (!found)
        return {};
    if (openFirst && found->closedAt().value()) {
        click(dayRowCheckBox(session.app.window, task->id, day));
        if (!waitUntil([&] {
                const std::optional<DayTask> now = currentDayRow(task->id, day);
                return dayList()->runningToggles() == 0 && now && !now->closedAt().value();
            }, slow))
            return {};
    }
    auto *content = shownNamed<QWidget>(session.app.window, QStringLiteral("TaskForDayContent"));
    if (!content || !waitUntilDrawn(*content))
        return {};
    Screen screen{content, nullptr, nullptr, nullptr};
    screen.shows = [id = task->id, day] {
        const std::optional<DayTask> now = currentDayRow(id, day);
        return now ? now->task().description + (now->closedAt().value() ? doneMark : openMark) : QString();
    };
    screen.enter = [&window = session.app.window, id = task->id, day](const QString &) {
        click(dayRowCheckBox(window, id, day));
    };
    return screen;
}

SaveRow deadlineTickedRow()
{
    SaveRow row{QStringLiteral("task deadline ticked, day tasks"), "PATCH", deadlinePath + QStringLiteral("/close"), false,
                [](Session &session) { return tickScreen(session, true); },
                [](int run) { return runTaskText(run) + doneMark; },
                [](const DemoBackendProcess &backend, const QString &value) {
                    const QList<QJsonObject> schedule = storedSchedule(backend, taskTextOf(value, doneMark));
                    return !schedule.isEmpty() && schedule.first().value(QStringLiteral("closed_at")).isString();
                }};
    row.showsFailure = showsFailureOverlay;
    row.putsBack = true;
    row.retry = [](Session &, Screen &screen, const QString &value) { screen.enter(value); };
    // A tick has no pause and nothing typed: (1) is the tick and the journal left for the main
    // menu at once, while the reply is held; the journal opened again shows the deadline done
    // (as it is, not taken back). The task's text is whatever the rows before left it.
    Lifecycle life;
    life.cases = {LifeCase::closedAtOnce};
    life.close = closeToMainMenu;
    life.reopen = [](Session &session, const QString &) { return tickScreen(session, false); };
    life.value = [](int) { return shownPhProbeText(doneMark); };
    row.lifecycle = life;
    return row;
}

// --- a deadline postponed, in its day-task detail ----------------------------------------

// The task's deadline still to come, from the tasks of its day: its detail's "postpone to
// tomorrow" and the confirmation's Postpone. A failed postponement shows the failure overlay,
// puts the date back and keeps the confirmation open; Postpone again sends it.
SaveRow deadlinePostponedRow()
{
    // The day the deadline had before the row's postponement, for the journal opened again.
    auto postponedFrom = std::make_shared<std::optional<QDate>>();
    SaveRow row{QStringLiteral("task deadline postponed, day-task detail"), "POST", deadlinePath, false,
                [postponedFrom](Session &session) -> Screen {
                    JournalPageController *journal = session.openJournal(northGreenhouse);
                    const std::optional<Task> task = phProbeTask(journal);
                    if (!task)
                        return {};
                    const QDate today = GrowingAreaTimeConverter::now().date();
                    std::optional<QDate> day;
                    for (const TaskDeadline &entry : task->schedule)
                        if (entry.deadline && !entry.closedAt && entry.deadline->date() >= today)
                            day = entry.deadline->date();
                    std::optional<DayTask> found = day ? dayRowOf(*journal, task->id, *day) : std::nullopt;
                    if (!found)
                        return {};
                    *postponedFrom = day;
                    dayList()->toDetailsPage(*found);
                    DayTaskDetailContent *detail = nullptr;
                    QWidget *postpone = nullptr;
                    if (!waitUntil([&] {
                            detail = shown<DayTaskDetailContent>(session.app.window);
                            postpone = detail ? shownNamed<QWidget>(*detail, QStringLiteral("RescheduleTask")) : nullptr;
                            return postpone != nullptr;
                        }, slow))
                        return {};
                    if (!waitUntilDrawn(*detail))
                        return {};
                    click(shownNamed<QWidget>(*detail, QStringLiteral("RescheduleTask")));
                    if (!waitUntil([&] { return shownNamed<TwoButtonDialog>(session.app.window, QStringLiteral("RescheduleTaskDialog")) != nullptr; }, slow))
                        return {};
                    QPointer<DayTaskDetailPageController> controller(registry().find<DayTaskDetailPageController>());
                    Screen screen{detail, nullptr, nullptr, nullptr};
                    // The date the detail shows, and once it has closed the deadline the journal holds.
                    screen.shows = [controller, journal = QPointer(journal), id = task->id, from = *day] {
                        std::optional<QDate> shownDay;
                        QString text;
                        if (controller && controller->hasTask()) {
                            shownDay = controller->dayTask().deadline().date();
                            text = controller->dayTask().task().description;
                        } else if (const std::optional<Task> now = journalTask(journal, [&id](const Task &t) { return t.id == id; })) {
                            text = now->description;
                            for (const TaskDeadline &entry : now->schedule)
                                if (entry.deadline && (entry.deadline->date() == from || entry.deadline->date() == from.addDays(1)))
                                    shownDay = entry.deadline->date();
                        }
                        if (!shownDay)
                            return QString();
                        return text + (*shownDay == from.addDays(1) ? movedMark : QStringLiteral(" due ") + shownDay->toString(Qt::ISODate));
                    };
                    screen.enter = [&window = session.app.window](const QString &) {
                        if (auto *confirm = shownNamed<TwoButtonDialog>(window, QStringLiteral("RescheduleTaskDialog")))
                            click(confirm->confirmButton());
                    };
                    // The overlay, with the confirmation still open for another try.
                    screen.failed = [&window = session.app.window](const FaultKind &) {
                        return failureOverlaysShown() > 0 && shownNamed<TwoButtonDialog>(window, QStringLiteral("RescheduleTaskDialog"));
                    };
                    return screen;
                },
                [](int run) { return runTaskText(run) + movedMark; },
                // The seeded deadlines lie three days apart; the postponed one is at least a day
                // further (each run on the same backend moves it once more).
                [](const DemoBackendProcess &backend, const QString &value) {
                    const QList<QJsonObject> schedule = storedSchedule(backend, taskTextOf(value, movedMark));
                    if (schedule.size() < 2)
                        return false;
                    const auto first = DateTime::tryParseIso(schedule.first().value(QStringLiteral("deadline")).toString());
                    const auto last = DateTime::tryParseIso(schedule.last().value(QStringLiteral("deadline")).toString());
                    return first && last && last->microsecondsSince(*first) >= 4 * DateTime::microsecondsPerDay;
                }};
    row.showsFailure = showsOwnFailure;
    row.putsBack = true;
    row.retry = [](Session &, Screen &screen, const QString &value) { screen.enter(value); };
    // Postpone has no pause and nothing typed: (1) is Postpone and the journal left for the
    // main menu at once, while the reply is held; the journal opened again holds the deadline a
    // day on.
    Lifecycle life;
    life.cases = {LifeCase::closedAtOnce};
    life.close = closeToMainMenu;
    life.reopen = [postponedFrom](Session &session, const QString &) -> Screen {
        JournalPageController *journal = session.openJournal(northGreenhouse);
        if (!journal || !*postponedFrom)
            return {};
        Screen screen{&session.app.window, nullptr, nullptr, nullptr};
        screen.shows = [journal = QPointer(journal), from = **postponedFrom] {
            const std::optional<Task> task = phProbeTask(journal);
            if (!task)
                return QString();
            const bool moved = std::any_of(task->schedule.cbegin(), task->schedule.cend(), [&from](const TaskDeadline &entry) {
                return entry.deadline && entry.deadline->date() == from.addDays(1);
            });
            return task->description + (moved ? movedMark : QStringLiteral(" due ") + from.toString(Qt::ISODate));
        };
        return screen;
    };
    life.value = [](int) { return shownPhProbeText(movedMark); };
    row.lifecycle = life;
    return row;
}

// --- a task template, in the map editor --------------------------------------------------

// The start of the texts the template row gives the first template.
const QString templateText = QStringLiteral("Look over the stage");

// The first template of the first map's stages, in the wide template editor that saves 800 ms
// after the last key; a failed save shows the header's "not_saved" with its retry.
SaveRow taskTemplateRow()
{
    // The id of the template reached: opened again by it, whatever text the map editor lists.
    const auto reachedId = std::make_shared<QString>();
    SaveRow row{QStringLiteral("task template, map editor"), "PUT", QStringLiteral("/farm/api/v1/task-templates/{}"), false,
                [reachedId](Session &session) -> Screen {
                    AddTaskPageContent *page = session.openFirstTaskTemplate(session.app.window, northGreenhouse);
                    if (page && registry().isRegistered<AddTaskPageController>())
                        if (const std::optional<TaskCreate> &edited = registry().find<AddTaskPageController>()->taskCreate)
                            *reachedId = edited->id.value_or(QString());
                    QTextEdit *field = page ? taskFormDescription(*page) : nullptr;
                    auto *header = page ? shown<StageRedactorAdditionalAppBar>(*page) : nullptr;
                    if (!field || !header || !waitUntilDrawn(*page))
                        return {};
                    Screen screen{page, field, nullptr, nullptr};
                    screen.changing.append(header);
                    screen.failed = [bar = QPointer(header)](const FaultKind &) { return headerFailed(bar); };
                    return screen;
                },
                [](int run) { return templateText + QStringLiteral(" R%1").arg(run + 11); },
                [](const DemoBackendProcess &backend, const QString &value) { return backend.holdsTextValue(value); }};
    row.showsFailure = showsOwnFailure;
    row.retry = [](Session &, Screen &screen, const QString &) { clickHeaderRetry(screen); };
    // A template's text is sent again after a lost connection or a status of 500 or more.
    row.resendsByItself = true;
    // The sheet is left (its close, Leave) (1) within the 800 ms pause, (2) after a text typed
    // again while the first one's reply is held; the sheet is opened again from the map editor
    // at once (the reply still held: the editor lists the text it had), follows the lane the
    // map editor keeps and shows the last text once it is answered. No other reply of a
    // template comes while it is typed: the map editor reads its templates when it opens.
    Lifecycle life;
    life.cases = {LifeCase::closedAtOnce, LifeCase::typedAgainInFlight};
    life.close = leaveTemplateSheet;
    life.reopen = [reachedId](Session &session, const QString &value) -> Screen {
        auto *editor = registry().isRegistered<ChooseStepController>() ? registry().find<ChooseStepController>() : nullptr;
        const std::optional<TechmapModel> map = editor ? editor->techmap.value() : std::nullopt;
        // The template reached, as the map editor lists it; else the one of the case's text.
        std::optional<std::pair<StageModel, TaskTemplateModel>> edited;
        for (const StageModel &stage : map && map->stages ? *map->stages : QList<StageModel>())
            for (const TaskTemplateModel &each : editor->tasksForStage(stage.id))
                if ((!reachedId->isEmpty() && each.id == *reachedId) || (!edited && each.description == value))
                    edited = std::pair(stage, each);
        if (!edited)
            return {};
        editor->toDetailsPage(edited->first, edited->second);
        AddTaskPageContent *page = nullptr;
        QTextEdit *field = nullptr;
        waitUntil([&] { return (page = shown<AddTaskPageContent>(session.app.window)) && (field = taskFormDescription(*page)); }, slow);
        auto *header = page ? shown<StageRedactorAdditionalAppBar>(*page) : nullptr;
        if (!field || !header)
            return {};
        Screen screen{page, field, nullptr, nullptr};
        screen.changing.append(header);
        return screen;
    };
    row.lifecycle = life;
    return row;
}

const QString newTemplateText = QStringLiteral("Stake the young plants");

// A new template of the first map's first ordinary stage, made in the template editor (its
// side sheet on the wide window: the description, the Save button; a saved template closes the
// sheet and the stage lists it): Save again. A reply held past the time-out comes for a
// template the backend made: the editor finds it among the stage's templates and closes as
// after a reply in time. The backend holds the template once.
SaveRow taskTemplateCreatedRow()
{
    SaveRow row{QStringLiteral("task template created, map editor"), "POST", QStringLiteral("/farm/api/v1/task-templates"), false,
                [](Session &session) -> Screen {
                    ChooseStepController *editor = session.openFirstMap(session.app.window, northGreenhouse);
                    if (!editor)
                        return {};
                    const QList<StageModel> stages = *editor->techmap.value()->stages;
                    const auto stage = std::find_if(stages.cbegin(), stages.cend(),
                                                    [](const StageModel &each) { return each.type != StageType::initial; });
                    if (stage == stages.cend())
                        return {};
                    editor->toAddTaskPage(*stage);
                    AddTaskPageContent *page = nullptr;
                    QTextEdit *description = nullptr;
                    if (!waitUntil([&] {
                            page = shown<AddTaskPageContent>(session.app.window);
                            description = page ? taskFormDescription(*page) : nullptr;
                            return description && page->saveButton() && page->saveButton()->isVisible();
                        }, slow))
                        return {};
                    return creationEditorScreen(page, description, page->saveButton(),
                                                [editor = QPointer(editor), stageId = stage->id] {
                                                    QString listed;
                                                    for (const TaskTemplateModel &each :
                                                         editor ? editor->tasksForStage(stageId) : QList<TaskTemplateModel>())
                                                        if (each.description.startsWith(newTemplateText))
                                                            listed = each.description;
                                                    return listed;
                                                });
                },
                [](int run) { return newTemplateText + QStringLiteral(" %1").arg(run + 11); },
                // Made once: a creation sent again after its failure makes no second template.
                [](const DemoBackendProcess &backend, const QString &value) { return backend.recordsHolding({asJsonText(value)}) == 1; },
                true};
    row.showsFailure = showsOwnFailure;
    // Save has no pause: (1) is Save and the growing area left for the main menu at once, while
    // the creation's reply is held; the map opened again lists the template. Save takes no
    // second press while its reply is held (the button shows its loading), so (2) has no Save
    // again, and there is no record yet whose other reply could come.
    Lifecycle life;
    life.cases = {LifeCase::closedAtOnce};
    life.close = closeToMainMenu;
    life.reopen = [](Session &session, const QString &value) -> Screen {
        ChooseStepController *editor = session.openFirstMap(session.app.window, northGreenhouse);
        if (!editor)
            return {};
        Screen screen{&session.app.window, nullptr, nullptr, nullptr};
        screen.shows = [editor = QPointer(editor), value] {
            const std::optional<TechmapModel> map = editor ? editor->techmap.value() : std::nullopt;
            for (const StageModel &stage : map && map->stages ? *map->stages : QList<StageModel>())
                for (const TaskTemplateModel &each : editor->tasksForStage(stage.id))
                    if (each.description == value)
                        return value;
            return QString();
        };
        return screen;
    };
    row.lifecycle = life;
    return row;
}

} // namespace

QList<SaveRow> taskRows()
{
    return {taskEditedRow(), deadlineTickedRow(), deadlinePostponedRow(), taskTemplateRow(), taskTemplateCreatedRow()};
}

} // namespace fault_table
