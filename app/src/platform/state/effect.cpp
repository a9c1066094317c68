#include "platform/state/effect.h"

Effect::Effect(QObject *view, std::function<void()> render)
    : _view(view)
    , _render(std::move(render))
{
    _tracker.setBinding([this] { return run(); });
}

Effect::~Effect()
{
    stop();
}

void Effect::stop()
{
    _tracker.takeBinding();
    _render = nullptr;
}

quint64 Effect::run()
{
    // A run that reads nothing leaves the binding without sources, so after the view is
    // gone the effect falls silent for good.
    if (!_view || !_render)
        return _runCount;
    // A copy runs, so a render that stops its own effect does not destroy what is running.
    const auto render = _render;
    render();
    return ++_runCount;
}
