#pragma once

#include "common/models/task_model.h"

#include <array>

class JournalPageController;
class QWidget;

// The rows of the journal's task list: a list element on narrow windows, a table row under
// the table header on wide ones, and the dates of a task that open its schedule.
namespace JournalTaskRows {

inline constexpr std::array<int, 5> columnWidths{34, 240, 300, 300, 200};
inline constexpr int tableWidth = 34 + 240 + 300 + 300 + 200;

// The dates of a task: "Specify dates" without a schedule (a bordered button in the table),
// else the dates text; a tap opens the schedule editor.
QWidget *dueDates(JournalPageController &journal, const Task &task, bool table);
QWidget *listElement(JournalPageController &journal, const Task &task, bool isLast, QWidget *context);
QWidget *tableHeader();
QWidget *tableRow(JournalPageController &journal, const Task &task);
// The empty list: the no-match text while filters are set, and the add button.
QWidget *emptyTasks(JournalPageController &journal, double height);

} // namespace JournalTaskRows
