#pragma once

#include "common/data/provider_reply.h"
#include "platform/async/retry.h"
#include "platform/http/cancel_token.h"
#include "platform/http/http_request.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

class HttpClient;
class HttpError;

// One request of the measurement and forecast reads, which classify their failures for
// the repositories instead of turning them all into 500. Every status up to 502 is a
// reply except 401, which goes to the token refresh first; the reply carries "error" as transportError and
// the class of the failure ("network", "server", "unauthorized") as errorType.
struct ClassifiedCall {
    enum class Repeat {
        // Only transient failures of the HTTP client are repeated (502 to 504, time-outs,
        // connection errors); a 500 to 502 reply is {500, "server"} at once; any other
        // failed request is answered with its status, body and class; a cancellation is
        // {499, cancelled}.
        transientOnly,
        // Every failure is repeated, a 500 to 502 reply included.
        everyFailure,
    };

    QByteArray method = "GET";
    QString url{};
    QList<std::pair<QString, QString>> query{};
    HttpBody body{};
    std::optional<CancelToken> cancelToken{};
    Repeat repeat = Repeat::transientOnly;
    // The operation's name for its log lines; "Retrying <retryName> due to: ".
    QString name{};
    QString retryName{};
    // The lines written for each response (called only while the category's debug lines are
    // written: the body's text is made for them).
    void (*logResponse)(const QString &name, int status, const QString &body) = nullptr;
    // For a large list reply: a 200 whose body is a list comes as JsonTape read it
    // (ProviderReply::tape) instead of decoded; any other body, one the tape refuses
    // included, comes decoded as in any call.
    bool bodyFromBytes = false;

    // Whether a failed request may pass if tried again: a reply of 502 to 504, or no reply
    // and a time-out, a connection error or a failure of no known kind; never a refused
    // certificate or a cancellation.
    static bool _shouldRetryTransportError(const HttpError &error);
    // "unauthorized" for a reply of 401 or 403, else "network" when transient, else "server".
    static QString _failureTypeForTransportError(const HttpError &error);

    static QCoro::Task<ProviderReply> run(HttpClient *client, RetryOptions options, ClassifiedCall call);
};
