#pragma once

#include <QString>

#include <functional>
#include <memory>

// Lets the owner of a request stop it. Copies share one state: the caller keeps a copy,
// the request carries another, and cancel(reason) on any copy aborts every running
// request that carries the token. A request started with a token that is already
// cancelled fails at once. A cancelled token stays cancelled; make a new one for the
// next request.
class CancelToken {
public:
    CancelToken();

    void cancel(const QString &reason = {});
    bool isCancelled() const;
    QString reason() const;

    // Runs listener once when the token is cancelled, for as long as the returned
    // subscription lives. Nothing runs for a token that was already cancelled.
    class Subscription;
    [[nodiscard]] Subscription onCancel(std::function<void(const QString &reason)> listener) const;

private:
    struct State;
    std::shared_ptr<State> _state;
};

class CancelToken::Subscription {
public:
    Subscription() = default;
    Subscription(Subscription &&other) noexcept;
    Subscription &operator=(Subscription &&other) noexcept;
    Subscription(const Subscription &) = delete;
    Subscription &operator=(const Subscription &) = delete;
    ~Subscription();

private:
    friend class CancelToken;
    Subscription(std::weak_ptr<State> state, int id);
    void release();

    std::weak_ptr<State> _state;
    int _id = 0;
};
