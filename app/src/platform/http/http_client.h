#pragma once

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
};

// The one way the library speaks HTTP. A request passes the client's own preparation
// (default headers, the content type of its body), then the interceptors (see
// HttpInterceptor), then the network; a response whose status the request accepts comes
// back, anything else is thrown as HttpError. The client must outlive its requests.
class HttpClient : public QObject {
    Q_OBJECT
public:
    explicit HttpClient(HttpClientOptions options = {}, QObject *parent = nullptr);
    ~HttpClient() override;

    const HttpClientOptions &options() const { return _options; }
    void addInterceptor(std::shared_ptr<HttpInterceptor> interceptor);

    // The address a request goes to: the base URL joined, the query encoded.
    QUrl fullUrl(const HttpRequest &request) const;

    // Throws HttpError when no accepted response comes.
    QCoro::Task<HttpResponse> send(HttpRequest request);

private:
    using Interceptors = std::vector<std::shared_ptr<HttpInterceptor>>;

    HttpRequest prepared(HttpRequest request) const;
    QCoro::Task<ResponseStep> exchange(HttpRequest request, Interceptors interceptors);
    QCoro::Task<ResponseStep> transfer(HttpRequest request);
    QNetworkReply *start(const HttpRequest &request, QString *failure);
    ResponseStep outcomeOf(QNetworkReply &reply, const HttpRequest &request) const;

    HttpClientOptions _options;
    QNetworkAccessManager *_network;
    Interceptors _interceptors;
    std::unique_ptr<QSslConfiguration> _tls;
    QString _tlsFailure;
};
