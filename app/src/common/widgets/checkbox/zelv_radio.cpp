/*
 * Paints two separate radios. ZelvRadio draws its dot from the animations of SelectionMark, which
 * also calls tapped() for it; NullableRadioMark tracks the press itself, switches at once, and
 * leaves to its subclass both the comparison that selects it and the report of a tap.
 */
#include "common/widgets/checkbox/zelv_radio.h"

#include "common/widgets/kit_colors.h"

#include <QEasingCurve>
#include <QMouseEvent>
#include <QPainter>

ZelvRadio::ZelvRadio(bool isSelected, std::function<void()> onTap, qreal topPadding, QWidget *parent)
    : SelectionMark({.switchMs = 180, .pressedScale = 0.94, .pressEaseOut = false}, parent)
    , _selected(isSelected)
    , _onTap(std::move(onTap))
    , _topPadding(topPadding)
{
}

void ZelvRadio::setSelected(bool selected)
{
    // Setting the same value again must not replay the dot's animation.
    if (selected == _selected)
        return;
    _selected = selected;
    startSwitch();
}

QSize ZelvRadio::sizeHint() const
{
    // Rounded up so the ring is not cut: a padding of 2.5 puts its lower edge at 20.5, within a
    // height of 21.
    return {18, 18 + qCeil(_topPadding)};
}

void ZelvRadio::tapped()
{
    if (_onTap) {
        // The action may delete this radio and _onTap with it; the copy stays alive until the call
        // returns.
        const auto onTap = _onTap;
        onTap();
    }
}

void ZelvRadio::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(9, _topPadding + 9);
    painter.translate(centre);
    painter.scale(scale(), scale());
    painter.translate(-centre);
    // The ring changes colour at once; the dot grows in or shrinks out.
    painter.setPen(QPen(_selected ? KitColors::purple : KitColors::secondaryText, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, 8.5, 8.5);
    const qreal t = switchProgress();
    // Halfway (t = 0.5) both directions give 0.875, a dot of radius 3.5; selecting starts at 0 and
    // deselecting ends there.
    const qreal shown = _selected ? QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t)
                                  : 1 - QEasingCurve(QEasingCurve::InCubic).valueForProgress(t);
    if (shown <= 0)
        return;
    painter.setOpacity(shown);
    painter.setPen(Qt::NoPen);
    painter.setBrush(KitColors::purple);
    painter.drawEllipse(centre, 4 * shown, 4 * shown);
}

NullableRadioMark::NullableRadioMark(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void NullableRadioMark::setSelectedMark(bool selected)
{
    _selected = selected;
    update();
}

void NullableRadioMark::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    _pressed = event->button() == Qt::LeftButton;
}

void NullableRadioMark::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // The flag is cleared even when the release is outside, and before report(), so nothing here
    // is touched after the caller's code runs.
    if (std::exchange(_pressed, false) && rect().contains(event->position().toPoint()))
        report();
}

void NullableRadioMark::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = _selected ? KitColors::purple : KitColors::secondaryText;
    // Taken from a QRectF because QRect::center() rounds to whole pixels: 18 x 18 would give 8,
    // not 9.
    const QPointF centre = QRectF(rect()).center();
    painter.setPen(QPen(colour, 2));
    painter.drawEllipse(centre, 8, 8);
    if (_selected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(centre, 4, 4);
    }
}
