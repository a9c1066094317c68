#pragma once

#include <QPainter>
#include <QPen>
#include <QRectF>

// The remove mark painted over a picture's corner: a white rounded chip with a black cross,
// the cross `inset` in from the chip's edges.
inline void paintRemoveCross(QPainter &painter, const QRectF &chip, qreal radius, qreal inset)
{
    painter.save();
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(chip, radius, radius);
    painter.setPen(QPen(Qt::black, 1.4));
    painter.drawLine(chip.topLeft() + QPointF(inset, inset), chip.bottomRight() - QPointF(inset, inset));
    painter.drawLine(chip.topRight() + QPointF(-inset, inset), chip.bottomLeft() + QPointF(inset, -inset));
    painter.restore();
}
