#pragma once

#include <QObject>

class ControllerRegistry;

// Base of every screen and app-wide controller. The registry drives the lifecycle:
// onInit right after creation (before the registration or lookup returns), onReady one
// event-loop turn later (after the page that needed it has been built and drawn), and
// onClose when the registry deletes it — timers, cancel tokens and subscriptions end there.
class Controller : public QObject {
    Q_OBJECT
public:
    explicit Controller(QObject *parent = nullptr);
    ~Controller() override;

    // True once onClose has run; the object itself is deleted on the next event-loop turn.
    bool isClosed() const { return _closed; }

protected:
    virtual void onInit() {}
    virtual void onReady() {}
    virtual void onClose() {}

private:
    friend class ControllerRegistry;
    void start();
    void close();

    bool _started = false;
    bool _closed = false;
};
