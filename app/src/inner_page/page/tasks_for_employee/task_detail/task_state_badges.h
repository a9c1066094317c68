#pragma once

#include "common/models/task_model.h"
#include "common/widgets/kit_icons.h"

#include <QColor>
#include <QWidget>

// The state badges of a task and of one of its deadlines, the same in the task detail and
// the day-task detail.
namespace TaskStateBadges {

// "completed" in purple on lavender.
QWidget *doneContainer();
// "overdue" in red on light red.
QWidget *overdueContainer();

} // namespace TaskStateBadges

// The task pages' own pictures (files of the kit's icon set).
namespace TaskIcons {
inline const QString calendar = QStringLiteral(":/assets/icons/calendar3.svg");
inline const QString copy = QStringLiteral(":/assets/icons/files.svg");
} // namespace TaskIcons

// How a priority looks wherever a task shows it: its colour and its icon.
namespace TaskPriorityLook {

// Signal bars, one, two or all four raised.
inline const QString highIcon = QStringLiteral(":/assets/icons/reception-4.svg");
inline const QString mediumIcon = QStringLiteral(":/assets/icons/reception-2.svg");
inline const QString lowIcon = QStringLiteral(":/assets/icons/reception-1.svg");

// high red, medium orange, low purple.
QColor color(TaskPriority priority);
// The priority's icon in its colour.
KitIcon icon(TaskPriority priority);

} // namespace TaskPriorityLook

// The priority of a shown task: a white box with a border in the priority's colour holding
// its 18 px icon and its title in that colour.
class PriorityContainer : public QWidget {
    Q_OBJECT
public:
    explicit PriorityContainer(TaskPriority priority, QWidget *parent = nullptr);

    TaskPriority priority() const { return _priority; }
    QString title() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TaskPriority _priority;
};
