/*
 * Paints a check box whose colours and check mark move between two looks as switchProgress() runs.
 * A tap only reports the negated value through onChanged; the caller answers with setValue(),
 * which records the colours on screen, stores the value and starts the switch. Painting then
 * blends from the recorded colours to those of the current value.
 */
#include "common/widgets/checkbox/custom_check_box.h"

#include "common/widgets/kit_icons.h"

#include <QEasingCurve>
#include <QPainter>
#include <QPainterPath>

namespace {

QColor mix(const QColor &from, const QColor &to, qreal t)
{
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t, from.greenF() + (to.greenF() - from.greenF()) * t,
                            from.blueF() + (to.blueF() - from.blueF()) * t,
                            from.alphaF() + (to.alphaF() - from.alphaF()) * t);
}

// The look moves over the first 150 of the 160 ms with an ease-out curve.
qreal lookProgress(qreal switchProgress)
{
    // A progress of 0.75 becomes 0.8 and is eased to 0.992; from 0.9375 on, the cap holds the
    // result at 1.
    return QEasingCurve(QEasingCurve::OutCubic).valueForProgress(std::min(1.0, switchProgress * 160.0 / 150.0));
}

} // namespace

CustomCheckBox::CustomCheckBox(CheckBoxOptions options, QWidget *parent)
    : SelectionMark({.switchMs = 160, .pressedScale = 0.96, .pressEaseOut = true}, parent)
    , _options(std::move(options))
{
    // The start colours are still invalid here, so both calls return the plain target and the
    // first paint has nothing to blend.
    _fromFill = fillColor();
    _fromFrame = frameColor();
}

void CustomCheckBox::setValue(bool value)
{
    if (value == _options.value)
        return;
    // Must be read before the value changes: fillColor() and frameColor() then give the colours
    // now on screen, so a switch reversed halfway continues from them without a jump in colour.
    _fromFill = fillColor();
    _fromFrame = frameColor();
    _options.value = value;
    startSwitch();
}

QColor CustomCheckBox::fillColor() const
{
    const QColor target = _options.value ? _options.checkedFillColor : _options.uncheckedFillColor;
    return _fromFill.isValid() ? mix(_fromFill, target, lookProgress(switchProgress())) : target;
}

QColor CustomCheckBox::frameColor() const
{
    const QColor target = _options.value ? _options.checkedBorderColor : _options.uncheckedBorderColor;
    return _fromFrame.isValid() ? mix(_fromFrame, target, lookProgress(switchProgress())) : target;
}

QSize CustomCheckBox::sizeHint() const
{
    // Rounded up so that a fractional size still fits: 18.5 asks for 19.
    const int side = qCeil(_options.size);
    return {side, side};
}

void CustomCheckBox::tapped()
{
    _toggle();
}

void CustomCheckBox::_toggle()
{
    if (_options.onChanged) {
        // The handler may delete this box or replace onChanged, so a copy is called and no member
        // is touched afterwards.
        const auto onChanged = _options.onChanged;
        onChanged(!_options.value);
    }
}

void CustomCheckBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    // Moving the centre to the origin and back makes the press scale shrink the box towards its
    // middle, not its top left corner.
    painter.translate(centre);
    painter.scale(scale(), scale());
    painter.translate(-centre);

    const qreal side = _options.size;
    QRectF square(centre - QPointF(side / 2, side / 2), QSizeF(side, side));
    // Half a pixel of inset keeps the 1-wide frame within the nominal size: 18 gives a path 17
    // wide.
    square.adjust(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(square, 4, 4);
    painter.fillPath(shape, fillColor());
    painter.setPen(QPen(frameColor(), 1));
    painter.drawPath(shape);

    // The check mark grows and fades in (ease-out) when checked, shrinks and fades out
    // (ease-in) when unchecked; the unchecked content is an empty space.
    const qreal t = switchProgress();
    // Halfway through either switch this is 1 - 0.125 = 0.875, so a 14-wide mark is drawn 12.25
    // wide at that opacity.
    const qreal shown = _options.value ? QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t)
                                       : 1 - QEasingCurve(QEasingCurve::InCubic).valueForProgress(t);
    if (shown <= 0)
        return;
    const qreal icon = _options.iconSize * shown;
    painter.setOpacity(shown);
    KitIcon{KitIcons::check, _options.checkColor}.paint(painter, QRectF(centre - QPointF(icon / 2, icon / 2), QSizeF(icon, icon)));
}

// Both fills are white, so a switch shows only in the frame and the mark; the sizes keep their
// defaults.
CustomCheckBoxGray::CustomCheckBoxGray(bool value, std::function<void(bool)> onChanged, QWidget *parent)
    : CustomCheckBox({.value = value,
                      .onChanged = std::move(onChanged),
                      .checkedFillColor = KitColors::white,
                      .checkedBorderColor = KitColors::black,
                      .uncheckedBorderColor = KitColors::secondaryText,
                      .uncheckedFillColor = KitColors::white,
                      .checkColor = KitColors::black},
                     parent)
{
}
