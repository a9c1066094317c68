#pragma once

#include "demo_http.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

// Faults on demand, for the tests that run the whole application against the demo backend:
// "fail the next N requests of this method and path", as an order sent to the control address
// `controlPath`. The control address answers only when the backend was started with it
// enabled, and only to a request that carries the run's secret in `secretHeader`, so no other
// local process can make the backend fail. Every order and every request it hits is logged.
//
// An order's path is a pattern as the routes have it: "{}" stands for any one segment.
// A request that carries an access token the backend does not accept is left to its 401
// (the token's refresh comes first, as in front of the real backend).
class DemoFaults {
public:
    static inline const QString controlPath = QStringLiteral("/demo-control/faults");
    static constexpr const char *secretHeader = "X-Fault-Control-Secret";
    // A delay is bounded, so a forgotten order cannot hold a connection for ever.
    static constexpr std::chrono::milliseconds longestDelay{600000};

    enum class Kind {
        status, // answer with the order's status and the backend's error form; nothing is handled
        drop,   // close the connection once the request was read; nothing is handled
        delay,  // handle the request, answer after the order's delay
    };

    struct Action {
        int order = 0;
        Kind kind = Kind::status;
        int status = 0;
        std::chrono::milliseconds delay{0};
    };

    using Log = std::function<void(const QString &line)>;

    DemoFaults(QByteArray secret, Log log);

    static bool isControlRequest(const DemoRequest &request);
    // The control address: POST places an order, GET lists them with their hits, DELETE
    // cancels every order.
    DemoReply control(const DemoRequest &request);
    // The fault the request meets, if an order matches it; counts the hit and logs it.
    std::optional<Action> take(const DemoRequest &request);

private:
    struct Order {
        int id = 0;
        QByteArray method;
        QString pattern;
        QStringList segments;
        Action action;
        int left = 0;
        int hits = 0;
    };

    DemoReply place(const DemoRequest &request);
    DemoReply list() const;
    bool authorised(const DemoRequest &request) const;
    static bool matches(const Order &order, const DemoRequest &request);
    static QString describe(const Order &order);

    QByteArray _secret;
    Log _log;
    QList<Order> _orders;
    int _lastId = 0;
};
