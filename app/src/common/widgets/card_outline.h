#pragma once

#include "common/widgets/kit_colors.h"

#include <QPainter>
#include <QWidget>

namespace KitPainting {

// A card's 1-wide grey border, 12 round and on the pixel grid, around `fill` (Qt::NoBrush:
// the border alone).
inline void cardOutline(QWidget &card, const QBrush &fill)
{
    QPainter painter(&card);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(KitColors::border, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(card.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

} // namespace KitPainting
