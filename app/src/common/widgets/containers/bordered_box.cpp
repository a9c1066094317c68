/*
 * Draws a rounded, outlined box through one free function, which the widget calls with its own
 * rectangle and the default colours.
 */
#include "common/widgets/containers/bordered_box.h"

#include <QPainter>

void paintBorderedBox(QPainter &painter, const QRect &rect, qreal radius, const QBrush &fill, const QColor &line)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(line, 1));
    painter.setBrush(fill);
    // In a width of 100 the line's centre runs from 0.5 to 99.5.
    painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

BorderedBox::BorderedBox(qreal radius, QWidget *parent)
    : QWidget(parent)
    , _radius(radius)
{
}

void BorderedBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBorderedBox(painter, rect(), _radius);
}
