/*
 * Sends backend requests with the stored access token and tries to rescue those that come back
 * with 401. The interceptor on the main client adds the token and hands errors to _handleError,
 * which refreshes the tokens through a second client and then replays the request once. When no
 * refresh is possible or it fails, the installed session end is run as a separate task. Token
 * storage is the state that links these steps, and a counter of requested sign-outs tells a
 * waiting request whether the session ended meanwhile.
 */
#include "common/data/api_client.h"

#include "common/data/backend_log.h"
#include "common/data/log_redactor.h"
#include "common/data/token_storage.h"
#include "common/data/url.h"
#include "platform/async/launch.h"
#include "platform/http/http_client.h"
#include "platform/services/app_wide_service_impl.h"

#include <QCoroTimer>
#include <QJsonObject>
#include <QPointer>
#include <QUrl>

// Explicit instantiation: the template's member code for this class is generated here, from the
// implementation header included above.
template class AppWideService<ApiClient, ApiClient>;

using namespace std::chrono_literals;

namespace {

const QByteArray authorizationHeader = "Authorization";
// Marks a replayed request in its extra data, so a second 401 is passed on and does not start
// another refresh.
const QString isRetryKey = QStringLiteral("isRetry");

// A token field of the refresh reply: absent for a missing key or null; another type than
// text is a fault of the reply.
std::optional<QString> tokenField(const QJsonObject &body, const QString &key)
{
    const QJsonValue value = body.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        throw std::runtime_error(key.toStdString() + " is not a text");
    return value.toString();
}

// HttpError has its own description, which is preferred to the plain what() text.
QString errorText(const std::exception &error)
{
    if (const auto *httpError = dynamic_cast<const HttpError *>(&error))
        return httpError->toString();
    return QString::fromUtf8(error.what());
}

} // namespace

class ApiClient::Interceptor final : public HttpInterceptor {
public:
    explicit Interceptor(ApiClient &api)
        : _api(api)
    {
    }

    QCoro::Task<RequestStep> onRequest(HttpRequest request) override
    {
        const QUrl address = _api.httpClient().fullUrl(request);
        const std::optional<QString> token = TokenStorage::token();
        // The token goes only to the backend's own origin, never to another host, and a request
        // that already carries an Authorization header keeps it.
        if (token && !request.headers.contains(authorizationHeader) && isBackendAddress(address))
            request.headers.set(authorizationHeader, "Bearer " + token->toUtf8());
        qCDebug(lcHttp).noquote() << QStringLiteral("📤 Request: ") + QString::fromLatin1(request.method) + u' '
                + LogRedactor::address(address) + u' ' + LogRedactor::headers(request.headers);
        co_return RequestStep(std::move(request));
    }

    QCoro::Task<ResponseStep> onResponse(HttpResponse response) override
    {
        qCDebug(lcHttp).noquote() << QStringLiteral("✅ Response: ") + QString::number(response.statusCode) + u' '
                + LogRedactor::address(response.realUrl) + u' ';
        co_return ResponseStep(std::move(response));
    }

    QCoro::Task<ErrorStep> onError(HttpError error) override
    {
        auto handling = _api._handleError(std::move(error));
        co_return co_await std::move(handling);
    }

private:
    ApiClient &_api;
};

ApiClient::ApiClient(ApiClientOptions options, QObject *parent)
    : QObject(parent)
    , _httpClient(new HttpClient(
          HttpClientOptions{.connectTimeout = options.connectTimeout, .receiveTimeout = options.receiveTimeout}, this))
    , _refreshClient(new HttpClient(
          HttpClientOptions{.connectTimeout = options.connectTimeout, .receiveTimeout = options.receiveTimeout}, this))
{
    // Only the main client is intercepted. A 401 to the refresh request itself therefore never
    // reaches _handleError, which would start a refresh from within a refresh.
    _httpClient->addInterceptor(std::make_shared<Interceptor>(*this));
}

ApiClient::~ApiClient()
{
    // A client that goes ends the requests it still runs, and the steps that waited on
    // them resume here (a request waiting for the refresh, say): the clients go first,
    // while everything those steps touch is still there.
    delete _refreshClient;
    delete _httpClient;
}

void ApiClient::setSessionEnd(SessionEnd step)
{
    _sessionEnd = std::move(step);
}

bool ApiClient::isBackendAddress(const QUrl &address)
{
    return HttpClient::isSameOrigin(address, QUrl(Url::baseUrl()));
}

bool ApiClient::isRefreshAddress(const QUrl &address)
{
    // Query and fragment are dropped first, so the refresh address is recognised with parameters
    // too.
    return address.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment) == QUrl(Url::usersRefresh());
}

// Decides what the caller of a failed request gets: the error as it was, the reply to a replay, or
// the replay's own error.
QCoro::Task<ErrorStep> ApiClient::_handleError(HttpError error)
{
    const QUrl address = _httpClient->fullUrl(error.request());
    // Only a first 401 from the backend, other than from the refresh address, is worth a refresh;
    // all else passes through unchanged.
    if (!error.response() || error.response()->statusCode != 401
        || error.request().extra.value(isRetryKey).toBool() || isRefreshAddress(address)
        || !isBackendAddress(address))
        co_return ErrorStep(std::move(error));

    if (!TokenStorage::token() || !TokenStorage::refreshToken()) {
        _scheduleLogoutOnce();
        co_return ErrorStep(std::move(error));
    }

    // Remembered before the wait and compared afterwards. If another request asks for a sign-out
    // meanwhile, the counter differs and this one is not replayed into an ended session.
    const quint64 signOutsBefore = _signOutsAsked;
    auto refreshing = tryRefreshToken();
    const bool refreshed = co_await std::move(refreshing);
    // A refresh cut off by the closing client (the application's end) says nothing about the
    // session: ending it would sign the user out for closing the application.
    if (!refreshed && _refreshClient->isClosed())
        co_return ErrorStep(std::move(error));
    // Read again after the wait, because the refresh has replaced the stored token.
    const std::optional<QString> token = TokenStorage::token();
    if (!refreshed || !token) {
        _scheduleLogoutOnce();
        co_return ErrorStep(std::move(error));
    }
    if (_signOutsAsked != signOutsBefore)
        co_return ErrorStep(std::move(error)); // the session ended while this request waited

    HttpRequest replay = error.request();
    replay.headers.set(authorizationHeader, "Bearer " + token->toUtf8());
    replay.extra.insert(isRetryKey, true);
    try {
        auto sending = _httpClient->send(std::move(replay));
        HttpResponse response = co_await std::move(sending);
        // A reply to the replay takes the error's place, so the original caller sees an ordinary
        // response.
        co_return ErrorStep(std::move(response));
    } catch (const HttpError &replayError) {
        co_return ErrorStep(replayError);
    }
}

QCoro::Task<bool> ApiClient::tryRefreshToken()
{
    auto exchange = [this] { return _exchangeRefreshToken(); };
    return _refresh.run(exchange);
}

QCoro::Task<bool> ApiClient::refreshNow()
{
    return tryRefreshToken();
}

// Returns true only after a new access token has been stored. Exceptions derived from
// std::exception, whether from sending, reading or storing, are logged and end as false.
QCoro::Task<bool> ApiClient::_exchangeRefreshToken()
{
    const std::optional<QString> refreshToken = TokenStorage::refreshToken();
    if (!refreshToken) {
        qCDebug(lcTokens).noquote() << QStringLiteral("❌ No refresh token available");
        co_return false;
    }
    qCDebug(lcTokens).noquote() << QStringLiteral("🔄 Refreshing the access token");
    try {
        HttpRequest request;
        request.method = "POST";
        request.url = Url::usersRefresh();
        // The refresh token, not the access token, authorises this request.
        request.headers.set(authorizationHeader, "Bearer " + refreshToken->toUtf8());
        // Statuses 1 to 501 count as accepted, so a refusal such as 401 is judged by the status
        // check below; 502 and above are not accepted.
        request.acceptStatus = [](int status) { return status > 0 && status < 502; };
        auto sending = _refreshClient->send(std::move(request));
        const HttpResponse response = co_await std::move(sending);
        const QString address = LogRedactor::address(response.realUrl);
        qCDebug(lcTokens).noquote() << QStringLiteral("🔄 Refresh response headers: ")
                + LogRedactor::headers(response.headers) + u' ' + address;
        qCDebug(lcTokens).noquote() << QStringLiteral("🔄 Refresh response: ") + QString::number(response.statusCode)
                + u' ' + address;
        if (response.statusCode == 201) {
            if (!response.data.isObject())
                throw std::runtime_error("the refresh reply is not a JSON object");
            const QJsonObject body = response.data.toObject();
            // Both fields are read before either is stored, so a refresh_token of the wrong type
            // throws while the old pair is still untouched.
            std::optional<QString> access = tokenField(body, QStringLiteral("access_token"));
            std::optional<QString> refresh = tokenField(body, QStringLiteral("refresh_token"));
            if (access) {
                auto storingAccess = TokenStorage::setToken(std::move(access));
                co_await std::move(storingAccess);
                // A reply without a new refresh token is still a success; the stored one stays in
                // use.
                if (refresh) {
                    auto storingRefresh = TokenStorage::setRefreshToken(std::move(refresh));
                    co_await std::move(storingRefresh);
                }
                qCDebug(lcTokens).noquote() << QStringLiteral("✅ Tokens updated and saved.");
                co_return true;
            }
        }
        // Reached for any accepted status other than 201, and for a 201 without an access token.
        qCDebug(lcTokens).noquote() << QStringLiteral("⚠️ Refresh failed. Status: ")
                + QString::number(response.statusCode);
        co_return false;
    } catch (const std::exception &error) {
        qCDebug(lcTokens).noquote() << QStringLiteral("❌ Refresh token request failed: ") + errorText(error);
    }
    co_return false;
}

void ApiClient::_scheduleLogoutOnce()
{
    // Counted even when a sign-out is already running, since waiting requests compare this number.
    ++_signOutsAsked;
    if (_signOut.isRunning())
        return;
    launch(_signOutOnce(), QStringLiteral("sign out")); // runs on by itself
}

QCoro::Task<> ApiClient::_signOutOnce()
{
    auto endSession = [this] { return _endSessionOnNextTurn(); };
    // The task is launched on its own with no caller to catch a failure, so it is logged here.
    try {
        auto running = _signOut.run(endSession);
        co_await std::move(running);
    } catch (const std::exception &error) {
        qCWarning(lcTokens).noquote() << QStringLiteral("The session end failed: ") + QString::fromUtf8(error.what());
    }
}

QCoro::Task<> ApiClient::_endSessionOnNextTurn()
{
    // The client can be destroyed during the pause; the guard then turns null and no member is
    // touched.
    QPointer guard(this);
    // After the code that asked for it, as a queued step.
    co_await QCoro::sleepFor(0ms);
    if (!guard)
        co_return;
    if (!_sessionEnd) {
        qCWarning(lcHttp) << "The session cannot end: no session end is installed";
        co_return;
    }
    // A copy in the coroutine's own frame keeps the step alive until it has finished, even if
    // setSessionEnd replaces the member meanwhile.
    SessionEnd step = _sessionEnd;
    auto ending = step();
    co_await std::move(ending);
}
