#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// Calls back whenever the window that holds a widget changes its size, and when the widget
// is shown or moved into another window. Layouts chosen by window size (not by the widget's
// own size) need this: a fixed-size card does not get a resize event of its own when the
// window around it grows.
class WindowSizeWatcher : public QObject {
    Q_OBJECT
public:
    WindowSizeWatcher(QWidget *widget, std::function<void()> onChange);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _attach();

    QWidget *_widget;
    QPointer<QWidget> _window;
    std::function<void()> _onChange;
};
