#include "platform/host/method_channel.h"

#include <QCoroSignal>
#include <QPointer>

namespace {

// Carries one reply from the handler's callback back to the awaiting caller.
class PendingReply : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void replied();
};

} // namespace

void BinaryMessenger::setHandler(const QString &channel, MethodCallHandler handler)
{
    if (handler)
        _handlers.insert(channel, std::move(handler));
    else
        _handlers.remove(channel);
}

bool BinaryMessenger::hasHandler(const QString &channel) const
{
    return _handlers.contains(channel);
}

QCoro::Task<MethodResult> BinaryMessenger::invoke(QString channel, MethodCall call)
{
    const auto handler = _handlers.value(channel);
    if (!handler)
        co_return MethodResult::notImplemented();

    // The reply may come at once, later, or after the caller is gone: the state it
    // writes is shared, and the wake-up goes through a guarded pointer.
    struct State {
        std::optional<MethodResult> result;
    };
    auto state = std::make_shared<State>();
    PendingReply pending;
    QPointer<PendingReply> waiter(&pending);
    handler(call, [state, waiter](MethodResult result) {
        if (state->result)
            return; // a second reply is a handler fault; the first one stands
        state->result = std::move(result);
        if (waiter)
            emit waiter->replied();
    });
    if (!state->result)
        co_await qCoro(&pending, &PendingReply::replied);
    co_return *state->result;
}

MethodChannel::MethodChannel(BinaryMessenger &messenger, QString name)
    : _messenger(messenger)
    , _name(std::move(name))
{
}

void MethodChannel::setMethodCallHandler(MethodCallHandler handler)
{
    _messenger.setHandler(_name, std::move(handler));
}

QCoro::Task<MethodResult> MethodChannel::invokeMethod(QString method, QVariant arguments)
{
    MethodCall call{std::move(method), std::move(arguments)};
    auto reply = co_await _messenger.invoke(_name, std::move(call));
    co_return reply;
}

#include "method_channel.moc"
