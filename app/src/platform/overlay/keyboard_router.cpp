/*
 * Filters the application's key events and redirects Enter, Numpad Enter and Escape to one layer.
 * The filter asks the target finder for that layer, sends it a copy of the key and consumes the
 * original. The copy passes through the same filter, where the delivery state confines its
 * bubbling.
 */
#include "platform/overlay/keyboard_router.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <memory>

KeyboardRouter::KeyboardRouter(QWidget *view, TargetFinder target)
    : _view(view)
    , _target(std::move(target))
{
    qApp->installEventFilter(this);
}

KeyboardRouter::~KeyboardRouter()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool KeyboardRouter::isRoutedKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

bool KeyboardRouter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    if (!watched->isWidgetType() || !isRoutedKey(static_cast<QKeyEvent *>(event)->key()))
        return false;
    auto *receiver = static_cast<QWidget *>(watched);

    if (_isDelivering) {
        // While a key is delivered inside a layer it may bubble up to the layer's edge;
        // beyond that (or when the layer went away meanwhile) it is swallowed.
        const bool inside = _delivering && (receiver == _delivering || _delivering->isAncestorOf(receiver));
        // Qt offers an unaccepted key to the parent widget next, so returning true alone would not
        // stop the climb.
        if (!inside)
            event->accept();
        return !inside;
    }
    if (!belongsToWindow(receiver))
        return false;
    QWidget *target = _target ? _target() : nullptr;
    if (!target)
        return false;
    deliver(target, receiver, static_cast<QKeyEvent *>(event));
    return true;
}

bool KeyboardRouter::belongsToWindow(QWidget *widget) const
{
    return _view && widget->window() == _view->window();
}

void KeyboardRouter::deliver(QWidget *target, QWidget *receiver, QKeyEvent *event)
{
    QWidget *start = target;
    // With the focus on a page under a dialog, the key starts at the dialog's own focus child,
    // else at the dialog.
    if (receiver == target || target->isAncestorOf(receiver)) {
        start = receiver;
    } else if (QWidget *focus = target->focusWidget(); focus && target->isAncestorOf(focus)) {
        start = focus;
    }
    std::unique_ptr<QEvent> copy(event->clone());
    const QPointer<QWidget> layer = target;
    const QPointer<QWidget> previous = _delivering;
    const bool wasDelivering = _isDelivering;
    _delivering = target;
    // Kept apart from the QPointer, which turns null if a handler deletes the layer during the
    // send.
    _isDelivering = true;
    QCoreApplication::sendEvent(start, copy.get());
    _delivering = previous;
    _isDelivering = wasDelivering;
    event->setAccepted(copy->isAccepted());
    // A layer deleted by its own key handler gets no signal.
    if (layer)
        emit delivered(layer, static_cast<QKeyEvent *>(copy.get()));
}
