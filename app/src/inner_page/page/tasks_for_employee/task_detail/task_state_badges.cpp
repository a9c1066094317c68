/*
 * Supplies the small boxes that tell a task's state and priority. The two state badges are plain
 * labels from one helper and differ in text and colours. The priority box paints itself: its size
 * hint and its painting share the same spacing constants and title style, and its border, icon and
 * title take their colour from one lookup by priority.
 */
#include "inner_page/page/tasks_for_employee/task_detail/task_state_badges.h"

#include "common/styles/argb_color.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"
#include "platform/translations/translations.h"

#include <QPainter>

#include <cmath>

namespace {

QWidget *taskStateBadge(const char *objectName, const char *textKey, const QColor &colour, const QColor &ground)
{
    // The label is made without a parent, so whoever places it takes ownership.
    auto *label = new StyledLabel(translate(QString::fromLatin1(textKey)), KitText::style(colour, 13, 500));
    label->setObjectName(QString::fromLatin1(objectName));
    label->setContentsMargins(10, 4, 10, 4);
    // QColor::name() gives #rrggbb without alpha, so 0xFFF4F4FD becomes #f4f4fd and a translucent
    // ground would come out opaque.
    label->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px;").arg(ground.name()));
    return label;
}

} // namespace

namespace TaskStateBadges {

QWidget *doneContainer()
{
    return taskStateBadge("DoneContainer", "completed", argbColor(0xFF6865FF), argbColor(0xFFF4F4FD));
}

QWidget *overdueContainer()
{
    return taskStateBadge("OverdueContainer", "overdue", argbColor(0xFFFF5A5A), argbColor(0xFFFAE9E9));
}

} // namespace TaskStateBadges

namespace {

// Both sizeHint and paintEvent add these up, so a change here moves the measured and the drawn box
// together.
constexpr int containerIconSize = 18;
constexpr int containerPadding = 10;
constexpr int containerGap = 8;

// One style for measuring and drawing, so that the title fits the width reserved for it.
TextStyle priorityTitleStyle(TaskPriority priority)
{
    return KitText::style(TaskPriorityLook::color(priority), 14, 400);
}

} // namespace

namespace TaskPriorityLook {

QColor color(TaskPriority priority)
{
    switch (priority) {
    case TaskPriority::high:
        return QColor(0xFFFF5A5Au);
    case TaskPriority::medium:
        return QColor(0xFFEA9920u);
    case TaskPriority::low:
        break;
    }
    // Low ends here, and so would a value outside the three cases.
    return QColor(0xFF6865FFu);
}

KitIcon icon(TaskPriority priority)
{
    switch (priority) {
    case TaskPriority::high:
        return {highIcon, color(priority)};
    case TaskPriority::medium:
        return {mediumIcon, color(priority)};
    case TaskPriority::low:
        break;
    }
    return {lowIcon, color(priority)};
}

} // namespace TaskPriorityLook

PriorityContainer::PriorityContainer(TaskPriority priority, QWidget *parent)
    : QWidget(parent)
    , _priority(priority)
{
    setObjectName(QStringLiteral("PriorityContainer"));
    // Fixed both ways, so a layout keeps the box at its size hint instead of stretching it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString PriorityContainer::title() const
{
    return TaskPriorityX::title(_priority);
}

QSize PriorityContainer::sizeHint() const
{
    // The parts beside the title take 10 + 18 + 8 + 10 = 46 px; a title 41.3 px wide is rounded up
    // to 42, giving 88, so no fraction of it is cut.
    return {containerPadding + containerIconSize + containerGap + int(std::ceil(KitText::width(priorityTitleStyle(_priority), title()))) + containerPadding, 32};
}

void PriorityContainer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = TaskPriorityLook::color(_priority);
    painter.setPen(QPen(colour, 1));
    painter.setBrush(KitColors::white);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    // At the hinted height of 32 the icon starts at (32 - 18) / 2 = 7; dividing by 2.0 keeps the
    // half pixel of an odd height.
    TaskPriorityLook::icon(_priority).paint(painter, QRectF(containerPadding, (height() - containerIconSize) / 2.0, containerIconSize, containerIconSize));
    const double left = containerPadding + containerIconSize + containerGap;
    KitText::drawLine(painter, QRectF(left, 0, width() - left - containerPadding, height()), priorityTitleStyle(_priority), title(),
                      Qt::AlignLeft | Qt::AlignVCenter);
}
