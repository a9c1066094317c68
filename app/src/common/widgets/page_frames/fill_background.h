#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

// Fills a page (or a part of one) with one colour, its children drawn over it.
inline void fillBackground(QWidget *widget, const QColor &colour)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
}
