#pragma once

#include "platform/http/cancel_token.h"
#include "platform/http/form_data.h"
#include "platform/http/http_headers.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <utility>
#include <variant>

// The body of a request: nothing, a JSON value (sent as "application/json" unless the
// request names another content type), raw bytes, or a multipart form.
using HttpBody = std::variant<std::monostate, QJsonValue, QByteArray, FormData>;

// One request with its options. It is a plain value: interceptors receive it, may change
// it and hand it on, and an error or response carries the request as it was sent, so a
// request can be replayed as it stands.
//
// Build it in a named local before sending: `co_await client.send(HttpRequest{...})`
// would put a temporary into a co_await expression.
struct HttpRequest {
    QByteArray method = "GET";
    // A full address ("https://host/path"), or a path joined to the client's base URL.
    QString url{};
    // Query parameters in order; a key may repeat. Keys and values are percent-encoded
    // when sent, "+" included.
    QList<std::pair<QString, QString>> query{};
    HttpHeaders headers{};
    HttpBody body{};
    // Sets the Content-Type header. A form body always goes as "multipart/form-data"
    // with its boundary.
    QByteArray contentType{};
    // Which statuses are responses; any other status fails the request as a bad response
    // that carries the response. Empty: 200 to 299.
    std::function<bool(int status)> acceptStatus{};
    // Leaves the body of an accepted response undecoded: its `data` stays null and `rawBody`
    // holds the body, for a caller that reads the bytes itself (HttpResponse::decodedData
    // decodes them on demand). A refused status is decoded as always: the error
    // interceptors and the error mapping read its `data`.
    bool keepAcceptedBodyRaw = false;
    // Values for the interceptors; the client itself reads none of them.
    QVariantMap extra{};
    std::optional<CancelToken> cancelToken{};

    bool accepts(int status) const { return acceptStatus ? acceptStatus(status) : status >= 200 && status <= 299; }

    // Whether a request of the method may go out again after the peer may have carried it
    // out: a POST makes or does something each time it is handled; the other methods read,
    // replace or remove.
    static bool isSafeToRepeat(const QByteArray &method) { return method != "POST"; }
};
