/*
 * Paints a rounded grip bar, centred across whatever width the layout gives.
 */
#include "common/widgets/guide_sheets/light_gray_custom_small_ignore_pointer.h"

#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_paint.h"

#include <QPainter>

LightGrayCustomSmallIgnorePointer::LightGrayCustomSmallIgnorePointer(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Holds the bar's 3 and the 6 below it; the height in sizeHint() has to agree.
    setFixedHeight(9);
}

void LightGrayCustomSmallIgnorePointer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // At a width of 100 the bar starts at (100 - 40) / 2 = 30.
    KitPaint::flatFill(painter, KitColors::inactive);
    // A 40 × 3 bar in the middle, 6 of space below it.
    painter.drawRoundedRect(QRectF((width() - 40) / 2.0, 0, 40, 3), 2.5, 2.5);
}
