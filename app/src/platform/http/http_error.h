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
    // For a failure without a response: whether the whole request (headers and body) had
    // been written to the peer before the connection failed. A peer that closes the
    // connection after taking a command it acts on (and drops its network for) looks like
    // this.
    bool requestSent() const { return _requestSent; }
    void setRequestSent(bool sent) { _requestSent = sent; }
    // Whether the peer may have carried the request out although it failed: the request went
    // out whole and no refusal came back (a connection dropped after sending, a failing
    // server, an answer that never came). A refusal (a 401 whose refresh failed, say) or a
    // request that never went out whole (no connection) was not carried out.
    bool mayHaveBeenCarriedOut() const;
    // A status by which the peer says it did not carry the request out.
    static bool isRefusal(int status) { return status >= 400 && status <= 499; }
    // A Connection failure because the peer's certificate was refused (not a network fault
    // that may pass).
    bool certificateRefused() const { return _certificateRefused; }
    void setCertificateRefused(bool refused) { _certificateRefused = refused; }

    // "bad response: ..." and so on; never holds a header value.
    QString toString() const;
    const char *what() const noexcept override { return _what.constData(); }

    static QString kindName(Kind kind);
    // Whether a failure is a request that was cancelled (by its token or by its closing
    // client): such a failure is final, never one to try again.
    static bool isCancellation(const std::exception &failure);

private:
    Kind _kind;
    QString _message;
    HttpRequest _request;
    std::optional<HttpResponse> _response;
    bool _requestSent = false;
    bool _certificateRefused = false;
    QByteArray _what;
};

QDebug operator<<(QDebug debug, const HttpError &error);
