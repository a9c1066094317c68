#pragma once

#include <QVariant>

#include <coroutine>
#include <memory>
#include <vector>

// The result of a route or an overlay layer, given once when it closes. Copies share one
// state, and any number of coroutines may co_await it, before or after it is given. An
// awaiting coroutine resumes on the next event-loop turn, never inside the call that
// closed the route, so the opener cannot pull the closing page out from under itself.
class PendingResult {
public:
    PendingResult();

    bool isDone() const;
    QVariant value() const;

    // The first completion wins; later ones are ignored.
    void complete(const QVariant &value = {});

    // Resumes at once every coroutine whose result was given but whose turn has not come yet.
    // For a teardown after which the event loop may not turn again (the window going at
    // exit): a wait that has ended must not stay suspended for good.
    static void resumeScheduled();

    class Awaiter {
    public:
        bool await_ready() const noexcept;
        void await_suspend(std::coroutine_handle<> waiting);
        QVariant await_resume() const;

    private:
        friend class PendingResult;
        struct State;
        explicit Awaiter(std::shared_ptr<State> state);
        std::shared_ptr<State> _state;
    };

    Awaiter operator co_await() const;

private:
    std::shared_ptr<Awaiter::State> _state;
};
