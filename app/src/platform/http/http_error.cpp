/*
 * Puts a failed request into words and tells callers whether it was cancelled and whether the peer
 * may have acted on it. The text is built once, during construction.
 */
#include "platform/http/http_error.h"

#include "platform/text/outside_text.h"

#include <QDebug>

// Members are initialised in declaration order, so _kind and _message are ready when toString()
// fills _what.
HttpError::HttpError(Kind kind, QString message, HttpRequest request, std::optional<HttpResponse> response)
    : _kind(kind)
    , _message(std::move(message))
    , _request(std::move(request))
    , _response(std::move(response))
    , _what(toString().toUtf8())
{
}

QString HttpError::toString() const
{
    // The message may carry what the peer sent (a reason phrase).
    return kindName(_kind) + QStringLiteral(": ") + OutsideText::forLog(_message);
}

bool HttpError::isCancellation(const std::exception &failure)
{
    // A failure of another type gives a null pointer here and so counts as no cancellation.
    const auto *error = dynamic_cast<const HttpError *>(&failure);
    return error && error->kind() == Kind::Cancelled;
}

bool HttpError::mayHaveBeenCarriedOut() const
{
    // A status outweighs the sent flag: 404 gives false and 503 gives true, even if requestSent()
    // is unset.
    if (_response)
        return !isRefusal(_response->statusCode);
    return _requestSent;
}

QString HttpError::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Cancelled:
        return QStringLiteral("cancelled");
    case Kind::BadResponse:
        return QStringLiteral("bad response");
    case Kind::Connection:
        return QStringLiteral("connection failure");
    case Kind::Timeout:
        return QStringLiteral("time-out");
    case Kind::Other:
        return QStringLiteral("request failure");
    }
    return {};
}

QDebug operator<<(QDebug debug, const HttpError &error)
{
    QDebugStateSaver saver(debug);
    debug.noquote() << error.toString();
    return debug;
}
