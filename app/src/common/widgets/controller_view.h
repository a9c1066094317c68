#pragma once

#include "common/widgets/deferred_rebuild.h"
#include "platform/state/effect.h"

#include <QWidget>

#include <memory>

// A page that shows one controller it does not own and builds its content from the
// controller's values: the controller, the page's rebuild on the next turn (dropped once the
// controller is gone, since a route may release its controllers before its page) and the
// effect that watches what the page reads. The page defines rebuild() and sets the effect
// once its fixed parts exist.
template<typename C>
class ControllerView : public QWidget {
public:
    ControllerView(C &controller, QWidget *parent)
        : QWidget(parent)
        , _controller(controller)
        , _rebuild(this, [this] { rebuild(); }, &controller)
    {
    }

protected:
    virtual void rebuild() = 0;

    C &_controller;
    DeferredRebuild _rebuild;
    std::unique_ptr<Effect> _effect;
};
