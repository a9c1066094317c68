#pragma once

#include "common/domain/tasks/tasks_repository.h"
#include "common/models/company_user_model.h"
#include "common/models/task_model.h"
#include "inner_page/page/tasks_for_employee/task_for_day/application/day_task_ticks.h"
#include "platform/async/retry.h"
#include "platform/controllers/controller.h"
#include "platform/http/cancel_token.h"
#include "platform/overlay/overlay_entry.h"

#include <QCoroTask>
#include <QPointer>
#include <QProperty>

#include <functional>
#include <optional>

class TaskForDayPageController;

// One deadline of one task, as the day list hands it over: tick it off or reopen it,
// postpone it by a day, give it to another executor or delete that date from the schedule.
// Every change goes straight to the backend, the tick and the postponement by the task's tick
// lane (day_task_ticks.h) behind the day list's ticks; the journal, the day list and an open
// task detail follow. The four changes share one busy flag, so only one runs at a time.
//
// A route controller (no arguments) reads the day task from the route's "task"; the side
// sheet "detailDayTask" passes it and marks itself with `sideSheet`.
class DayTaskDetailPageController : public Controller {
    Q_OBJECT
public:
    explicit DayTaskDetailPageController(std::optional<DayTask> taskArg = std::nullopt, bool sideSheet = false,
                                         std::optional<RetryOptions> retryOptions = std::nullopt);

    static inline const QString cancelledByUser = QStringLiteral("Cancelled by user");

    // The shown day task; present from onInit on. `revision` advances with every change, as
    // a day task compares equal across changes of its task's schedule.
    const DayTask &dayTask() const { return *_task; }
    bool hasTask() const { return _task.has_value(); }
    QProperty<int> revision{0};
    QProperty<QList<TaskPhoto>> photos;
    QProperty<bool> buttonLoader{false};
    bool isExecutorPickerOpening = false;
    bool isSideSheet() const { return _sideSheet; }

    void onInit() override;
    void onClose() override;

    // --- the four changes ---
    QCoro::Task<> toggleDone();
    void done();
    QCoro::Task<> moveToNextDay();
    // Opens the picker over the day list's staff and selection; refused for an employee.
    QCoro::Task<> openExecutorPicker();
    // True when the backend took the new executor.
    QCoro::Task<bool> changeExecutor(Me user);
    // `closeDialog` closes the confirmation once the date is gone.
    QCoro::Task<> deleteTask(std::function<void()> closeDialog);
    void cancelDeleteTaskRequest();

    // --- dialogs ---
    void doneDialog();
    void rescheduleTaskDialog();
    void deleteTaskDialog();
    // The contact dialog for the executor; refused for an employee and without an executor.
    void contactExecutor();
    // The variety of the task's section, "" when it has none or it is not found.
    QString varietyName() const;

    // --- tasks saved elsewhere ---
    void applyUpdateResult(const TaskUpdateResult &result);
    void syncTask(const Task &task);

    // The full-screen viewer over the task's photos, from the one at `index`.
    void openPhotoViewer(int index) const;
    void setButtonLoader(bool value);
    bool showSecondPartOfDetails() const;
    // Owners, admins and experts may delete a date, change and contact the executor.
    static bool mayManage();
    void back();

private:
    // The day task as shown when one of the four changes starts, its task, and the entry of the
    // shown day in the task's schedule with its place there.
    struct DeadlineChange
    {
        DayTask shown;
        Task before;
        qsizetype index;
        TaskDeadline entry;
    };
    // One of the four changes starts: the busy flag goes on. Nothing while another change runs,
    // nor (the flag off again) when the schedule has no entry on the shown day.
    std::optional<DeadlineChange> beginDeadlineChange();
    void setTask(const DayTask &task);
    // Takes a saved version of the shown task, or the backend's copy that replaced it.
    void followTask(const Task &task);
    // After a change the backend refused: the task as it was on the day it was shown, unless
    // the detail has followed a copy of it since.
    void restoreAfterFailure(const Task &before, const DateTime &day, const std::optional<DateTime> &closedAt);
    // The journal and the day list, each when registered.
    static void broadcastTaskUpdate(const Task &task);
    // The task as the backend stored a tick or postponement of it (the lane has brought it to
    // the lists): an open task detail of the same task takes it, as it would otherwise send
    // its old schedule with its next save.
    static void followInTaskDetail(const Task &stored);
    // Sends a tick or postponement of the shown deadline by the task's tick lane; the reply
    // that carried it, nothing when the day list took it back before it went. It touches no
    // detail, which may close while it waits.
    static QCoro::Task<std::optional<DayTaskTickReply>> sendByTickLane(Task before, DayTaskTick tick,
                                                                       RetryOptions retryOptions);
    void closeView();
    bool isShowingTask(const QString &id) const { return _task && _task->task().id == id; }
    static TaskForDayPageController *dayList();
    void syncSelectedExecutor(TaskForDayPageController &dayTasks) const;
    TasksRepository repository() const;
    bool dialogOpen() const { return _dialog && !_dialog->isClosed(); }

    std::optional<DayTask> _task;
    std::optional<DayTask> _taskArg;
    bool _sideSheet = false;
    std::optional<RetryOptions> _retryOptions;
    std::optional<CancelToken> _deleteCancelToken;
    QPointer<OverlayEntry> _dialog;
};
