/*
 * Talks to a control unit over HTTPS: two GET reads and one POST that hands it a Wi-Fi network to
 * join. Each public method passes the shared client, the retry options and a full address to
 * runRead or runWifi, which wrap a single attempt in a step and give it to retriedOr500. An
 * attempt that returns a reply ends the operation, while one that throws asks for another try.
 * When the tries run out, the last exception is logged and becomes a plain 500 reply, so callers
 * judge the outcome by the reply and not by exceptions.
 */
#include "common/domain/control_unit_local/control_unit_local_provider.h"

#include "build_settings.h"
#include "common/data/log_redactor.h"
#include "common/domain/support/domain_log.h"
#include "common/domain/support/no_access_popup.h"
#include "common/domain/support/secret_scrub.h"
#include "common/models/control_unit_model.h"
#include "platform/http/http_client.h"
#include "platform/http/http_error.h"

#include <QJsonObject>

#include <stdexcept>

namespace {

const QString registrationKeyPath = QStringLiteral("/api/v1/registration-key");
const QString wlansPath = QStringLiteral("/api/v1/wifi/wlans");
const QString wifiConnectionPath = QStringLiteral("/api/v1/wifi/connection");

// An answer the operation does not take; the attempt is repeated.
class UnexpectedStatus : public std::runtime_error {
public:
    explicit UnexpectedStatus(int status)
        : std::runtime_error("Invalid status code: " + std::to_string(status))
    {
    }
};

// Every present status up to 500 is an answer (401 included: the unit knows no tokens).
bool upTo500(int status)
{
    // A 500 passes here and is then turned down by the attempt's own status check, which logs the
    // code and throws UnexpectedStatus. A 502 already fails this test, and so does 0, which is no
    // status at all.
    return status > 0 && status <= 500;
}

QString controlUnitLocalFailureText(const std::exception &failure)
{
    // HttpError has a fuller text than what(), so it is tried first. The cast needs the
    // exception's dynamic type, which is why failures are passed by reference and not copied into
    // a std::exception.
    if (const auto *error = dynamic_cast<const HttpError *>(&failure))
        return error->toString();
    return QString::fromUtf8(failure.what());
}

QString controlUnitLocalFailureText(const std::exception_ptr &failure)
{
    // Rethrowing is the way to look inside an exception_ptr. The pointer must not be null, since
    // std::rethrow_exception has no defined behaviour then; retriedOr500 fills it in its catch
    // block before it calls this.
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        return controlUnitLocalFailureText(error);
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

std::optional<QJsonValue> bodyOf(const HttpResponse &response)
{
    // Absence is judged by the raw bytes, not by the decoded value. A body that holds the JSON
    // text null therefore still gives a result, while a 204 without a body gives none.
    if (response.rawBody.isEmpty())
        return std::nullopt;
    return response.data;
}

ControlUnitLocalReply replyWith(int status, std::optional<QJsonValue> result = std::nullopt)
{
    return ControlUnitLocalReply{.statusCode = status, .result = std::move(result)};
}

void controlUnitLocalProviderLog(const QString &line)
{
    // noquote() writes the line as it is, without the quotes and escapes QDebug puts around a
    // QString.
    qCDebug(lcControlUnitLocal).noquote() << line;
}

// Runs `step` with the retry options; a failure that outlasts them is logged through `logFailure`
// (given the failure's text) and answers 500.
template<typename Step>
QCoro::Task<ControlUnitLocalReply> retriedOr500(Step step, RetryOptions options, RetryHook onRetry,
                                                std::function<void(const QString &failure)> logFailure)
{
    std::exception_ptr failure;
    try {
        auto running = retry(std::move(step), std::move(options), {}, std::move(onRetry));
        // The co_await has to stay inside the try block: the failure of the last attempt comes out
        // of it, and outside the block it would reach the caller as an exception.
        ControlUnitLocalReply reply = co_await std::move(running);
        co_return reply;
    } catch (...) {
        failure = std::current_exception();
    }
    logFailure(controlUnitLocalFailureText(failure));
    // The 500 is made here and need not be what the unit sent. If all attempts are answered 404,
    // each throws UnexpectedStatus(404), the log shows "Invalid status code: 404", and the caller
    // gets statusCode 500 without a result.
    co_return replyWith(500);
}

} // namespace

// One of the two reads: its address, its operation name and the prefix of its lines.
struct ControlUnitLocalProvider::Read {
    QString path;
    QString name;
    QString prefix;
};

namespace {

// Makes one GET and decides by return or throw whether the operation is over. The parameters are
// taken by value so that the coroutine frame owns them while it is suspended in send().
QCoro::Task<ControlUnitLocalReply> readAttempt(std::shared_ptr<HttpClient> client, QString url, QString prefix)
{
    controlUnitLocalProviderLog(prefix + QStringLiteral(" [Provider] Sending GET request..."));
    HttpRequest request{.method = "GET", .url = url, .acceptStatus = upTo500};
    const HttpResponse response = co_await client->send(std::move(request));
    controlUnitLocalProviderLog(prefix + QStringLiteral(" [Provider] Response code: ") + QString::number(response.statusCode));
    // Returned and not thrown, because a normal return is what ends the retries. A throw here
    // would bring up the pop-up again on each attempt.
    if (response.statusCode == 403) {
        controlUnitLocalProviderLog(QStringLiteral("🚫 [Provider] 403 Forbidden"));
        NoAccessPopup::instance().showNoAccessForThisRole();
        co_return replyWith(403);
    }
    // Only 200 counts as success for a read; a 201 or 204 goes on to the throw below and is tried
    // again. A 200 with an empty body is returned without a result, and the repository turns that
    // into a server error.
    if (response.statusCode == 200) {
        controlUnitLocalProviderLog(QStringLiteral("✅ [Provider] Success (200)"));
        co_return replyWith(200, bodyOf(response));
    }
    controlUnitLocalProviderLog(QStringLiteral("❌ [Provider] Unexpected status: ") + QString::number(response.statusCode));
    throw UnexpectedStatus(response.statusCode);
}

// A plain function that returns a task, not a coroutine, so its locals are gone while the task may
// still run. The lambdas below therefore capture by value and are moved into retriedOr500.
QCoro::Task<ControlUnitLocalReply> runRead(std::shared_ptr<HttpClient> client, RetryOptions options, QString url,
                                           QString name, QString prefix)
{
    controlUnitLocalProviderLog(prefix + QStringLiteral(" [Provider] ") + name + QStringLiteral(" start (URL: ") + url + u')');
    // The step can be called once per attempt, so it copies its captures into each new coroutine.
    // Moving them out would leave the second attempt with an empty address.
    auto step = [client, url, prefix] { return readAttempt(client, url, prefix); };
    RetryHook onRetry = [name](const std::exception &failure) {
        controlUnitLocalProviderLog(QStringLiteral("🔁 [Provider] Retrying ") + name + QStringLiteral(" due to: ") + controlUnitLocalFailureText(failure));
    };
    return retriedOr500(std::move(step), std::move(options), std::move(onRetry), [name](const QString &failure) {
        controlUnitLocalProviderLog(QStringLiteral("❌ [Provider] ") + name + QStringLiteral(" catchError: ") + failure);
    });
}

// The Wi-Fi command's attempt. The unit may leave its access point as soon as it has the
// command, so a connection that closes after the whole request was written ends the
// operation as sent, without another attempt; a connection that failed before (refused,
// unreachable, certificate refused) is repeated.
QCoro::Task<ControlUnitLocalReply> wifiAttempt(std::shared_ptr<HttpClient> client, QString url, QJsonObject body,
                                               QStringList secrets)
{
    HttpResponse response;
    try {
        HttpRequest request{.method = "POST", .url = url, .body = QJsonValue(body), .acceptStatus = upTo500};
        response = co_await client->send(std::move(request));
    } catch (const HttpError &error) {
        // Both conditions must hold to count as sent. The bare throw keeps the exception's own
        // type, so controlUnitLocalFailureText can still find the HttpError in it.
        if (error.kind() != HttpError::Kind::Connection || !error.requestSent())
            throw;
        controlUnitLocalProviderLog(QStringLiteral("📶 [Provider] The unit closed the connection after the whole command was sent: ")
            + error.toString());
        // Status 0 replaces the default of 500, so this reply cannot be taken for a server error
        // or for an answered success. Callers have to look at sentWithoutAnswer.
        co_return ControlUnitLocalReply{.statusCode = 0, .sentWithoutAnswer = true};
    }
    const std::optional<QJsonValue> result = bodyOf(response);
    controlUnitLocalProviderLog(QStringLiteral("📶 [Provider] Response code: ") + QString::number(response.statusCode));
    // The body is turned into text first and then scrubbed with the password list, because the
    // unit's answer could repeat the password it was just given.
    controlUnitLocalProviderLog(QStringLiteral("📶 [Provider] Response data: ")
        + SecretScrub::hide(result ? LogRedactor::body(*result) : QStringLiteral("null"), secrets));
    const int status = response.statusCode;
    if (status == 403) {
        controlUnitLocalProviderLog(QStringLiteral("🚫 [Provider] 403 Forbidden"));
        NoAccessPopup::instance().showNoAccessForThisRole();
        co_return replyWith(403);
    }
    if (status == 200 || status == 201 || status == 204) {
        controlUnitLocalProviderLog(QStringLiteral("✅ [Provider] Success (") + QString::number(status) + u')');
        co_return replyWith(status, result);
    }
    controlUnitLocalProviderLog(QStringLiteral("❌ [Provider] Unexpected status: ") + QString::number(status));
    throw UnexpectedStatus(status);
}

QCoro::Task<ControlUnitLocalReply> runWifi(std::shared_ptr<HttpClient> client, RetryOptions options, QString url,
                                           WifiConnectionRequest command)
{
    // Kept apart from the command because the attempts, the retry hook and the final failure line
    // each need their own copy for scrubbing.
    const QStringList secrets{command.password};
    controlUnitLocalProviderLog(QStringLiteral("📶 [Provider] postWifiConnection start (URL: ") + url + u')');
    // The logged body is built separately and holds just the network name. Logging
    // command.toJson() here would put the password into the line.
    controlUnitLocalProviderLog(QStringLiteral("📶 [Provider] body: ") + LogRedactor::body(QJsonObject{{QStringLiteral("wlan"), command.wlan}}));
    const QJsonObject body = command.toJson();
    auto step = [client, url, body, secrets] { return wifiAttempt(client, url, body, secrets); };
    RetryHook onRetry = [secrets](const std::exception &failure) {
        controlUnitLocalProviderLog(QStringLiteral("🔁 [Provider] Retrying postWifiConnection due to: ")
            + SecretScrub::hide(controlUnitLocalFailureText(failure), secrets));
    };
    return retriedOr500(std::move(step), std::move(options), std::move(onRetry), [secrets](const QString &failure) {
        controlUnitLocalProviderLog(QStringLiteral("❌ [Provider] postWifiConnection catchError: ")
            + SecretScrub::hide(failure, secrets));
    });
}

} // namespace

ControlUnitLocalSettings ControlUnitLocalSettings::fromBuild()
{
    // Fields not named here keep the defaults from the struct, among them the 40 s timeout and the
    // retry options.
    return ControlUnitLocalSettings{.address = QString::fromUtf8(build::controlUnitAddress),
                                    .rootCertificate = QString::fromUtf8(build::controlUnitRootCertificate)};
}

RetryOptions ControlUnitLocalSettings::defaultRetryOptions()
{
    // Only the base of the wait is changed. With 2000 ms the waits are 2 s × 2 = 4 s and 2 s × 4 =
    // 8 s, which the ±25 % spreads to 3–5 s and 6–10 s.
    RetryOptions options;
    options.delayFactor = std::chrono::milliseconds(2000);
    return options;
}

ControlUnitLocalProvider::ControlUnitLocalProvider()
    : ControlUnitLocalProvider(ControlUnitLocalSettings::fromBuild())
{
}

// _settings must stay declared before _client in the class: members are initialised in that order,
// and the client's options are read from _settings because the parameter has already been moved
// from.
ControlUnitLocalProvider::ControlUnitLocalProvider(ControlUnitLocalSettings settings)
    : _settings(std::move(settings))
    , _client(std::make_shared<HttpClient>(HttpClientOptions{
          .connectTimeout = _settings.timeout,
          .receiveTimeout = _settings.timeout,
          .headers = {{"Content-Type", "application/json"}},
          // Read now, in the constructor: no request can go out before the trust is set.
          .trustedRootCertificate = _settings.rootCertificate,
      }))
{
}

ControlUnitLocalProvider::~ControlUnitLocalProvider() = default;
// A move takes the client pointer along, so a moved-from provider has no client and must not start
// an operation until it is assigned again.
ControlUnitLocalProvider::ControlUnitLocalProvider(ControlUnitLocalProvider &&) noexcept = default;
ControlUnitLocalProvider &ControlUnitLocalProvider::operator=(ControlUnitLocalProvider &&) noexcept = default;

QString ControlUnitLocalProvider::addressOf(const QString &path) const
{
    // The parts are joined without a separator, so path has to begin with a slash; otherwise it
    // would run into the port.
    return QStringLiteral("https://") + _settings.address + path;
}

// Not a coroutine on purpose of lifetime: the callers pass a temporary Read, which is gone once
// their return statement ends. Its strings are copied into runRead's parameters before that.
QCoro::Task<ControlUnitLocalReply> ControlUnitLocalProvider::_read(const Read &read) const
{
    // The running operation keeps the client, so the provider may go before it ends.
    return runRead(_client, _settings.retryOptions, addressOf(read.path), read.name, read.prefix);
}

QCoro::Task<ControlUnitLocalReply> ControlUnitLocalProvider::getRegistrationKey() const
{
    return _read(Read{registrationKeyPath, QStringLiteral("getRegistrationKey"), QStringLiteral("🔑")});
}

QCoro::Task<ControlUnitLocalReply> ControlUnitLocalProvider::getWlans() const
{
    return _read(Read{wlansPath, QStringLiteral("getWlans"), QStringLiteral("📡")});
}

QCoro::Task<ControlUnitLocalReply> ControlUnitLocalProvider::postWifiConnection(WifiConnectionRequest request) const
{
    return runWifi(_client, _settings.retryOptions, addressOf(wifiConnectionPath), std::move(request));
}
