#include "platform/http/http_client.h"

#include "platform/http/reply_body_limit.h"
#include "platform/http/reply_watch.h"
#include "platform/services/application_end.h"

#include <QFile>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSslConfiguration>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

QByteArray serialised(const QJsonValue &value)
{
    // QJsonDocument writes only objects and arrays; a plain value is written inside an
    // array and taken out again.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

QString joined(const QString &base, const QString &path)
{
    if (base.isEmpty() || path.isEmpty())
        return base + path;
    const bool baseSlash = base.endsWith(QLatin1Char('/'));
    const bool pathSlash = path.startsWith(QLatin1Char('/'));
    if (baseSlash && pathSlash)
        return base + path.mid(1);
    if (!baseSlash && !pathSlash)
        return base + QLatin1Char('/') + path;
    return base + path;
}

// Errors after which the reply still carries the server's response (its status, headers
// and body), as opposed to failures that left no response.
bool carriesResponse(QNetworkReply::NetworkError error)
{
    return error == QNetworkReply::NoError
        || (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError)
        || (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
}

HttpError cancelled(HttpRequest request)
{
    const QString reason = request.cancelToken->reason();
    return HttpError(HttpError::Kind::Cancelled, reason, std::move(request));
}

int defaultPort(const QString &scheme)
{
    return scheme == u"https" ? 443 : scheme == u"http" ? 80 : -1;
}

QString bodyOverLimit(qint64 maxBytes)
{
    return QStringLiteral("The reply body is larger than %1 bytes").arg(maxBytes);
}

HttpError closedClientError(HttpRequest request)
{
    return HttpError(HttpError::Kind::Cancelled, HttpClient::closedReason(), std::move(request));
}

std::unique_ptr<QSslConfiguration> trustingOnly(const QString &path, QString *failure)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *failure = QStringLiteral("Cannot read the trusted root certificate %1: %2").arg(path, file.errorString());
        return {};
    }
    const auto certificates = QSslCertificate::fromData(file.readAll(), QSsl::Pem);
    if (certificates.isEmpty()) {
        *failure = QStringLiteral("The trusted root certificate %1 holds no PEM certificate").arg(path);
        return {};
    }
    auto configuration = std::make_unique<QSslConfiguration>(QSslConfiguration::defaultConfiguration());
    // Replacing the list also turns off loading the system's roots on demand.
    configuration->setCaCertificates(certificates);
    configuration->setPeerVerifyMode(QSslSocket::VerifyPeer);
    return configuration;
}

// The body of a request that is not safe to repeat, read once only. When a kept-alive
// connection closes before any answer came, the network layer sends the request again by
// itself, and the backend may have acted on the first one already (a task made twice). A
// body it cannot read again makes it report ContentReSendError instead, and the caller
// decides.
class BodyReadOnce final : public QIODevice {
public:
    BodyReadOnce(QByteArray data, QObject *parent)
        : QIODevice(parent)
        , _data(std::move(data))
    {
        open(QIODevice::ReadOnly);
    }

    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override { return _data.size() - _read + QIODevice::bytesAvailable(); }
    bool atEnd() const override { return _read >= _data.size() && QIODevice::bytesAvailable() == 0; }

protected:
    qint64 readData(char *out, qint64 most) override
    {
        const qint64 count = std::min<qint64>(most, _data.size() - _read);
        std::memcpy(out, _data.constData() + _read, size_t(count));
        _read += count;
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray _data;
    qint64 _read = 0;
};

} // namespace

HttpClient::HttpClient(HttpClientOptions options, QObject *parent)
    : QObject(parent)
    , _options(std::move(options))
    , _network(new QNetworkAccessManager(this))
{
    if (!_options.trustedRootCertificate.isEmpty())
        _tls = trustingOnly(_options.trustedRootCertificate, &_tlsFailure);
    ApplicationEnd::closeAtEnd(this, [this] { closeAtApplicationEnd(); });
}

HttpClient::~HttpClient()
{
    ApplicationEnd::forget(this);
    // The network manager deletes its replies without finishing them, and a coroutine
    // awaiting one would never resume (its frame, and those of its callers, would stay
    // behind). So every exchange still running ends now, while all members are there.
    close();
}

void HttpClient::close()
{
    _closing.cancel(closedReason());
}

void HttpClient::closeAtApplicationEnd()
{
    const QPointer<HttpClient> self(this);
    close();
    if (!self)
        return; // a resumed caller deleted it
    // A manager that went only with the statics, after the application, would leave the
    // objects of its aborted transfers behind in its network thread. Nothing reaches it any
    // more: a closed client sends nothing.
    delete std::exchange(_network, nullptr);
}

QString HttpClient::closedReason()
{
    return QStringLiteral("The HTTP client was closed");
}

void HttpClient::addInterceptor(std::shared_ptr<HttpInterceptor> interceptor)
{
    _interceptors.push_back(std::move(interceptor));
}

QUrl HttpClient::fullUrl(const HttpRequest &request) const
{
    const bool isPath = QUrl(request.url).scheme().isEmpty();
    QUrl url(isPath ? joined(_options.baseUrl, request.url) : request.url);
    if (request.query.isEmpty())
        return url;

    QStringList items;
    if (url.hasQuery())
        items.append(url.query(QUrl::FullyEncoded));
    for (const auto &[key, value] : request.query)
        items.append(QString::fromLatin1(QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value)));
    url.setQuery(items.join(QLatin1Char('&')), QUrl::StrictMode);
    return url;
}

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request)
{
    // A copy in the frame: after an await the client may be closing, or gone.
    const CancelToken closing = _closing;
    if (closing.isCancelled())
        throw closedClientError(std::move(request));
    // Interceptors added while this request runs apply to later requests only.
    const Interceptors interceptors = _interceptors;
    HttpRequest ready = prepared(std::move(request));
    ResponseStep outcome = co_await exchange(std::move(ready), interceptors);
    if (auto *response = std::get_if<HttpResponse>(&outcome))
        co_return std::move(*response);

    HttpError error = std::get<HttpError>(std::move(outcome));
    for (const auto &interceptor : interceptors) {
        // A closing client's interceptors may belong to an owner that is gone already.
        if (closing.isCancelled())
            break;
        ErrorStep step = co_await interceptor->onError(std::move(error));
        if (auto *resolved = std::get_if<HttpResponse>(&step))
            co_return std::move(*resolved);
        error = std::get<HttpError>(std::move(step));
    }
    throw error;
}

HttpRequest HttpClient::prepared(HttpRequest request) const
{
    for (const auto &[name, value] : _options.headers.fields()) {
        if (!request.headers.contains(name))
            request.headers.add(name, value);
    }
    if (const auto *form = std::get_if<FormData>(&request.body))
        request.headers.set("Content-Type", form->contentType());
    else if (!request.contentType.isEmpty())
        request.headers.set("Content-Type", request.contentType);
    else if (!request.headers.contains("Content-Type")) {
        if (std::holds_alternative<QJsonValue>(request.body))
            request.headers.set("Content-Type", "application/json");
        else if (std::holds_alternative<QByteArray>(request.body))
            request.headers.set("Content-Type", "application/octet-stream");
    }
    return request;
}

QCoro::Task<ResponseStep> HttpClient::exchange(HttpRequest request, Interceptors interceptors)
{
    const CancelToken closing = _closing;
    if (request.cancelToken && request.cancelToken->isCancelled())
        co_return cancelled(std::move(request));

    for (const auto &interceptor : interceptors) {
        RequestStep step = co_await interceptor->onRequest(std::move(request));
        if (auto *rejection = std::get_if<HttpError>(&step))
            co_return std::move(*rejection);
        request = std::get<HttpRequest>(std::move(step));
        if (closing.isCancelled())
            co_return closedClientError(std::move(request));
    }

    ResponseStep outcome = co_await transfer(std::move(request));
    if (std::holds_alternative<HttpError>(outcome))
        co_return outcome;

    HttpResponse response = std::get<HttpResponse>(std::move(outcome));
    for (const auto &interceptor : interceptors) {
        // A response that did not pass every interceptor is not handed on.
        if (closing.isCancelled())
            co_return closedClientError(std::move(response.request));
        ResponseStep step = co_await interceptor->onResponse(std::move(response));
        if (std::holds_alternative<HttpError>(step))
            co_return step;
        response = std::get<HttpResponse>(std::move(step));
    }
    co_return ResponseStep(std::move(response));
}

QCoro::Task<ResponseStep> HttpClient::transfer(HttpRequest request)
{
    const CancelToken closing = _closing;
    // An interceptor may have awaited long enough for the caller to give up.
    if (request.cancelToken && request.cancelToken->isCancelled())
        co_return cancelled(std::move(request));
    if (!_tlsFailure.isEmpty())
        co_return HttpError(HttpError::Kind::Connection, _tlsFailure, std::move(request));

    QString failure;
    QNetworkReply *reply = start(request, &failure);
    if (!reply)
        co_return HttpError(HttpError::Kind::Other, failure, std::move(request));
    const auto refusal = std::make_shared<QString>();
    keepRedirectsWithinOrigin(reply, fullUrl(request), refusal);
    refuseBodiesOver(reply, _options.maxReplyBytes, refusal);

    const ReplyWatch watch(reply, request.cancelToken, closing, _options.connectTimeout, _options.receiveTimeout);
    co_await watch.finished();
    if (closing.isCancelled())
        co_return closedClientError(std::move(request)); // resumed by the destructor

    switch (watch.stop()) {
    case ReplyWatch::Stop::Cancelled:
        co_return HttpError(HttpError::Kind::Cancelled, watch.cancelReason(), std::move(request));
    case ReplyWatch::Stop::ConnectTimeout:
        co_return HttpError(HttpError::Kind::Timeout,
                            QStringLiteral("No connection within %1 ms").arg(_options.connectTimeout.count()),
                            std::move(request));
    case ReplyWatch::Stop::ReceiveTimeout: {
        HttpError silence(HttpError::Kind::Timeout,
                          QStringLiteral("Nothing received for %1 ms").arg(_options.receiveTimeout.count()),
                          std::move(request));
        silence.setRequestSent(watch.requestSent());
        co_return silence;
    }
    case ReplyWatch::Stop::None:
        break;
    }
    // The last bytes may have come with the end of the reply, after the last count.
    if (refusal->isEmpty() && !ReplyBodyLimit::bodyFits(*reply, _options.maxReplyBytes))
        *refusal = bodyOverLimit(_options.maxReplyBytes);
    if (!refusal->isEmpty())
        co_return HttpError(HttpError::Kind::BadResponse, *refusal, std::move(request));
    ResponseStep outcome = outcomeOf(*reply, request);
    if (auto *error = std::get_if<HttpError>(&outcome); error && !error->response())
        error->setRequestSent(error->requestSent() || watch.requestSent());
    co_return outcome;
}

ResponseStep HttpClient::outcomeOf(QNetworkReply &reply, const HttpRequest &request) const
{
    const auto error = reply.error();
    if (error == QNetworkReply::ContentReSendError) {
        // The connection closed after the request went out and before any answer came; see
        // BodyReadOnce.
        HttpError failure(HttpError::Kind::Connection, reply.errorString(), request);
        failure.setRequestSent(true);
        return failure;
    }
    // Qt reports a 400 response as a protocol error; it is a response all the same.
    const bool badRequest = error == QNetworkReply::ProtocolInvalidOperationError
        && reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (!carriesResponse(error) && !badRequest) {
        const auto kind = error == QNetworkReply::TimeoutError ? HttpError::Kind::Timeout : HttpError::Kind::Connection;
        HttpError failure(kind, reply.errorString(), request);
        failure.setCertificateRefused(error == QNetworkReply::SslHandshakeFailedError);
        return failure;
    }

    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    HttpResponse response;
    response.statusCode = status.isValid() ? status.toInt() : 0;
    response.reasonPhrase = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    for (const auto &[name, value] : reply.rawHeaderPairs())
        response.headers.add(name, value);
    response.rawBody = reply.readAll();
    const bool accepted = status.isValid() && request.accepts(response.statusCode);
    if (!accepted || !request.keepAcceptedBodyRaw)
        response.data = HttpResponse::decodeBody(response.rawBody);
    response.realUrl = reply.url();
    response.request = request;

    if (!status.isValid())
        return HttpError(HttpError::Kind::BadResponse, QStringLiteral("The response has no status"), request,
                         std::move(response));
    if (!accepted) {
        const QString message = QStringLiteral("Status %1 is not accepted").arg(response.statusCode);
        return HttpError(HttpError::Kind::BadResponse, message, request, std::move(response));
    }
    return response;
}

bool HttpClient::isSameOrigin(const QUrl &address, const QUrl &origin)
{
    const QString scheme = address.scheme().toLower();
    return !address.host().isEmpty() && scheme == origin.scheme().toLower()
        && address.host().compare(origin.host(), Qt::CaseInsensitive) == 0
        && address.port(defaultPort(scheme)) == origin.port(defaultPort(scheme));
}

void HttpClient::keepRedirectsWithinOrigin(QNetworkReply *reply, const QUrl &origin, std::shared_ptr<QString> refusal)
{
    // The network layer sends a redirected request again with all of its headers, the
    // bearer token among them; only the request's own origin may have them. A target with
    // user info would add credentials of its own.
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, origin, refusal](const QUrl &target) {
        if (isSameOrigin(target, origin) && target.userInfo().isEmpty()) {
            emit reply->redirectAllowed();
            return;
        }
        *refusal = QStringLiteral("A redirect to another origin was not followed (%1://%2)")
                       .arg(target.scheme(), target.host());
        reply->abort();
    });
}

void HttpClient::refuseBodiesOver(QNetworkReply *reply, qint64 maxBytes, std::shared_ptr<QString> refusal)
{
    ReplyBodyLimit::watch(reply, maxBytes, [refusal, maxBytes] {
        if (refusal->isEmpty())
            *refusal = bodyOverLimit(maxBytes);
    });
}

QNetworkReply *HttpClient::start(const HttpRequest &request, QString *failure)
{
    QNetworkRequest networkRequest(fullUrl(request));
    QHash<QByteArray, QByteArray> combined;  // a repeated field goes as one, values joined
    QList<QByteArray> order;
    for (const auto &[name, value] : request.headers.fields()) {
        const QByteArray key = name.toLower();
        if (!combined.contains(key)) {
            order.append(name);
            combined.insert(key, value);
        } else {
            combined[key] += ", " + value;
        }
    }
    for (const auto &name : order)
        networkRequest.setRawHeader(name, combined.value(name.toLower()));
    if (_tls)
        networkRequest.setSslConfiguration(*_tls);
    // A request carries the headers it was given and nothing remembered from earlier
    // responses: no cookie is stored or sent.
    networkRequest.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    networkRequest.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // Each redirect is let through by keepRedirectsWithinOrigin, or not at all.
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);

    const QByteArray &method = request.method;
    QNetworkReply *reply = nullptr;
    if (const auto *form = std::get_if<FormData>(&request.body)) {
        QHttpMultiPart *multiPart = form->toMultiPart(nullptr, failure);
        if (!multiPart)
            return nullptr;
        if (method == "POST")
            reply = _network->post(networkRequest, multiPart);
        else if (method == "PUT")
            reply = _network->put(networkRequest, multiPart);
        else
            reply = _network->sendCustomRequest(networkRequest, method, multiPart);
        multiPart->setParent(reply);
        return reply;
    }

    if (std::holds_alternative<std::monostate>(request.body)) {
        // The verbs the network layer knows by name keep its handling of them (a GET is
        // sent again once on a fresh connection when a kept-alive one was closed).
        if (method == "GET")
            return _network->get(networkRequest);
        if (method == "HEAD")
            return _network->head(networkRequest);
        if (method == "DELETE")
            return _network->deleteResource(networkRequest);
    }
    const QByteArray data = std::holds_alternative<QJsonValue>(request.body)
        ? serialised(std::get<QJsonValue>(request.body))
        : std::holds_alternative<QByteArray>(request.body) ? std::get<QByteArray>(request.body) : QByteArray();
    if (method == "POST") {
        networkRequest.setHeader(QNetworkRequest::ContentLengthHeader, data.size());
        networkRequest.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        auto *body = new BodyReadOnce(data, nullptr);
        QNetworkReply *posted = _network->post(networkRequest, body);
        body->setParent(posted);
        return posted;
    }
    if (method == "PUT")
        return _network->put(networkRequest, data);
    return _network->sendCustomRequest(networkRequest, method, data);
}
