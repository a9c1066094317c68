#pragma once

#include "common/converters/date_time.h"
#include "common/models/company_user_model.h"
#include "common/models/section_model.h"
#include "common/models/task_model.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The journal's pure rules: when a task counts as closed, how its dates read, the colour of
// a calendar day, the month titles of the calendar and the stage choices of the filter.
namespace JournalRules {

// With a schedule: every deadline has a closing time (the task's own is not consulted);
// without one: the task itself has a closing time.
bool isTaskClosed(const Task &task);

// "dd.MM" of the deadlines due today or later, in schedule order, else of the past ones;
// one date alone, up to three joined by ", ", more as the first three and "...".
QString formattedScheduledDates(const QList<TaskDeadline> &schedule, const QDate &today);

// The dot of a calendar day over all deadlines of all tasks: none without a deadline that
// day, red for an open one on a day before today, purple for an open one otherwise, grey
// when every one is closed.
std::optional<QColor> dayColour(const QList<Task> &tasks, const QDate &day, const QDate &today);
inline const QColor overdueColour{0xDD, 0x34, 0x34};
inline const QColor openColour{0x68, 0x65, 0xFF};
inline const QColor closedColour{0xDC, 0xDC, 0xDC};

// The executor filter field: "All performers" without a choice, else the chosen people's
// names joined by ", " (an empty name for a person without one).
QString executorFieldText(const QList<Me> &chosen);

// The month's title: the full name, the short one when the month begins on a Sunday;
// January's carries the year.
QString monthTitle(const QDate &firstDay);
// The title's left inset over a calendar `width` wide whose first day stands in Monday-first
// column `column` (0–6).
double monthTitleInset(int column, double width, double titleWidth);

// The name of a stage; "Preparation for work" for a stage without one.
QString stageName(const SimpleStage &stage);
// A title longer than 40 characters: its first 40 and "…".
QString shortenedStageTitle(const QString &title);
// The choices of the stage picker over the source sections (the selected varieties, else
// every section): the current stages first when any section's current stage is on its map,
// then each map stage of each section.
QList<SectionStageSelection> stageChoices(const QList<SectionModel> &sources);

} // namespace JournalRules
