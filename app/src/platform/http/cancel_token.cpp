/*
 * Keeps the cancelled flag, the reason and the listeners in one state that a token's copies own
 * together. A subscription holds only a weak pointer and an id, so it may outlive the tokens.
 * cancel() runs the listeners in the order they subscribed, each at most once.
 */
#include "platform/http/cancel_token.h"

#include <map>
#include <utility>
#include <vector>

struct CancelToken::State {
    bool cancelled = false;
    QString reason;
    // Ids start at 1, so the 0 of an empty subscription matches no listener.
    int nextId = 1;
    std::map<int, std::function<void(const QString &)>> listeners;
};

CancelToken::CancelToken()
    : _state(std::make_shared<State>())
{
}

void CancelToken::cancel(const QString &reason)
{
    if (_state->cancelled)
        return;
    _state->cancelled = true;
    _state->reason = reason;

    // A listener may end other subscriptions (an aborted request finishes at once), so
    // each one is looked up again before it runs.
    std::vector<int> ids;
    for (const auto &entry : _state->listeners)
        ids.push_back(entry.first);
    // A listener may destroy the last token; this copy keeps the map valid until the loop ends.
    const auto keepAlive = _state;
    for (int id : ids) {
        auto found = keepAlive->listeners.find(id);
        if (found == keepAlive->listeners.end())
            continue;
        // Taken out before the call, so a listener that ends its own subscription does not destroy
        // the function while it runs.
        auto listener = std::move(found->second);
        keepAlive->listeners.erase(found);
        listener(reason);
    }
}

bool CancelToken::isCancelled() const
{
    return _state->cancelled;
}

QString CancelToken::reason() const
{
    return _state->reason;
}

CancelToken::Subscription CancelToken::onCancel(std::function<void(const QString &)> listener) const
{
    if (_state->cancelled)
        return {};
    const int id = _state->nextId++;
    _state->listeners.emplace(id, std::move(listener));
    return Subscription(_state, id);
}

CancelToken::Subscription::Subscription(std::weak_ptr<State> state, int id)
    : _state(std::move(state))
    , _id(id)
{
}

CancelToken::Subscription::Subscription(Subscription &&other) noexcept
    : _state(std::move(other._state))
    , _id(std::exchange(other._id, 0))
{
}

CancelToken::Subscription &CancelToken::Subscription::operator=(Subscription &&other) noexcept
{
    if (this != &other) {
        // The old listener is removed first, or it would stay registered with no subscription to
        // end it.
        release();
        _state = std::move(other._state);
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

CancelToken::Subscription::~Subscription()
{
    release();
}

void CancelToken::Subscription::release()
{
    if (auto state = _state.lock())
        state->listeners.erase(_id);
    _state.reset();
    _id = 0;
}
