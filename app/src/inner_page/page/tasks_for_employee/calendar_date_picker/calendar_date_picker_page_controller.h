#pragma once

#include "common/converters/date_time.h"
#include "common/domain/tasks/tasks_repository.h"
#include "common/models/company_user_model.h"
#include "common/models/task_model.h"
#include "inner_page/page/tasks_for_employee/application/executor_picker_state.h"
#include "platform/async/retry.h"
#include "platform/controllers/controller.h"
#include "platform/overlay/overlay_entry.h"

#include <QCoroTask>
#include <QDate>
#include <QPointer>
#include <QProperty>

#include <optional>

// The rules of the picker that need no controller.
namespace CalendarPickerRules {

// Removes the first deadline on `day` (whatever its state and executor), else adds one due
// at the day's 23:59:59 for `assigneeId` (none when empty), closed at that time when it lies
// before `now`. The result is sorted by deadline.
QList<TaskDeadline> toggle(const QList<TaskDeadline> &schedule, const QDate &day, const QString &assigneeId,
                           const DateTime &now);
// By position: the length, or a deadline, its UTC flag, assignee or closing time differs.
bool hasChanges(const QList<TaskDeadline> &schedule, const QList<TaskDeadline> &initial);
// The assignee of the first deadline that has one.
std::optional<QString> primaryAssigneeId(const QList<TaskDeadline> &schedule);
// The executor offered for new days once the staff is known: the staff member with the
// remembered id, the remembered one, the staff member of the primary assignee, the user.
Me resolveExecutor(const std::optional<CompanyBase> &company, const std::optional<Me> &remembered,
                   const std::optional<QString> &primaryAssignee, const Me &currentUser);

} // namespace CalendarPickerRules

// The schedule date picker: the days a task is due, each a deadline at the day's end for the
// executor chosen for new days. On a narrow window it is the route "/calendarDatePickerPage"
// and hands the schedule back (or saves it itself when asked); in the wide side sheet
// "calendar" it saves a task that exists and refills the open editor's or detail's schedule.
class CalendarDatePickerPageController : public Controller {
    Q_OBJECT
public:
    CalendarDatePickerPageController(std::optional<TaskCreate> taskCreateArg = std::nullopt, bool sideSheet = false,
                                     std::optional<RetryOptions> retryOptions = std::nullopt);

    QProperty<TaskCreate> task;
    QProperty<bool> isInitialized{false};
    // The staff, its loading flag and the search of the executor dialog. The picker chooses
    // one executor at a tap, so the state's pending choice stays unused, and the search is
    // kept from one opening of the dialog to the next.
    ExecutorPickerState executorPicker;
    QProperty<std::optional<Me>> selectedExecutor;
    std::optional<Me> rememberedExecutor;
    bool isConfirming() const { return _isConfirming; }
    bool isSideSheet() const { return _sideSheet; }
    bool hasTask() const { return _hasTask; }
    bool saveOnConfirmForMobile() const { return _saveOnConfirmForMobile; }
    const QList<TaskDeadline> &initialSchedule() const { return _initialSchedule; }

    void toggleDate(const QDate &day);
    bool hasScheduleChanges() const;
    std::optional<Me> userById(const std::optional<QString> &id) const;
    void showMembersDialog();
    void selectExecutor(const Me &user);
    void chooseExecutor();
    QCoro::Task<> fetchCompany();
    QCoro::Task<> confirmDates();
    QCoro::Task<> confirmDatesWeb();
    QCoro::Task<> closeCalendar();
    void back(const QVariant &result = {});

    // The days the picker shows as due, for the month calendar.
    QList<TaskDeadline> scheduleOn(const QDate &day) const;

protected:
    void onInit() override;
    void onClose() override;

private:
    QCoro::Task<> initializeSelectedExecutor();
    QCoro::Task<> persistSelectedExecutor();
    // Both confirmations start so: one at a time, the executor stored first; the picked task,
    // or nothing when one runs already or the picker went meanwhile.
    QCoro::Task<std::optional<TaskCreate>> startConfirming();
    Me preferredExecutor() const;
    TasksRepository repository() const;
    static void safeSyncUpdatedTask(const TaskUpdateResult &result);

    std::optional<TaskCreate> _taskCreateArg;
    bool _sideSheet = false;
    std::optional<RetryOptions> _retryOptions;
    bool _hasTask = false;
    bool _saveOnConfirmForMobile = false;
    bool _isConfirming = false;
    QList<TaskDeadline> _initialSchedule;
    QPointer<OverlayEntry> _dialog;
};
