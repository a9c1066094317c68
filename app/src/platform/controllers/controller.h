#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <chrono>

class ControllerRegistry;
class Controller;

// Answers whether a controller may still be touched: it is not deleted and not closed.
// Take it before the first co_await of a coroutine and test it after every one: closing
// cancels requests at once, so a coroutine can resume inside onClose while the object
// still exists, and a live pointer alone would let it write state after the close.
class AliveGuard {
public:
    explicit AliveGuard(const Controller *controller);
    bool operator()() const;

private:
    QPointer<const Controller> _controller;
};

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

    // const auto alive = aliveGuard(); co_await …; if (!alive()) co_return;
    AliveGuard aliveGuard() const { return AliveGuard(this); }

    // Completes after the duration, or as soon as the controller closes or is deleted; true
    // when the whole duration passed with the controller open. A step that waits (an overlay
    // delay, a settle pause) sleeps through this, so it ends with its controller instead of
    // staying suspended after it:
    // `if (const bool slept = co_await sleepWhileOpen(delay); !slept) co_return;` (the answer is
    // taken in the init-statement: g++ 12 miscompiles a co_await inside a condition)
    QCoro::Task<bool> sleepWhileOpen(std::chrono::milliseconds duration);

signals:
    // Emitted once, right after onClose (or from the destructor of a controller deleted
    // without being closed).
    void closed();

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
