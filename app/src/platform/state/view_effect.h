#pragma once

#include "platform/state/effect.h"

#include <QObject>

#include <functional>

// An Effect owned by its view as a child object, for views that are built by a function
// rather than a class of their own: it goes with the view.
class ViewEffect : public QObject {
public:
    ViewEffect(QObject *view, std::function<void()> render)
        : QObject(view)
        , _effect(view, std::move(render))
    {
    }

private:
    Effect _effect;
};
