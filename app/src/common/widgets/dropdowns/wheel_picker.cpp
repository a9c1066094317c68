/*
 * Keeps a scroll offset in pixels and derives the chosen row from it. Dragging and the snap
 * animation both feed _setOffset, which limits the offset, picks the nearest row and repaints.
 * After construction only _settle changes the selection, and it calls the callback when the row
 * differs. The mouse wheel and the arrow keys go through setSelectedIndex, which jumps without
 * animation.
 */
#include "common/widgets/dropdowns/wheel_picker.h"

#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

WheelPicker::WheelPicker(QStringList items, int selectedIndex, std::function<void(int)> onSelectedItemChanged,
                         QWidget *parent)
    : QWidget(parent)
    , _items(std::move(items))
    , _selected(std::clamp(selectedIndex, 0, std::max(0, int(_items.size()) - 1)))
    , _onSelectedItemChanged(std::move(onSelectedItemChanged))
    , _offset(_selected * itemExtent)
    , _snap(new QVariantAnimation(this))
{
    setFocusPolicy(Qt::StrongFocus);
    _snap->setDuration(150);
    _snap->setEasingCurve(QEasingCurve::OutCubic);
    connect(_snap, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) { _setOffset(value.toReal()); });
}

void WheelPicker::setSelectedIndex(int index)
{
    if (_items.isEmpty())
        return;
    _snap->stop();
    // Settling first reports the target once; _setOffset then finds the same row nearest and stays
    // silent, so the rows jumped over are not reported.
    _settle(std::clamp(index, 0, int(_items.size()) - 1));
    _setOffset(_selected * itemExtent);
}

void WheelPicker::setRowAlignment(Qt::Alignment horizontal)
{
    _rowAlignment = horizontal & Qt::AlignHorizontal_Mask;
    update();
}

QSize WheelPicker::sizeHint() const
{
    return QSize(200, 7 * itemExtent);
}

void WheelPicker::_setOffset(qreal offset)
{
    const qreal last = std::max(0, int(_items.size()) - 1) * itemExtent;
    _offset = std::clamp(offset, 0.0, last);
    _settle(_nearestIndex());
    update();
}

void WheelPicker::_settle(int index)
{
    if (index == _selected)
        return;
    _selected = index;
    if (_onSelectedItemChanged)
        _onSelectedItemChanged(index);
}

int WheelPicker::_nearestIndex() const
{
    if (_items.isEmpty())
        return 0;
    // A half rounds up: offset 47 gives 1.47 and row 1, offset 48 gives 1.5 and row 2.
    return std::clamp(int(std::lround(_offset / itemExtent)), 0, int(_items.size()) - 1);
}

void WheelPicker::setRowScales(QList<qreal> scales)
{
    _rowScales = std::move(scales);
    update();
}

void WheelPicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal middle = height() / 2.0;
    QPainterPath band;
    band.addRoundedRect(QRectF(8, middle - itemExtent / 2.0, width() - 16, itemExtent), 8, 8);
    painter.fillPath(band, KitColors::inactive);
    const qreal half = std::max<qreal>(middle, 1);
    for (int i = 0; i < _items.size(); ++i) {
        // With height 224 and offset 64, row 2 is centred at 112 and row 0 at 48. Row 0 is then 64
        // / 112 = 0.57 of the way to the rim and is drawn at alpha 0.6.
        const qreal centre = middle + i * itemExtent - _offset;
        if (centre < -itemExtent || centre > height() + itemExtent)
            continue;
        // Rows fade towards the wheel's rims.
        const qreal distance = std::min(1.0, std::abs(centre - middle) / half);
        QColor color = KitColors::black;
        color.setAlphaF(float(1.0 - 0.7 * distance));
        const TextStyle style = KitText::style(color, (i == _selected ? 16 : 15) * rowScale(i), i == _selected ? 400 : 300);
        KitText::drawLine(painter, QRectF(16, centre - itemExtent / 2.0, width() - 32, itemExtent), style, _items[i],
                          _rowAlignment | Qt::AlignVCenter);
    }
}

void WheelPicker::wheelEvent(QWheelEvent *event)
{
    event->accept();
    // Only the sign of the delta counts, so one event moves one row however large it is.
    const int steps = event->angleDelta().y() > 0 ? -1 : event->angleDelta().y() < 0 ? 1 : 0;
    if (steps != 0)
        setSelectedIndex(_selected + steps);
}

void WheelPicker::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // A snap still running would keep moving the offset against the drag.
    _snap->stop();
    _dragging = true;
    _dragStartY = event->position().y();
    _dragStartOffset = _offset;
}

void WheelPicker::mouseMoveEvent(QMouseEvent *event)
{
    if (!_dragging)
        return;
    // Measured from the press and not from the last move, so clamping at an end builds up no
    // error. Pulling down lowers the offset.
    _setOffset(_dragStartOffset - (event->position().y() - _dragStartY));
}

void WheelPicker::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (!_dragging)
        return;
    _dragging = false;
    // A click at y 150 in a wheel 224 high with offset 64 gives 2 + 38 / 32 = 3.19, so row 3;
    // after a drag the nearest row is taken.
    int target = _nearestIndex();
    // A click without a drag picks the row under the pointer.
    if (std::abs(event->position().y() - _dragStartY) < 3 && !_items.isEmpty())
        target = std::clamp(int(std::lround(_offset / itemExtent + (event->position().y() - height() / 2.0) / itemExtent)),
                            0, int(_items.size()) - 1);
    _snap->setStartValue(_offset);
    // The cast gives both ends of the animation the same type, which it needs to interpolate. Rows
    // passed on the way are reported through _setOffset.
    _snap->setEndValue(qreal(target * itemExtent));
    _snap->start();
}

void WheelPicker::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        event->accept();
        setSelectedIndex(_selected + (event->key() == Qt::Key_Up ? -1 : 1));
        return;
    }
    QWidget::keyPressEvent(event);
}
