#pragma once

#include "platform/http/http_headers.h"
#include "platform/http/http_request.h"

#include <QByteArray>
#include <QJsonValue>
#include <QUrl>

// A response with its status. `data` is the body decoded: the JSON value when the body is
// JSON (objects, arrays and plain values), else the body as UTF-8 text, and null for an
// empty body; it stays null for an accepted response of a request that keeps its body raw
// (HttpRequest::keepAcceptedBodyRaw). `rawBody` keeps the bytes as received.
struct HttpResponse {
    int statusCode = 0;
    QByteArray reasonPhrase{};
    HttpHeaders headers{};
    QByteArray rawBody{};
    QJsonValue data{};
    // The address that answered: the last redirect's target, else the request's address.
    QUrl realUrl{};
    // The request as it was sent, after the request interceptors.
    HttpRequest request{};

    // `data`, or the body decoded now when it was left undecoded: what a log line of the
    // body shows whichever way the request was sent.
    QJsonValue decodedData() const;

    static QJsonValue decodeBody(const QByteArray &body);
};
