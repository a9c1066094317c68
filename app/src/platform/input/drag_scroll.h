#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class QMouseEvent;
class QScrollArea;
class QWidget;

// Lets a drag with the left button scroll the scroll area under it, with every pointer kind
// (mouse, trackpad, stylus, touch) but an inverted stylus, as the wheel does.
//
// A control that takes drags itself keeps them: a drag scrolls only when its moves come up
// to the viewport of a QScrollArea, that is when no widget under the pointer accepted them
// (text fields and selectable labels, sliders, splitters, buttons, grids and charts that
// pan or resize do). The drag starts after the platform's drag distance, and only when the
// scroll area can move that way, so a pull at the top of a list stays the list's own. Each
// axis goes to the innermost scroll area that can scroll along it. The widget that took the
// press is told it ended outside itself once scrolling begins, so the drag is no tap.
//
// One filter serves the whole application (MyApp installs it at start); events pass on
// unchanged.
class DragScroll : public QObject {
    Q_OBJECT
public:
    explicit DragScroll(QObject *parent = nullptr);
    ~DragScroll() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _press(QWidget *receiver, const QMouseEvent &event);
    void _move(QWidget *receiver, const QMouseEvent &event);
    bool _begin(QScrollArea &area, QPoint travelled);
    void _cancelPress();

    struct Gesture {
        bool active = false;
        bool scrolling = false;
        QPoint start;
        QPoint last;
        QPointer<QWidget> pressTaker; // the last widget the press reached: the one that took it
        QPointer<QScrollArea> vertical;
        QPointer<QScrollArea> horizontal;
    };
    Gesture _gesture;
};
