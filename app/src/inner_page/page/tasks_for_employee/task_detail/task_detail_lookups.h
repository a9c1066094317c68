#pragma once

#include <QLoggingCategory>

class InnerGrowingAreaPageController;
class JournalPageController;
class TaskFailure;
class TaskForDayPageController;

// Developer log of the task detail.
Q_DECLARE_LOGGING_CATEGORY(lcTaskDetail)

// The neighbours the task detail's controller reaches, in both files that make it up: each is
// null while it is not registered.
namespace TaskDetailLookups {

JournalPageController *journal();
TaskForDayPageController *dayList();
InnerGrowingAreaPageController *innerPage();
// A request called off (by the user, or by a newer one) shows no error.
bool isCancelled(const TaskFailure &failure);

} // namespace TaskDetailLookups
