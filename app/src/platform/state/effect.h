#pragma once

#include <QPointer>
#include <QProperty>

#include <functional>

// Runs a view's render function once now and again whenever a bindable property
// (QProperty, Q_OBJECT_BINDABLE_PROPERTY) that the last run read changes. What a run
// reads is tracked afresh each time, so a branch that stops reading a value also stops
// reacting to it.
//
// The render never runs once the view is gone. Hold the effect as the view's last
// member, so that it is destroyed first and no run can reach a half-destroyed view.
// The render must not throw: it runs inside Qt's binding evaluation.
class Effect {
public:
    Effect(QObject *view, std::function<void()> render);
    ~Effect();
    Effect(const Effect &) = delete;
    Effect &operator=(const Effect &) = delete;

    // Ends the tracking; the render does not run again.
    void stop();

    // How many times the render has run.
    quint64 runs() const { return _runCount; }

private:
    quint64 run();

    QPointer<QObject> _view;
    std::function<void()> _render;
    quint64 _runCount = 0;
    // Its binding is the render: Qt records what the binding reads and evaluates it again
    // as soon as one of those values changes.
    QProperty<quint64> _tracker;
};
