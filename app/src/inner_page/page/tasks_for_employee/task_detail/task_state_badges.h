#pragma once

class QWidget;

// The state badges of a task and of one of its deadlines, the same in the task detail and
// the day-task detail.
namespace TaskStateBadges {

// "completed" in purple on lavender.
QWidget *doneContainer();
// "overdue" in red on light red.
QWidget *overdueContainer();

} // namespace TaskStateBadges
