/*
 * Paints a two-state button by hand and keeps no state of its own: QAbstractButton flips the
 * checked flag on a click, and the paint reads it back.
 */
#include "common/widgets/checkbox/custom_switch.h"

#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_paint.h"

#include <QPainter>

CustomSwitch::CustomSwitch(bool value, std::function<void(bool)> onChanged, QWidget *parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setChecked(value);
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    // Connected after setChecked, so the starting value is not reported; a later setChecked that
    // changes the value is.
    if (onChanged)
        connect(this, &QAbstractButton::toggled, this, std::move(onChanged));
}

void CustomSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const qreal radius = height() / 2.0;
    KitPaint::flatFill(painter, KitColors::inactive);
    painter.drawRoundedRect(rect(), radius, radius);
    constexpr qreal inset = 3;
    const qreal diameter = height() - 2 * inset;
    // At 44 x 24 the thumb is 18 wide, so its left edge is at 3 when off and 44 - 3 - 18 = 23 when
    // on.
    const QPointF thumbAt(isChecked() ? width() - inset - diameter : inset, inset);
    QColor thumb = isChecked() ? KitColors::purple : KitColors::secondaryText;
    if (!isEnabled())
        thumb.setAlphaF(0.45);
    painter.setBrush(thumb);
    painter.drawEllipse(QRectF(thumbAt, QSizeF(diameter, diameter)));
}
