#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace KitLayout {

// Fills the widget's own background with `colour` under what it holds.
inline void fillGround(QWidget *widget, const QColor &colour)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
}

} // namespace KitLayout
