#pragma once

#include <QPointer>

class QString;
class QWidget;
class TaskDetailPageController;

// The pieces that the read view of a task and the side sheet's editor share.
namespace TaskDetailParts {

// The 4 px light grey band between the parts of a view.
QWidget *band(const QString &objectName);
// The 1 px line over the bottom buttons.
QWidget *divider();
// `body` in a frameless scroll area that scrolls only up and down.
QWidget *scroll(QWidget *body, const QString &objectName);
// Delete (red) and copy (black), side by side on light grey: sharing the width with 16 px
// texts in the narrow read view, as wide as their content with 14 px texts in the sheet.
QWidget *actionRow(QPointer<TaskDetailPageController> owner, bool narrow);

} // namespace TaskDetailParts
