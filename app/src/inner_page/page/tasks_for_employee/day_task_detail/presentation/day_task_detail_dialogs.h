#pragma once

#include <QString>

class DayTaskDetailPageController;
class OverlayEntry;
class TaskForDayPageController;

// The confirmations and the executor picker of the day-task detail. Each returns the
// dialog's layer (null without a navigator); the controller keeps it so that only one
// dialog of the detail is open at a time.
namespace DayTaskDetailDialogs {

// Purple; both buttons load while the detail is busy.
OverlayEntry *showRescheduleDialog(DayTaskDetailPageController &controller);
// Purple, never loading: the dialog closes before the state changes.
OverlayEntry *showReturnToWorkDialog(DayTaskDetailPageController &controller);
// Red; Cancel stays usable while the deletion runs, so it can be called off.
OverlayEntry *showDeleteDialog(DayTaskDetailPageController &controller, const QString &varietyName);
// One person from the day list's staff.
OverlayEntry *showExecutorPicker(DayTaskDetailPageController &controller, TaskForDayPageController &dayTasks);

// The executor's name from the user cache, else the assignee id, else "—".
QString executorName(const DayTaskDetailPageController &controller);

} // namespace DayTaskDetailDialogs
