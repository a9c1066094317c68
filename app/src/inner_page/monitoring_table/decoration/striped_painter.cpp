/*
 * Draws parallel diagonal lines across a given size and restores the painter's state afterwards.
 */
#include "inner_page/monitoring_table/decoration/striped_painter.h"

#include <QPainter>
#include <QPen>

void StripedPainter::paint(QPainter &painter, const QSizeF &size) const
{
    const qreal height = size.height();
    QPen pen(_color, stripeWidth);
    pen.setCapStyle(Qt::SquareCap);
    painter.save();
    painter.setPen(pen);
    // Starts one height left, so slanted lines also cover the left edge.
    for (qreal x = -height; x < size.width(); x += stripeWidth + gap)
        painter.drawLine(QPointF(x, height), QPointF(x + height, 0));
    painter.restore();
}
