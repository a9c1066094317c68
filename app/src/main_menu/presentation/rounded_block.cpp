/*
 * Fills the whole widget with one antialiased rounded rectangle, styled by Look alone.
 */
#include "main_menu/presentation/rounded_block.h"

#include <QPainter>

RoundedBlock::RoundedBlock(Look look, QWidget *parent)
    : QWidget(parent)
    , _look(std::move(look))
{
}

void RoundedBlock::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // With radius 8 the shape runs 9 pixels past the lower edge, so the widget clips its bottom
    // corners away.
    const qreal bottom = _look.openBottom ? _look.radius + 1 : -0.5;
    painter.setPen(_look.border.isValid() ? QPen(_look.border, 1) : Qt::NoPen);
    painter.setBrush(_look.fill);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, bottom), _look.radius, _look.radius);
}
