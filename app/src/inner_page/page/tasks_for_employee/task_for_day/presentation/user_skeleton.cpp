/*
 * Paints a fixed-size placeholder of two rounded shapes, with its size and its drawing derived
 * from the same constants.
 */
#include "inner_page/page/tasks_for_employee/task_for_day/presentation/user_skeleton.h"

#include "common/widgets/kit_paint.h"

#include <QPainter>

namespace {
constexpr int square = 18;
constexpr int gap = 6;
constexpr QSize bar(60, 12);
} // namespace

UserSkeleton::UserSkeleton(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("UserSkeleton"));
    setFixedSize(square + gap + bar.width(), square);
}

void UserSkeleton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    KitPaint::flatFill(painter, QColor(0xFFF1F1F1u));
    painter.drawRoundedRect(QRectF(0, 0, square, square), 4, 4);
    // The bar starts at x = 18 + 6 = 24 and is centred vertically at y = (18 - 12) / 2 = 3.
    painter.drawRoundedRect(QRectF(square + gap, (square - bar.height()) / 2.0, bar.width(), bar.height()), 3, 3);
}
