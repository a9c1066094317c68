/*
 * Keeps one event filter on a widget and on the window around it, so that the callback runs on
 * window resizes and whenever the widget is shown or reparented.
 */
#include "common/widgets/page_frames/window_size_watcher.h"

#include <QEvent>
#include <QWidget>

WindowSizeWatcher::WindowSizeWatcher(QWidget *widget, std::function<void()> onChange)
    : QObject(widget)
    , _widget(widget)
    , _onChange(std::move(onChange))
{
    _widget->installEventFilter(this);
    _attach();
}

void WindowSizeWatcher::_attach()
{
    QWidget *window = _widget->window();
    if (window == _window)
        return;
    // The widget's own filter must stay installed even when it was its own window, since it
    // reports later shows and moves.
    if (_window && _window != _widget)
        _window->removeEventFilter(this);
    _window = window;
    if (_window != _widget)
        _window->installEventFilter(this);
}

bool WindowSizeWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _widget) {
        // A widget built before its page is put into the window learns its real window
        // only when it is shown there.
        if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange) {
            _attach();
            _onChange();
        } else if (event->type() == QEvent::Resize && _window == _widget) {
            _onChange();
        }
    } else if (watched == _window && event->type() == QEvent::Resize) {
        _onChange();
    }
    // Events are only observed; both objects still handle them normally.
    return false;
}
