/*
 * Draws a tab with rounded top corners whose colours fade between the unselected and selected
 * look. setSelected drives one animation from 0 to 1, each step asks for a repaint, and paintEvent
 * reads the current value to mix both the fill and the text colour.
 */
#include "common/pop_ups/tabs_dialogs/dialog_tab_chip.h"

#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {

// Linear per channel: red going from 0.2 to 1.0 at t = 0.25 gives 0.4. Alpha is not mixed; the
// result is opaque.
QColor mix(const QColor &from, const QColor &to, qreal t)
{
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t, from.greenF() + (to.greenF() - from.greenF()) * t,
                            from.blueF() + (to.blueF() - from.blueF()) * t);
}

TextStyle chipStyle(const QColor &color)
{
    return KitText::style(color, 14, 300);
}

} // namespace

DialogTabChip::DialogTabChip(const QString &label, bool selected, std::function<void()> onTap, QWidget *parent)
    : TapArea(std::move(onTap), parent)
    , _label(label)
    , _selected(selected)
    , _look(new QVariantAnimation(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    _look->setDuration(15);
    // Equal start and end values give the first paint its final look without running the
    // animation.
    _look->setStartValue(selected ? 1.0 : 0.0);
    _look->setEndValue(selected ? 1.0 : 0.0);
    connect(_look, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void DialogTabChip::setSelected(bool selected)
{
    if (selected == _selected)
        return;
    _selected = selected;
    // Read before the end points change, so a switch in mid-fade continues from the colour on
    // screen: at 0.4 on the way to 1, deselecting runs from 0.4 to 0.
    const qreal now = _look->currentValue().toReal();
    _look->stop();
    _look->setStartValue(now);
    _look->setEndValue(selected ? 1.0 : 0.0);
    _look->start();
}

QSize DialogTabChip::sizeHint() const
{
    const TextStyle style = chipStyle(KitColors::black);
    // The extra 32 and 12 are the 16 and 6 that paintEvent leaves on each side of the text; change
    // them together.
    return QSizeF(std::ceil(KitText::width(style, _label)) + 32, std::ceil(KitText::lineHeight(style)) + 12).toSize();
}

void DialogTabChip::paintEvent(QPaintEvent *)
{
    const qreal t = _look->currentValue().toReal();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    const qreal r = 8;
    QPainterPath shape;
    shape.moveTo(box.bottomLeft());
    shape.lineTo(box.left(), box.top() + r);
    // Qt counts angles anticlockwise from three o'clock, so 180 with a sweep of -90 runs from the
    // left edge up to the top.
    shape.arcTo(QRectF(box.left(), box.top(), 2 * r, 2 * r), 180, -90);
    shape.lineTo(box.right() - r, box.top());
    shape.arcTo(QRectF(box.right() - 2 * r, box.top(), 2 * r, 2 * r), 90, -90);
    shape.lineTo(box.bottomRight());
    shape.closeSubpath();
    painter.fillPath(shape, mix(KitColors::inactive, KitColors::white, t));
    KitText::drawLine(painter, box.adjusted(16, 6, -16, -6), chipStyle(mix(KitColors::secondaryText, KitColors::black, t)),
                      _label, Qt::AlignCenter);
}
