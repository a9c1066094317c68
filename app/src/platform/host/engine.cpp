/*
 * Joins the view, the channel messenger and the plug-in registry, and keeps the newest engine
 * reachable through instance(), which gives null once that engine is destroyed. Painting of the
 * view can be held back and let go later. Registrars point at the engine's own messenger, so they
 * must not outlive it.
 */
#include "platform/host/engine.h"

#include "platform/async/launch.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

namespace {
QPointer<Engine> g_engine;
}

PluginRegistry::PluginRegistry(BinaryMessenger &messenger)
    : _messenger(messenger)
{
}

PluginRegistrar PluginRegistry::registrarFor(const QString &pluginKey)
{
    // A repeated key is listed once, yet its caller still gets a registrar.
    if (!_keys.contains(pluginKey))
        _keys.append(pluginKey);
    return {pluginKey, &_messenger};
}

Engine::Engine(QObject *parent)
    : QObject(parent)
    , _plugins(_messenger)
    , _view(new QWidget)
{
    _view->setObjectName(QStringLiteral("engineView"));
    auto *layout = new QVBoxLayout(_view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    g_engine = this;
}

Engine::~Engine()
{
    // The view is owned by whoever took it into a window; delete it only if nobody did.
    if (_view && !_view->parent())
        delete _view;
}

QWidget *Engine::view() const
{
    return _view;
}

void Engine::holdFirstFrame()
{
    _firstFrameHeld = true;
    _view->setUpdatesEnabled(false);
}

void Engine::releaseFirstFrame()
{
    if (!_firstFrameHeld)
        return;
    // Cleared before the signal, so a slot that calls in again stops at the check above.
    _firstFrameHeld = false;
    _view->setUpdatesEnabled(true);
    _view->update();
    emit firstFrameReleased();
}

void Engine::run(const EntryPoint &entryPoint)
{
    launch(entryPoint(*this), QStringLiteral("the library's entry point"));
}

Engine *Engine::instance()
{
    return g_engine.data();
}
