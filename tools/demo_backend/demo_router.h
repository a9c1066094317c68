#pragma once

#include "demo_http.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class DemoAuth;
class DemoStore;

// Whether the path's segments fit a pattern's, where "{}" matches any one non-empty segment;
// the matched values go to `args` (when given), in order.
bool demoPatternMatches(const QStringList &pattern, const QStringList &segments, QStringList *args = nullptr);

// What the handlers share: the state, the sign-in rules, the seed of the made-up readings,
// the clock and the address the backend is reached at (for picture addresses).
struct DemoContext {
    DemoStore &store;
    DemoAuth &auth;
    quint32 seed = 1;
    std::function<QDateTime()> now;
    QString baseUrl;
    // Called for every one-time code issued: the program prints it, tests read it.
    std::function<void(const QString &email, const QString &purpose, const QString &code)> codeIssued;
};

// One call being answered.
struct DemoCall {
    const DemoRequest &request;
    QStringList args;  // the values of the pattern's "{}" segments, in order
    QString userId;    // the signed-in user (empty on open routes)
    DemoContext &context;

    const QString &arg(qsizetype index) const { return args.at(index); }
};

using DemoHandler = std::function<DemoReply(DemoCall &call)>;

// The table of calls. A pattern is a path whose "{}" segments match any one segment
// ("/farm/api/v1/growing-areas/{}/sections"); a closing slash is part of the path. Routes on
// signed-in access need "Authorization: Bearer <valid access token>" and answer 401 without.
// Unknown paths answer 404, a known path with another method 405, a bad body 400. Each call
// runs in one transaction: a call that fails changes nothing.
class DemoRouter {
public:
    enum class Access { open, signedIn };

    void add(QByteArray method, const QString &pattern, Access access, DemoHandler handler);
    DemoReply dispatch(const DemoRequest &request, DemoContext &context) const;

private:
    struct Route {
        QByteArray method;
        QStringList segments;
        Access access;
        DemoHandler handler;
    };

    DemoReply run(const Route &route, const DemoRequest &request, QStringList args, DemoContext &context) const;

    QList<Route> _routes;
};

// The route tables of the backend's services.
void addAuthRoutes(DemoRouter &router);
void addFarmRoutes(DemoRouter &router);
void addMonitoringRoutes(DemoRouter &router);
void addScadaRoutes(DemoRouter &router);
void addNotificationRoutes(DemoRouter &router);
