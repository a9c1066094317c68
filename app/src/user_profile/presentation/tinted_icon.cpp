/*
 * Paints the stored icon into the widget's whole rectangle, which the fixed size keeps square
 * whatever layout it is put in.
 */
#include "user_profile/presentation/tinted_icon.h"

#include <QPainter>

TintedIcon::TintedIcon(KitIcon icon, int size, QWidget *parent)
    : QWidget(parent)
    , _icon(std::move(icon))
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TintedIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    _icon.paint(painter, rect());
}
