/*
 * Turns a left press and a release inside the widget into one call of the action.
 */
#include "common/widgets/containers/tap_area.h"

#include <QMouseEvent>

TapArea::TapArea(std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , _onTap(std::move(onTap))
{
    if (_onTap)
        setCursor(Qt::PointingHandCursor);
}

void TapArea::mousePressEvent(QMouseEvent *event)
{
    if (!_onTap || event->button() != Qt::LeftButton) {
        // The base class ignores the event, which sends it on to the parent.
        QWidget::mousePressEvent(event);
        return;
    }
    _pressed = true;
    event->accept();
}

void TapArea::mouseReleaseEvent(QMouseEvent *event)
{
    if (!_onTap) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const bool tapped = _pressed && rect().contains(event->position().toPoint());
    // Cleared before the action runs, since the action may delete this widget.
    _pressed = false;
    event->accept();
    if (tapped)
        _onTap();
}
