#pragma once

#include "platform/http/http_request.h"
#include "platform/http/http_response.h"

#include <QByteArray>
#include <QString>

#include <exception>
#include <optional>

class QDebug;

// Why a request did not give a response the caller accepts. Thrown by HttpClient::send.
class HttpError : public std::exception {
public:
    enum class Kind {
        Cancelled,    // its cancel token was cancelled; message() is the reason given
        BadResponse,  // a response came, but its status was not accepted; response() holds it
        Connection,   // no response: refused, unreachable, closed, TLS refused
        Timeout,      // the connect or receive time-out passed
        Other,        // the request could not be sent (an unreadable file) or an interceptor refused it
    };

    HttpError(Kind kind, QString message, HttpRequest request, std::optional<HttpResponse> response = {});

    Kind kind() const { return _kind; }
    const QString &message() const { return _message; }
    const HttpRequest &request() const { return _request; }
    const std::optional<HttpResponse> &response() const { return _response; }

    // "bad response: ..." and so on; never holds a header value.
    QString toString() const;
    const char *what() const noexcept override { return _what.constData(); }

    static QString kindName(Kind kind);

private:
    Kind _kind;
    QString _message;
    HttpRequest _request;
    std::optional<HttpResponse> _response;
    QByteArray _what;
};

QDebug operator<<(QDebug debug, const HttpError &error);
