#pragma once

#include "common/models/company_user_model.h"
#include "common/models/section_model.h"
#include "common/models/task_filter.h"
#include "common/models/task_model.h"
#include "common/widgets/text/text_editing_controller.h"
#include "inner_page/page/tasks_for_employee/application/executor_picker_state.h"
#include "inner_page/page/tasks_for_employee/task_for_day/application/day_task_ticks.h"
#include "platform/async/retry.h"
#include "platform/async/save_lane.h"
#include "platform/controllers/controller.h"
#include "platform/http/cancel_token.h"

#include <QCoroTask>
#include <QDate>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QProperty>
#include <QPropertyNotifier>
#include <QString>
#include <QVariant>

#include <optional>

class InnerGrowingAreaPageController;
class JournalPageController;

// The tasks of the open growing area turned into the rows of single days: one row for each
// deadline that falls on a day. It keeps the selected day and the first shown Monday as
// calendar dates, the variety and executor filters of the day view, the staff for the
// executor choice and the loading state.
//
// While the journal is registered the list and the loading flag mirror the journal's, and
// no task list is requested here (restartTaskTracker aside). The ticks of a task go one request
// at a time by its save lane (day_task_ticks.h), which the journal keeps: a tick taken back
// while the tick is on its way is sent after it, also when this list closes meanwhile.
class TaskForDayPageController : public Controller {
    Q_OBJECT
public:
    explicit TaskForDayPageController(std::optional<RetryOptions> retryOptions = std::nullopt);
    ~TaskForDayPageController() override;

    static inline const QString restartReason =
        QStringLiteral("[Tasks][Day] restart reason=TaskForDay.generateListOfTasks");
    static inline const QString closeReason = QStringLiteral("TaskForDayPageController.onClose");

    // --- tasks and rows ---
    QProperty<QList<Task>> tasks;
    QProperty<QList<Task>> filteredTasks;
    QProperty<int> filterVersion{0};
    QProperty<bool> isTasksLoading{false};

    // --- day and week ---
    QProperty<QDate> selectedDate;
    QProperty<QDate> weekStart;
    bool quickMainMenuOpen = false;

    // --- filters ---
    TaskFilter taskFilter;
    // The executor dialog: the staff, its search and the choice not yet confirmed.
    ExecutorPickerState executorPicker;
    // The single person the day-task detail picks.
    QProperty<std::optional<Me>> selectedExecutor;
    QProperty<bool> isVarietyPickerOpen{false};
    QProperty<bool> isBodyScrolled{false};

    void onInit() override;
    void onClose() override;

    // --- loading and the journal ---
    QCoro::Task<> generateListOfTasks();
    QCoro::Task<> restartTaskTracker();
    void applyRefreshedTasksFromServer(const QList<Task> &list);
    void syncTasksFromJournal(JournalPageController &journal);
    void setIsTasksLoading(bool value);
    void cancelActiveTaskRequests(const QString &reason);

    // --- rows ---
    QList<DayTask> getFilteredTasksForDate(const QDate &day) const;
    // The rows of a day with their identities (DayTaskRules::dayTaskIdentity), in the same
    // order. A task changed without moving (a tick: the same priority, target, deadlines and
    // assignees) changes its rows in place: `made` stays, and `changes` tells which rows
    // changed, each with the serial of its change, so that a view showing the list since
    // `made` feeds only those rows.
    struct DayRows {
        QList<DayTask> rows;
        QList<QString> identities;
        quint64 made = 0;
        QList<std::pair<quint64, qsizetype>> changes;
    };
    const DayRows &dayRows(const QDate &day) const;
    // The serial of the last list made or change made in place.
    quint64 rowsSerial() const { return _rowsSerial; }
    // Some row of the day is open and due before today (today itself never is).
    bool isDayOverdue(const QDate &day) const;
    QString getSectionTitle(const TaskTarget &target) const;
    QString getSectionTitleByTargetWithNullText(const TaskTarget &target) const;
    QList<SectionModel> sections() const;

    // --- day and week ---
    // Reads a route's arguments: a date-time or date, or a map with "selectedDate" (a value
    // or a text holding one) and "quickMainMenuOpen"; anything else is today.
    void readArguments(const QVariant &arguments);
    void syncSelectedDateAndWeek(const QDate &day);
    void updateSelectedDate(const QDate &day, int weeks = 1);
    void updateSelectedDate(const DateTime &day, int weeks = 1) { updateSelectedDate(day.date(), weeks); }
    void updateWeek(int weeks);
    void applyFiltersFromRegistry(const DateTime &day);

    // --- filters ---
    void syncFiltersAfterSectionsChanged();
    void toggleVariety(const SectionModel &section);
    bool hasActiveFilters() const;
    void executorPicking();
    void chooseExecutor();
    void cancelExecutorSelection();
    QCoro::Task<> fetchCompany();
    // The company of the contact dialog: the selected role's, else the loaded one's.
    QString contactCompanyId() const;

    // --- check-off and task hand-over ---
    QCoro::Task<> onCheckboxChanged(bool value, DayTask row);
    void addTask(const Task &task);
    void updateTask(const Task &task);
    // A task deleted elsewhere leaves the day.
    void removeTask(const QString &taskId);
    // A tick's reply came (also after the list that made it closed): the task takes its
    // place here and in the journal.
    void takeTickedTask(const Task &task);
    // Tasks whose ticks from this list are still on their way.
    int runningToggles() const;
    // The lane the ticks of the task go by, kept by the journal this list mirrors (else by the
    // list); the list follows it and hands it over when it closes. The day-task detail's
    // "done" goes by it too.
    std::shared_ptr<DayTaskTickLane> tickLane(const QString &taskId);

    // --- navigation ---
    TaskCreate prepareNewTask(const QDate &day) const;
    QCoro::Task<> toAddNewTask(QDate day);
    void toDetailsPage(const DayTask &row);
    void closeTaskForDayPage();

private:
    InnerGrowingAreaPageController *inner() const;
    JournalPageController *journal() const;
    void updateFilteredTasks();
    void setTasks(const QList<Task> &list);
    void applyTasks(const QList<Task> &list);
    void replaceTask(const Task &task);
    bool replaceTaskInPlace(qsizetype index, const Task &task);
    void broadcastTaskUpdate(const Task &task);
    void clearAllFilters();
    void refreshLoadingFlag();
    void watchJournal();

    std::optional<RetryOptions> _retryOptions;
    std::optional<CancelToken> _tasksRequestToken;
    quint64 _tasksRequestNumber = 0;
    int _runningLoads = 0;
    bool _forcedLoading = false;
    // Which deadlines make rows under the executor filter and the employee's own view.
    struct RowFilter {
        QString userId;
        bool employee = false;
        QList<Me> executors;
        bool keeps(const TaskDeadline &deadline) const;
    };
    RowFilter rowFilter() const;
    mutable QHash<QDate, DayRows> _dayRowsCache;
    mutable quint64 _rowsSerial = 0;
    // Where each day's deadlines stand in filteredTasks (task, deadline), in its order.
    mutable std::optional<QHash<QDate, QList<std::pair<qsizetype, qsizetype>>>> _deadlinesOfDays;
    // The tick lanes this list used, by task; the journal keeps them (or `_ownTickLanes`).
    QHash<QString, std::weak_ptr<DayTaskTickLane>> _tickLanes;
    SaveLanes _ownTickLanes;
    QPointer<JournalPageController> _journal;
    QPropertyNotifier _journalTasksWorker;
    QPropertyNotifier _journalLoadingWorker;
    QPropertyNotifier _sectionsNotifier;
};
