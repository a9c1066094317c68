#pragma once

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// In-process method channels between the host program and the library: a named channel,
// a method name with one argument value, and exactly one asynchronous reply per call.

struct MethodCall {
    QString method;
    QVariant arguments;
};

struct MethodResult {
    enum class Kind { Success, Error, NotImplemented };

    Kind kind = Kind::NotImplemented;
    QVariant value;
    QString errorCode;
    QString errorMessage;

    static MethodResult success(QVariant value) { return {Kind::Success, std::move(value), {}, {}}; }
    static MethodResult error(QString code, QString message = {})
    {
        return {Kind::Error, {}, std::move(code), std::move(message)};
    }
    static MethodResult notImplemented() { return {}; }
    bool isSuccess() const { return kind == Kind::Success; }
};

// Called once with the reply; a handler may keep it and call it later.
using MethodReply = std::function<void(MethodResult)>;
using MethodCallHandler = std::function<void(const MethodCall &, MethodReply)>;

// Routes calls by channel name. Calls to a channel without a handler get the
// not-implemented reply, as a peer that does not know the channel would give.
class BinaryMessenger : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void setHandler(const QString &channel, MethodCallHandler handler);
    bool hasHandler(const QString &channel) const;
    QCoro::Task<MethodResult> invoke(QString channel, MethodCall call);

private:
    QHash<QString, MethodCallHandler> _handlers;
};

class MethodChannel {
public:
    MethodChannel(BinaryMessenger &messenger, QString name);

    const QString &name() const { return _name; }
    void setMethodCallHandler(MethodCallHandler handler);
    QCoro::Task<MethodResult> invokeMethod(QString method, QVariant arguments = {});

private:
    BinaryMessenger &_messenger;
    QString _name;
};
