#pragma once

#include "platform/host/method_channel.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>

#include <functional>

class QWidget;

// What a platform service receives when the host registers it.
struct PluginRegistrar {
    QString key;
    BinaryMessenger *messenger = nullptr;
};

// The host registers each platform service once, under its class name, in a fixed order.
class PluginRegistry {
public:
    explicit PluginRegistry(BinaryMessenger &messenger);

    PluginRegistrar registrarFor(const QString &pluginKey);
    const QStringList &registeredKeys() const { return _keys; }

private:
    BinaryMessenger &_messenger;
    QStringList _keys;
};

// The library's side of the host: the view it draws into, the channel messenger and the
// plug-in registry. The host creates one per window and starts the library with run().
class Engine : public QObject {
    Q_OBJECT
public:
    explicit Engine(QObject *parent = nullptr);
    ~Engine() override;

    QWidget *view() const;
    BinaryMessenger &messenger() { return _messenger; }
    PluginRegistry &plugins() { return _plugins; }

    // Start-up keeps the first frame back until the first page is chosen.
    void holdFirstFrame();
    void releaseFirstFrame();
    bool isFirstFrameHeld() const { return _firstFrameHeld; }

    // The library's entry point, which the host hands to run().
    using EntryPoint = std::function<QCoro::Task<>(Engine &)>;

    // Runs the entry point (not awaited: it drives itself from the event loop).
    void run(const EntryPoint &entryPoint);

    // The engine of the running window, for code that starts without an opener.
    static Engine *instance();

signals:
    void firstFrameReleased();

private:
    BinaryMessenger _messenger;
    PluginRegistry _plugins;
    QWidget *_view;
    bool _firstFrameHeld = false;
};
