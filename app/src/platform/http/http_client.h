#pragma once

#include "platform/http/cancel_token.h"
#include "platform/http/http_headers.h"
#include "platform/http/http_interceptor.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;
class QSslConfiguration;

struct HttpClientOptions {
    // Joined in front of a request's url when that is a path rather than a full address.
    QString baseUrl{};
    // Zero: no limit. See ReplyWatch for what each one limits.
    std::chrono::milliseconds connectTimeout{0};
    std::chrono::milliseconds receiveTimeout{0};
    // Sent with every request that does not set a field of the same name itself.
    HttpHeaders headers{};
    // When set, TLS peers are verified against the certificate(s) in this PEM file (a ":/"
    // resource or a file path) and nothing else: the system's roots are not trusted. If the
    // file cannot be read, every request fails as a connection failure.
    QString trustedRootCertificate{};
    // The largest reply body taken; a larger one is refused before it is read whole (see
    // HttpClient). Big enough for the largest farm's lists, small enough that a runaway or
    // hostile reply cannot freeze the application or exhaust its memory.
    qint64 maxReplyBytes = defaultMaxReplyBytes;

    static constexpr qint64 defaultMaxReplyBytes = 32 * 1024 * 1024;
};

// The one way the library speaks HTTP. A request passes the client's own preparation
// (default headers, the content type of its body), then the interceptors (see
// HttpInterceptor), then the network; a response whose status the request accepts comes
// back, anything else is thrown as HttpError.
//
// A redirect is followed only within the origin (scheme, host and port) of the address the
// request was sent to, so no header of the request (a bearer token) reaches another origin;
// a redirect that leaves it fails the request as a BadResponse without a response, and the
// other origin sees nothing. A reply whose body is larger than maxReplyBytes (as announced,
// or as it arrives) is aborted and fails the same way.
//
// Destroying the client ends the requests still running: each fails as Cancelled with
// closedReason(), inside the destructor, and the interceptors are not asked about it (they
// may belong to an owner that is already gone). The callers awaiting them resume there, so
// code after such an await must not count on the client or its owner being whole. A
// request sent while the client closes fails the same way at once. The end of the
// application object closes every client still there the same way, before its owner (say,
// an app-wide service held by a static) goes after main returned, when the callers it would
// resume might find other statics gone already.
class HttpClient : public QObject {
    Q_OBJECT
public:
    explicit HttpClient(HttpClientOptions options = {}, QObject *parent = nullptr);
    ~HttpClient() override;

    const HttpClientOptions &options() const { return _options; }
    void addInterceptor(std::shared_ptr<HttpInterceptor> interceptor);

    // Whether the address has the origin's scheme, host and port (a missing port is the
    // scheme's own).
    static bool isSameOrigin(const QUrl &address, const QUrl &origin);

    // The address a request goes to: the base URL joined, the query encoded.
    QUrl fullUrl(const HttpRequest &request) const;

    // Throws HttpError when no accepted response comes.
    QCoro::Task<HttpResponse> send(HttpRequest request);

    // The message of the Cancelled error of a request that the closing client ended.
    static QString closedReason();
    // Whether the client is closing or closed (its destructor, or the application's end):
    // a request it ended then was not refused by anyone.
    bool isClosed() const { return _closing.isCancelled(); }

private:
    using Interceptors = std::vector<std::shared_ptr<HttpInterceptor>>;

    // Ends the exchanges still running and refuses new ones.
    void close();
    // Also deletes the network manager, which must not outlive the application object.
    void closeAtApplicationEnd();

    HttpRequest prepared(HttpRequest request) const;
    QCoro::Task<ResponseStep> exchange(HttpRequest request, Interceptors interceptors);
    QCoro::Task<ResponseStep> transfer(HttpRequest request);
    QNetworkReply *start(const HttpRequest &request, QString *failure);
    // Watches a started reply for what the client refuses to take; the refusal's text is
    // written to *refusal and the reply aborted.
    static void keepRedirectsWithinOrigin(QNetworkReply *reply, const QUrl &origin, std::shared_ptr<QString> refusal);
    static void refuseBodiesOver(QNetworkReply *reply, qint64 maxBytes, std::shared_ptr<QString> refusal);
    ResponseStep outcomeOf(QNetworkReply &reply, const HttpRequest &request) const;

    HttpClientOptions _options;
    QNetworkAccessManager *_network;
    Interceptors _interceptors;
    std::unique_ptr<QSslConfiguration> _tls;
    QString _tlsFailure;
    // Cancelled by the destructor. The coroutines keep a copy and test it after each await
    // before they touch the client again.
    CancelToken _closing;
};
