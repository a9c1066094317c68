/*
 * Fills a widget of fixed height 1 and expanding width with a single colour to draw a rule.
 */
#include "common/widgets/additional_containers/hair_line.h"

#include <QPainter>

HairLine::HairLine(QColor color, QWidget *parent)
    : QWidget(parent)
    , _color(color)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void HairLine::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), _color);
}
