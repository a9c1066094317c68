/*
 * Keeps a list of fault orders in memory and matches incoming requests against it. Control
 * requests go through control(), which checks the secret before it places, lists or cancels
 * orders. Other requests go to take(), which uses up one hit of an order and hands back the
 * action; carrying it out is the caller's part. The order list and the id counter are plain
 * members without a lock, so calls on one object must not overlap.
 */
#include "demo_faults.h"

#include "demo_router.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonObject>

#include <utility>

namespace {

// Upper case, because place() raises the given method to upper case before it looks here.
const QStringList methods{"GET", "POST", "PUT", "PATCH", "DELETE"};

// The secret is compared in full whatever the first difference, so its length of time tells
// nothing about it.
bool sameSecret(const QByteArray &given, const QByteArray &expected)
{
    // Both digests are 32 bytes long, whatever the lengths of the inputs, so the loop below can
    // index both with one counter.
    const QByteArray a = QCryptographicHash::hash(given, QCryptographicHash::Sha256);
    const QByteArray b = QCryptographicHash::hash(expected, QCryptographicHash::Sha256);
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return difference == 0;
}

QString kindName(DemoFaults::Kind kind)
{
    // With no default branch, a compiler can warn here when a new kind is added.
    switch (kind) {
    case DemoFaults::Kind::status:
        return QStringLiteral("status");
    case DemoFaults::Kind::drop:
        return QStringLiteral("drop");
    case DemoFaults::Kind::delay:
        return QStringLiteral("delay");
    }
    return {};
}

} // namespace

// The log is called without a check, so it must hold a callable: an empty std::function would
// throw at the first line logged.
DemoFaults::DemoFaults(QByteArray secret, Log log)
    : _secret(std::move(secret))
    , _log(std::move(log))
{
}

bool DemoFaults::isControlRequest(const DemoRequest &request)
{
    return request.path == controlPath;
}

bool DemoFaults::authorised(const DemoRequest &request) const
{
    const QByteArray given = request.header(secretHeader);
    // An object made with an empty secret refuses every control request. Without the two checks,
    // an empty secret would equal a missing header.
    return !_secret.isEmpty() && !given.isEmpty() && sameSecret(given, _secret);
}

DemoReply DemoFaults::control(const DemoRequest &request)
{
    if (!authorised(request)) {
        _log(QStringLiteral("fault control: %1 refused (no or wrong secret)").arg(QString::fromLatin1(request.method)));
        return DemoReply::error(403, QStringLiteral("Fault orders need the secret of this run."));
    }
    if (request.method == "POST")
        return place(request);
    if (request.method == "GET")
        return list();
    if (request.method == "DELETE") {
        // The count is logged before the list is cleared. The id counter is not reset, so later
        // orders get new ids.
        _log(QStringLiteral("fault control: %1 order(s) cancelled").arg(_orders.size()));
        _orders.clear();
        return DemoReply::empty(204);
    }
    return DemoReply::error(405, QStringLiteral("Method \"%1\" not allowed.").arg(QString::fromLatin1(request.method)));
}

DemoReply DemoFaults::place(const DemoRequest &request)
{
    // The order is built aside and appended after the last check, so a refused one changes neither
    // the list nor the id counter.
    Order order;
    try {
        const QJsonObject body = request.jsonObject();
        order.method = body_fields::requiredText(body, QStringLiteral("method")).toUpper().toLatin1();
        if (!methods.contains(QString::fromLatin1(order.method)))
            throw DemoError::invalidField(QStringLiteral("method"), QStringLiteral("One of GET, POST, PUT, PATCH, DELETE."));
        order.pattern = body_fields::requiredText(body, QStringLiteral("path"));
        if (!order.pattern.startsWith(u'/') || order.pattern == controlPath)
            throw DemoError::invalidField(QStringLiteral("path"), QStringLiteral("A path of the backend, from \"/\"."));
        order.segments = order.pattern.split(u'/');
        // An absent count means one request. An explicit null counts as present and is refused by
        // requiredInt().
        order.left = body.contains(QStringLiteral("count")) ? body_fields::requiredInt(body, QStringLiteral("count")) : 1;
        if (order.left < 1 || order.left > 1000)
            throw DemoError::invalidField(QStringLiteral("count"), QStringLiteral("From 1 to 1000."));
        const QString fault = body_fields::requiredText(body, QStringLiteral("fault"));
        if (fault == u"status") {
            order.action.kind = Kind::status;
            order.action.status = body_fields::requiredInt(body, QStringLiteral("status"));
            if (order.action.status < 400 || order.action.status > 599)
                throw DemoError::invalidField(QStringLiteral("status"), QStringLiteral("A status from 400 to 599."));
        } else if (fault == u"drop") {
            order.action.kind = Kind::drop;
        } else if (fault == u"delay") {
            order.action.kind = Kind::delay;
            const int delay = body_fields::requiredInt(body, QStringLiteral("delay_ms"));
            // Both ends are allowed: 600000 passes, 600001 is refused. The message repeats the
            // limit as text, so it has to change together with longestDelay.
            if (delay < 1 || std::chrono::milliseconds(delay) > longestDelay)
                throw DemoError::invalidField(QStringLiteral("delay_ms"), QStringLiteral("From 1 to 600000."));
            order.action.delay = std::chrono::milliseconds(delay);
        } else {
            throw DemoError::invalidField(QStringLiteral("fault"), QStringLiteral("One of status, drop, delay."));
        }
    } catch (const DemoError &error) {
        _log(QStringLiteral("fault control: order refused (%1)").arg(QString::fromUtf8(error.reply().body)));
        return error.reply();
    }
    // The first order gets id 1. The id is copied into the action too, because take() returns the
    // action alone.
    order.id = ++_lastId;
    order.action.order = order.id;
    _orders.append(order);
    _log(QStringLiteral("fault order #%1: %2").arg(order.id).arg(describe(order)));
    return DemoReply::json(201, QJsonObject{{QStringLiteral("id"), order.id}});
}

DemoReply DemoFaults::list() const
{
    // Used-up orders stay listed with left at 0, so their hits can still be read until a DELETE.
    QJsonArray orders;
    for (const Order &order : _orders)
        orders.append(QJsonObject{{QStringLiteral("id"), order.id},
                                  {QStringLiteral("method"), QString::fromLatin1(order.method)},
                                  {QStringLiteral("path"), order.pattern},
                                  {QStringLiteral("fault"), kindName(order.action.kind)},
                                  {QStringLiteral("left"), order.left},
                                  {QStringLiteral("hits"), order.hits}});
    return DemoReply::json(200, QJsonObject{{QStringLiteral("orders"), orders}});
}

bool DemoFaults::matches(const Order &order, const DemoRequest &request)
{
    // Methods are compared byte for byte, so a request's method has to be in upper case to match.
    return order.left > 0 && order.method == request.method && demoPatternMatches(order.segments, request.segments);
}

std::optional<DemoFaults::Action> DemoFaults::take(const DemoRequest &request)
{
    // The oldest matching order with hits left wins, and a request uses up one order only. With a
    // status order of count 2 placed before a drop order of count 1 on the same path, requests one
    // and two get the status, the third is dropped and the fourth passes.
    for (Order &order : _orders) {
        if (!matches(order, request))
            continue;
        --order.left;
        ++order.hits;
        _log(QStringLiteral("fault order #%1 hit %2 %3 (%4 left)")
                 .arg(order.id)
                 .arg(QString::fromLatin1(request.method), request.logForm())
                 .arg(order.left));
        return order.action;
    }
    return std::nullopt;
}

QString DemoFaults::describe(const Order &order)
{
    // place() calls this before any hit, so left is still the full count: "answer 503 for the next
    // 2 GET /items".
    QString what;
    switch (order.action.kind) {
    case Kind::status:
        what = QStringLiteral("answer %1").arg(order.action.status);
        break;
    case Kind::drop:
        what = QStringLiteral("drop the connection");
        break;
    case Kind::delay:
        what = QStringLiteral("answer after %1 ms").arg(order.action.delay.count());
        break;
    }
    return QStringLiteral("%1 for the next %2 %3 %4").arg(what).arg(order.left).arg(QString::fromLatin1(order.method), order.pattern);
}
