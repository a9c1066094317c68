#pragma once

// Small pieces the day's strip, rows and content share.

#include <QDate>
#include <QString>

class QWidget;
class TaskForDayPageController;

namespace dayListIcons {
inline const QString weekBack = QStringLiteral(":/assets/images/inner_task_page/left_arrow.svg");
inline const QString weekForward = QStringLiteral(":/assets/images/inner_task_page/right_arrow.svg");
// The overdue mark's calendar, and the kit's chat bubble for getting in touch with the executor.
inline const QString overdue = QStringLiteral(":/assets/images/inner_task_page/calendar_v2.svg");
inline const QString contact = QStringLiteral(":/assets/icons/main_menu/chat-dots.svg");
} // namespace dayListIcons

// The side padding of the inner page's screens at the context's width.
int dayPadding(const QWidget *context);
// Today in the growing area's time.
QDate dayListToday();
// The "add task" chip for a day, which opens the task editor on it.
QWidget *addTaskChip(TaskForDayPageController &controller, const QDate &day, const char *name);
