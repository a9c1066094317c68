#pragma once

#include "common/models/company_user_model.h"
#include "common/models/note_model.h"
#include "common/models/section_model.h"
#include "common/models/task_filter.h"
#include "common/models/task_model.h"
#include "common/widgets/text/text_editing_controller.h"
#include "inner_page/page/tasks_for_employee/application/executor_picker_state.h"
#include "platform/async/retry.h"
#include "platform/async/save_lane.h"
#include "platform/controllers/controller.h"
#include "platform/http/cancel_token.h"

#include <QColor>
#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QPointer>
#include <QProperty>
#include <QPropertyNotifier>
#include <QString>

#include <functional>
#include <optional>

class InnerGrowingAreaPageController;
struct TaskUpdateResult;

// The journal of the open growing area (the inner page's tasks tab): the task list and the
// filtered list it shows, the filters with the current-stages default, the notes written in
// this run, the sub-page, and the openers of the task pages. The inner-page route's binding
// registers it lazily; the inner page's full load starts the first task load.
//
// At most one task-list request is live: a new load or refresh cancels the previous one, whose
// run then ends without a word. The loading flag holds while any load, refresh or generation
// runs (a superseded run does not clear it under the newer one).
class JournalPageController : public Controller {
    Q_OBJECT
public:
    explicit JournalPageController(std::optional<RetryOptions> retryOptions = std::nullopt);
    ~JournalPageController() override;

    static inline const QString restartReasonPrefix = QStringLiteral("[Tasks][Journal] restart reason=");
    static inline const QString closeReason = QStringLiteral("JournalPageController.onClose");

    // Sub-page indices of wide windows (narrow ones page over list, calendar, notes, history).
    enum WidePage { taskListPage = 0, calendarPage = 1, dayTasksPage = 2, notesPage = 3, historyPage = 4 };

    // --- state, loading ---
    QProperty<int> currentPage{0};
    QProperty<bool> isTasksLoading{false};
    QProperty<bool> isGeneratingTasks{false};
    QProperty<bool> isRefreshingTasks{false};
    QProperty<QList<Task>> tasks;
    QProperty<QList<Task>> filteredTasks;

    // --- filters ---
    TaskFilter taskFilter;
    QProperty<bool> isStepPickerOpen{false};
    QProperty<std::optional<SectionStageSelection>> selectedStage;
    // The executor dialog: the staff, its search and the choice not yet confirmed.
    ExecutorPickerState executorPicker;
    QProperty<QString> taskSearchText;
    // Advanced by every change of the filter's sets, so that views can watch them.
    QProperty<int> filterRevision{0};

    // --- notes (memory only) ---
    QProperty<QList<NoteModel>> notes;
    QProperty<QList<NoteModel>> filteredNotes;
    TextEditingController notesSearchController;
    QProperty<QString> notesSearchText;

    // --- lifecycle ---
    void onInit() override;
    void onClose() override;

    // --- loading ---
    QCoro::Task<> generateListOfTasks();
    QCoro::Task<> restartTaskTracker();
    QCoro::Task<> applyRefreshedTasksFromServer(QList<Task> list);
    QCoro::Task<> refreshTasksPreservingFilters();
    void cancelActiveTaskRequests(const QString &reason);
    // true marks a load about to start (the main menu's open-tasks path); the end of the
    // last running load clears it.
    void setIsTasksLoading(bool value);

    // --- sub-pages ---
    void jumpToPage(int index);
    // The narrow pager was swiped to `index`.
    void onPageChanged(int index);
    // The narrow pager follows the sub-page through this (set by the view that shows it).
    std::function<void(int index)> movePager;
    // The day chosen for the day-task sub-page while no day-task controller takes it.
    std::optional<QDate> pendingTaskForDayDate() const { return _pendingTaskForDayDate; }
    void syncPendingTaskForDayDateIfAny();
    // A task-list load has ended here at least once (an empty list is then a real one).
    bool hasFinishedTaskLoad() const { return _finishedLoads > 0; }

    // --- filters ---
    void syncFiltersAfterSectionsChanged(bool resetStageSelection = false);
    bool hasAdditionalTaskFilters() const;
    void toggleVariety(const SectionModel &section);
    void updateSelectedStep(const SectionStageSelection &selection);
    // The stage picker's choices over the sections in view.
    QList<SectionStageSelection> stageChoices() const;
    void setStepPickerOpen(bool open) { isStepPickerOpen = open; }
    // Opens the executor dialog and loads the company's staff.
    void executorPicking();
    void chooseExecutor();
    void cancelExecutorSelection();
    QCoro::Task<> fetchCompany();

    // --- title look-ups ---
    QString getSectionTitle(const std::optional<QString> &sectionId) const;
    QString getSectionTitleByTarget(const TaskTarget &target) const;
    QString getSectionTitleByTargetWithNullText(const TaskTarget &target) const;
    QString getStageTitleByTarget(const TaskTarget &target) const;
    QString getTaskTitle(const std::optional<QString> &taskId) const;
    bool getTaskStatus(const std::optional<QString> &taskId) const;

    // --- task operations ---
    void addTask(const Task &task);
    void updateTask(const Task &task);
    void deleteTask(const QString &taskId);
    void addNote(const NoteModel &note);
    void applyNotesFilter();

    // The saves of the tasks that detail sheets edited, by task: a sheet hands its lanes over
    // here when it closes, and one opened again on the task joins the saves still running.
    SaveLanes &taskSaveLanes() { return _taskSaveLanes; }

    // --- navigation ---
    QCoro::Task<> toNoteInnerPage();
    QCoro::Task<> toAddTaskPage();
    void toDetailsPage(const Task &task);
    QCoro::Task<> toCalendarDatePickerPage(Task task);

    // --- generation ---
    bool canGenerateTasksFromSections() const;
    void generateTasksFromTechmapDialog();
    QCoro::Task<> generateTasksFromTechmap();

    // --- calendar ---
    std::optional<QColor> getColoredTaskByDate(const QDate &day) const;
    void toggleMarkedDate(const QDate &day);

    // Adding and generating are the owner's, admin's and expert's, never an employee's.
    static bool mayChangeTasks();
    // The journal of the registry, or none while no inner page holds one.
    static JournalPageController *registeredOrNull();

signals:
    // The "subPage" update group: the filters were re-bound or a task was added.
    void subPageUpdated();

private:
    InnerGrowingAreaPageController *inner() const;
    QList<SectionModel> sections() const;
    std::optional<SectionStageSelection> buildCurrentStagesSelection(const QList<SectionModel> &over) const;
    void ensureCurrentStagesSelection();
    void refreshCurrentStagesSelectionIfNeeded();
    void syncSelectedStageWithSections();
    void resetTaskFiltersToDefault();
    void updateFilteredTasks();
    bool passes(const Task &task, const QList<SectionModel> &sections, const QString &search) const;
    CancelToken restartTasksRequest(const QString &reason);
    void endRun(quint64 requestNumber);
    void setCurrentPageSafe(int index);
    void setTaskForDaySelectedDateSafe(const QDate &day);
    QCoro::Task<> preloadUsers(QList<Task> list);
    QCoro::Task<> loadTasks(QString reason, bool refresh);
    QList<Task> mergeTasksPreservingExisting(const QList<Task> &generated) const;
    void markSectionsTasksAsGenerated();
    bool isWide() const;

    std::optional<RetryOptions> _retryOptions;
    std::optional<CancelToken> _tasksRequestToken;
    quint64 _tasksRequestNumber = 0;
    std::optional<QDate> _pendingTaskForDayDate;
    int _runningLoads = 0;
    int _finishedLoads = 0;
    QPointer<InnerGrowingAreaPageController> _inner;
    QPropertyNotifier _sectionsNotifier;
    QPropertyNotifier _taskSearchNotifier;
    QPropertyNotifier _notesNotifier;
    QPropertyNotifier _notesSearchNotifier;
    SaveLanes _taskSaveLanes;
};
