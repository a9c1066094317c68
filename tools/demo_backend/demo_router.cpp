/*
 * Finds the route for a request, checks the sign-in where the route asks for it, and runs the
 * handler inside a store transaction. Routes are filled in through add and then read by dispatch,
 * which hands the match to run. Errors thrown by handlers become replies in run.
 */
#include "demo_router.h"

#include "demo_auth.h"
#include "demo_store.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcRouter, "zelvane.demo.router")

const QString placeholder = QStringLiteral("{}");

} // namespace

void DemoRouter::add(QByteArray method, const QString &pattern, Access access, DemoHandler handler)
{
    // Empty parts are kept by the split: "/a/{}/" becomes "", "a", "{}", "". Request segments must
    // be cut the same way to match.
    _routes.append(Route{std::move(method), pattern.split(u'/'), access, std::move(handler)});
}

bool demoPatternMatches(const QStringList &pattern, const QStringList &segments, QStringList *args)
{
    if (pattern.size() != segments.size())
        return false;
    QStringList values;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        if (pattern.at(i) == placeholder) {
            if (segments.at(i).isEmpty())
                return false;
            values.append(segments.at(i));
        } else if (pattern.at(i) != segments.at(i)) {
            return false;
        }
    }
    // Written only on a full match, so a failed attempt leaves the caller's list untouched.
    if (args)
        *args = values;
    return true;
}

DemoReply DemoRouter::dispatch(const DemoRequest &request, DemoContext &context) const
{
    bool pathKnown = false;
    // Routes are tried in the order they were added, so a literal path must come before a "{}"
    // pattern that also fits it with the same method.
    for (const Route &route : _routes) {
        QStringList args;
        if (!demoPatternMatches(route.segments, request.segments, &args))
            continue;
        pathKnown = true;
        if (route.method == request.method)
            return run(route, request, std::move(args), context);
    }
    if (pathKnown)
        return DemoReply::error(405, QStringLiteral("Method \"%1\" not allowed.").arg(QString::fromLatin1(request.method)));
    return DemoReply::error(404, QStringLiteral("Not found."));
}

DemoReply DemoRouter::run(const Route &route, const DemoRequest &request, QStringList args, DemoContext &context) const
{
    DemoCall call{request, std::move(args), {}, context};
    try {
        if (route.access == Access::signedIn) {
            const QString token = request.bearerToken();
            if (token.isEmpty())
                return DemoReply::error(401, QStringLiteral("Authentication credentials were not provided."));
            const auto user = context.auth.userOfAccessToken(token);
            if (!user)
                return DemoReply::error(401, QStringLiteral("The access token is invalid or expired."));
            call.userId = *user;
        }
        // Exceptions pass out through the transaction before they are caught below.
        return context.store.transaction([&] { return route.handler(call); });
    } catch (const DemoError &error) {
        return error.reply();
    } catch (const std::exception &error) {
        // The detail goes to the log; the client gets a general text.
        qCWarning(lcRouter).noquote() << "Handler failed:" << QString::fromUtf8(error.what());
        return DemoReply::error(500, QStringLiteral("Internal server error."));
    }
}
