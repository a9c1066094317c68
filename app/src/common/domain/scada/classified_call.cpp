/*
 * Runs one request with retries and answers with a classified ProviderReply even when every try
 * fails. ClassifiedCall::run gives retry a step that makes a single attempt; the attempt either
 * returns a reply, which ends the work, or throws, which asks for another try. What is still
 * thrown at the end is turned into a reply by run. The repeat mode of the call decides which
 * failures an attempt answers itself and which it throws.
 */
#include "common/domain/scada/classified_call.h"

#include "common/data/status_rule.h"
#include "common/models/json_fields.h"
#include "common/domain/support/domain_log.h"
#include "common/domain/support/response_log.h"
#include "platform/http/http_client.h"
#include "platform/http/http_error.h"

#include <stdexcept>

namespace {

// The values errorType can take. It stays unset on ordinary replies, on a 401 that outlived the
// refresh and on a cancellation answered with 499.
const QString network = QStringLiteral("network");
const QString server = QStringLiteral("server");
const QString unauthorized = QStringLiteral("unauthorized");

// Lets a reply with a server error status travel through retry as a failure. It is not an
// HttpError, so the handlers below treat it as a general exception.
class InvalidStatus : public std::runtime_error {
public:
    explicit InvalidStatus(int status)
        : std::runtime_error("Invalid status code: " + std::to_string(status))
    {
    }
};

ProviderReply replyOf(int status, std::optional<QJsonValue> result, std::optional<QString> error = std::nullopt,
                      std::optional<QString> errorType = std::nullopt)
{
    ProviderReply reply = ProviderReply::status(status);
    reply.result = std::move(result);
    reply.transportError = std::move(error);
    reply.errorType = std::move(errorType);
    return reply;
}

// A failed request answered with what came with it.
ProviderReply failedRequestReply(const HttpError &error, int statusWithout, QString errorType)
{
    // The backend's own status wins over statusWithout: a 404 reply stays 404 with its body, while
    // a failure without a response gets the number the caller chose, 500 from attempt or 503 from
    // run.
    const auto &response = error.response();
    return replyOf(response ? response->statusCode : statusWithout,
                   response ? std::optional<QJsonValue>(response->data) : std::nullopt, error.message(),
                   std::move(errorType));
}

QString failureText(const std::exception &failure)
{
    if (const auto *error = dynamic_cast<const HttpError *>(&failure))
        return error->toString();
    return QString::fromUtf8(failure.what());
}

// Statuses up to 502 are replies the caller classifies, except 401: that one goes to the
// backend client's token refresh first (and replays the call), so an access token that ran
// out does not fail every measurement until some other request happens to renew it.
bool acceptedStatus(int status)
{
    return statusAccepted(StatusRule::upTo502Except401, status);
}

// Takes the call by reference, so it must outlive the task; run guarantees this by holding it in
// its own frame until the retries are over.
QCoro::Task<ProviderReply> attempt(HttpClient *client, const ClassifiedCall &call)
{
    using Repeat = ClassifiedCall::Repeat;
    const bool transientOnly = call.repeat == Repeat::transientOnly;
    try {
        // The fields are copied out of the const call, so each further attempt can build the same
        // request again.
        HttpRequest request{.method = call.method,
                            .url = call.url,
                            .query = call.query,
                            .body = call.body,
                            .acceptStatus = acceptedStatus,
                            .keepAcceptedBodyRaw = call.bodyFromBytes,
                            .cancelToken = call.cancelToken};
        auto sending = client->send(std::move(request));
        const HttpResponse response = co_await std::move(sending);
        if (call.logResponse && lcScada().isDebugEnabled())
            call.logResponse(call.name, response.statusCode, ResponseLog::body(response));
        if (response.statusCode < 500) {
            if (call.bodyFromBytes && response.statusCode == 200) {
                if (std::optional<JsonTape> tape = JsonTape::parse(response.rawBody); tape && tape->root().isArray()) {
                    ProviderReply reply = ProviderReply::status(200);
                    // The tape is held through a shared pointer to const, so copies of the reply
                    // share one tape and cannot change it.
                    reply.tape = std::make_shared<const JsonTape>(std::move(*tape));
                    co_return reply;
                }
            }
            co_return replyOf(response.statusCode, response.decodedData());
        }
        // Caught by the last handler of this same try, which throws it on in this mode, so that
        // retry sees it.
        if (!transientOnly)
            throw InvalidStatus(response.statusCode);
        // The status is always 500 here and the real one survives only in the text: a 502 gives
        // 500 with "Exception: Invalid status code: 502".
        co_return replyOf(500, std::nullopt,
                          QStringLiteral("Exception: Invalid status code: ") + QString::number(response.statusCode), server);
    } catch (const HttpError &error) {
        // Still refused after the refresh: the same unauthorised reply as before.
        if (error.response() && error.response()->statusCode == 401)
            co_return replyOf(401, error.response()->data);
        // A 401 has already been answered above in both modes, so it is never tried again.
        if (!transientOnly)
            throw;
        if (error.kind() == HttpError::Kind::Cancelled) {
            ProviderReply reply = replyOf(499, std::nullopt, error.message());
            reply.cancelled = true;
            co_return reply;
        }
        // Throwing hands the error to retry; if no further try succeeds, it comes out in run and
        // is classified there.
        if (ClassifiedCall::_shouldRetryTransportError(error))
            throw;
        // Only lasting failures get here. A refused certificate without a response, for example,
        // becomes 500 with "server".
        co_return failedRequestReply(error, 500, ClassifiedCall::_failureTypeForTransportError(error));
    } catch (const std::exception &failure) {
        if (!transientOnly)
            throw;
        co_return replyOf(500, std::nullopt, QString::fromUtf8(failure.what()), server);
    }
}

} // namespace

bool ClassifiedCall::_shouldRetryTransportError(const HttpError &error)
{
    // Once there is a response, its status alone decides and the kind is not looked at: 503 gives
    // true, 404 gives false.
    if (const auto &response = error.response())
        return response->statusCode >= 502 && response->statusCode <= 504;
    switch (error.kind()) {
    case HttpError::Kind::Timeout:
    case HttpError::Kind::Other:
        return true;
    case HttpError::Kind::Connection:
        return !error.certificateRefused();
    case HttpError::Kind::Cancelled:
    case HttpError::Kind::BadResponse:
        return false;
    }
    // Reached only for a value outside the listed kinds, which is then not retried.
    return false;
}

QString ClassifiedCall::_failureTypeForTransportError(const HttpError &error)
{
    if (const auto &response = error.response(); response && (response->statusCode == 401 || response->statusCode == 403))
        return unauthorized;
    // With refusals handled above, a 504 or a time-out gives "network", and a 404 gives "server".
    return _shouldRetryTransportError(error) ? network : server;
}

QCoro::Task<ProviderReply> ClassifiedCall::run(HttpClient *client, RetryOptions options, ClassifiedCall call)
{
    // Capturing call by reference is sound because it is a by-value parameter of this coroutine,
    // which awaits the retries before it ends.
    auto step = [client, &call] { return attempt(client, call); };
    const QString retryName = call.retryName;
    RetryHook onRetry = [retryName](const std::exception &failure) {
        ResponseLog::line(lcScada(), QStringLiteral("Retrying ") + retryName + QStringLiteral(" due to: ")
                                         + failureText(failure));
    };
    // A cancelled call is not tried again: its token stays cancelled, and a cancellation by
    // the closing client means the client may be gone by the time the wait is over.
    // A call that is not safe to repeat goes again only when the backend cannot have carried
    // it out.
    RetryCondition repeatable = [safe = HttpRequest::isSafeToRepeat(call.method)](const std::exception &failure) {
        if (HttpError::isCancellation(failure))
            return false;
        const auto *error = dynamic_cast<const HttpError *>(&failure);
        // For a method that is not safe to repeat, a failure that is not an HttpError, such as
        // InvalidStatus, counts as possibly carried out and ends the tries.
        return safe || (error && !error->mayHaveBeenCarriedOut());
    };
    std::exception_ptr failure;
    try {
        auto running = retry(std::move(step), std::move(options), std::move(repeatable), std::move(onRetry));
        ProviderReply reply = co_await std::move(running);
        co_return reply;
    } catch (...) {
        // Keeps the exception beyond this handler, so that it can be rethrown below and sorted by
        // type.
        failure = std::current_exception();
    }
    try {
        std::rethrow_exception(failure);
    } catch (const HttpError &error) {
        // Without a reply (or after transient failures only) the connection is to blame.
        const bool networkFault = call.repeat == Repeat::transientOnly || !error.response();
        // With transientOnly, attempt throws on only transient HttpErrors, hence "network" even
        // with a response: a last 503 keeps its status and body. With everyFailure, a 404 gives
        // "server", and a time-out gives 503 with "network".
        co_return failedRequestReply(error, 503, networkFault ? network : server);
    } catch (const std::exception &other) {
        // An InvalidStatus from everyFailure ends here: a last 502 gives 500 with "Invalid status
        // code: 502".
        co_return replyOf(500, std::nullopt, QString::fromUtf8(other.what()), server);
    } catch (...) {
    }
    // Reached only when something not derived from std::exception was thrown, since the other
    // paths have returned.
    co_return replyOf(500, std::nullopt, QStringLiteral("unknown failure"), server);
}
