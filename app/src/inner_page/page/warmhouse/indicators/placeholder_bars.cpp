/*
 * Paints the shapes that the layout callback returns for the widget's current width. The callback
 * runs again on each paint, so the bars follow a resize with no stored geometry.
 */
#include "inner_page/page/warmhouse/indicators/placeholder_bars.h"

#include "common/widgets/kit_colors.h"

#include <QPainter>

PlaceholderBars::PlaceholderBars(int height, Layout layout, QWidget *parent)
    : QWidget(parent)
    , _layout(std::move(layout))
{
    setFixedHeight(height);
}

void PlaceholderBars::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Shape &shape : shapes()) {
        if (shape.outline) {
            painter.setPen(QPen(KitColors::border, 1));
            painter.setBrush(Qt::NoBrush);
            // The pen is centred on its path, so the half-pixel inset keeps the 1-wide line inside
            // the rect.
            painter.drawRoundedRect(shape.rect.adjusted(0.5, 0.5, -0.5, -0.5), shape.radius, shape.radius);
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(KitColors::inactive);
            painter.drawRoundedRect(shape.rect, shape.radius, shape.radius);
        }
    }
}
