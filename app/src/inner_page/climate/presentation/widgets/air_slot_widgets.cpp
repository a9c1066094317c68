/*
 * Small painted pieces that a card's slots and pulse rows are built from. The two bins pass their
 * click action and a fixed size up to a common base, so they differ only in how they paint; one
 * also keeps a hover flag that picks the icon colour at each repaint.
 */
#include "inner_page/climate/presentation/widgets/air_slot_widgets.h"

#include "common/widgets/containers/bordered_box.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"

#include <QPainter>

AirTappableIcon::AirTappableIcon(std::function<void()> onTap, QSize size, QWidget *parent)
    : ReleaseTapArea(std::move(onTap), parent)
{
    setFixedSize(size);
}

AirSlotDeleteButton::AirSlotDeleteButton(std::function<void()> onTap, QWidget *parent)
    : AirTappableIcon(std::move(onTap), QSize(34, 34), parent)
{
}

void AirSlotDeleteButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBorderedBox(painter, rect(), 8);
    // The 16 px icon is centred by hand in the 34 px square: (34 - 16) / 2 = 9 on each side, so a
    // new button size needs new offsets.
    KitIcon{KitIcons::trash, KitColors::destructiveRed}.paint(painter, QRectF(9, 9, 16, 16));
}

AirSlotDeleteIcon::AirSlotDeleteIcon(std::function<void()> onTap, QWidget *parent)
    : AirTappableIcon(std::move(onTap), QSize(18, 18), parent)
{
    setAttribute(Qt::WA_Hover);
}

void AirSlotDeleteIcon::enterEvent(QEnterEvent *)
{
    _hovered = true;
    update();
}

void AirSlotDeleteIcon::leaveEvent(QEvent *)
{
    _hovered = false;
    update();
}

void AirSlotDeleteIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    KitIcon{KitIcons::trash, _hovered ? KitColors::destructiveRed : KitColors::secondaryText}.paint(painter,
                                                                                               QRectF(rect()));
}

void AirPulseRule::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, 1, height()), KitColors::border);
}
