#pragma once

#include <QKeyEvent>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// Sends Enter, Numpad Enter and Escape of the window that holds the view to the topmost
// layer only: the widget `target` names (the topmost modal layer, else the current route).
// Inside that layer the key goes to the focused widget when it lies there, else to the
// layer itself, and bubbles up to the layer's edge and no further — so a page or dialog
// below never sees a key meant for the layer above it.
class KeyboardRouter : public QObject {
    Q_OBJECT
public:
    using TargetFinder = std::function<QWidget *()>;

    KeyboardRouter(QWidget *view, TargetFinder target);
    ~KeyboardRouter() override;

    static bool isRoutedKey(int key);

signals:
    // Every routed key press and release, after it went through the layer's focus chain:
    // for handlers that act on a key anywhere in their layer (Enter-to-submit scopes), which
    // check that they lie inside `layer`.
    void delivered(QWidget *layer, QKeyEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool belongsToWindow(QWidget *widget) const;
    void deliver(QWidget *target, QWidget *receiver, QKeyEvent *event);

    QPointer<QWidget> _view;
    TargetFinder _target;
    QPointer<QWidget> _delivering; // the layer a key is being delivered inside
    bool _isDelivering = false;
};
