#pragma once

#include <QColor>
#include <QPainter>

// Painter set-ups the kit's painted widgets share.
namespace KitPaint {

// Smooth shapes filled with `fill` and no outline: how the flat marks start (pills, badges,
// skeleton blocks, grips).
inline void flatFill(QPainter &painter, const QColor &fill)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
}

} // namespace KitPaint
