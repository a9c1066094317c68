/*
 * Runs one backend operation from request to ProviderReply, repeating it where its conversion
 * allows. perform starts backendRun, which hands retry a step that makes one backendAttempt per
 * try. The attempt sends the request, checks status and body, and passes any failure to
 * convertFailure, which either returns a reply or raises the failure again. Only raised failures
 * reach retryConditionOf, which decides on another try; what is left after that becomes a 500
 * reply or, for passCancel, a raised cancellation. The ProviderOperation travels as a pointer
 * through all of this, so it has to outlive the run.
 */
#include "common/data/backend_provider.h"

#include "common/data/backend_log.h"
#include "common/models/json_fields.h"
#include "platform/http/http_client.h"
#include "platform/http/http_error.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <memory>
#include <optional>
#include <stdexcept>

namespace {

// The step's own status check refused the status; repeated by retryAllButCancel.
class InvalidStatusError : public std::runtime_error {
public:
    explicit InvalidStatusError(int status)
        : std::runtime_error("Invalid status code: " + std::to_string(status))
        , _status(status)
    {
    }

    int status() const { return _status; }

private:
    // Kept as a number because retryConditionOf asks whether this status counts as a refusal.
    int _status;
};

// The body has another shape than the operation needs.
class BodyShapeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A success response whose body is not JSON at all.
class UnreadableBodyError : public BodyShapeError {
public:
    // A type of its own, so that failedReply can tell this case from other shape errors and set
    // unreadableBody.
    UnreadableBodyError()
        : BodyShapeError("The response body is not JSON")
    {
    }
};

bool isCancellation(const std::exception_ptr &failure)
{
    // An exception_ptr shows its type only when raised again, hence the rethrow and catch.
    try {
        std::rethrow_exception(failure);
    } catch (const HttpError &error) {
        return error.kind() == HttpError::Kind::Cancelled;
    } catch (...) {
        return false;
    }
}

bool isTransportFailure(const std::exception &failure)
{
    return dynamic_cast<const HttpError *>(&failure) && !HttpError::isCancellation(failure);
}

QString backendFailureText(const std::exception &failure)
{
    if (const auto *error = dynamic_cast<const HttpError *>(&failure))
        return error->toString();
    return QString::fromUtf8(failure.what());
}

bool isJsonText(const QByteArray &body)
{
    // QJsonDocument takes only an object or a list at the top, so the body is wrapped in brackets:
    // "abc" in quotes becomes a one-item list and parses, while bare text such as abc does not. An
    // empty body becomes [] and counts as JSON.
    QJsonParseError error{};
    QJsonDocument::fromJson('[' + body + ']', &error);
    return error.error == QJsonParseError::NoError;
}

void checkStatus(StatusCheck check, int status)
{
    // Both range checks also refuse a status of zero or less. A 404 passes below500 and upTo500; a
    // 500 passes only upTo500 of the two; a 501 passes neither.
    bool refused = false;
    switch (check) {
    case StatusCheck::none:
        break;
    case StatusCheck::below500:
        refused = status <= 0 || status >= 500;
        break;
    case StatusCheck::upTo500:
        refused = status <= 0 || status > 500;
        break;
    case StatusCheck::exactly200Or201:
        refused = status != 200 && status != 201;
        break;
    case StatusCheck::exactly200:
        refused = status != 200;
        break;
    }
    if (refused)
        throw InvalidStatusError(status);
}

void checkShape(const HttpResponse &response, const QJsonValue &data, bool fits, const char *expected)
{
    if (fits)
        return;
    // A decoded string may be a real JSON string or text that never parsed, and the raw body tells
    // which. Only a 2xx response can count as unreadable; with a 404 the same body gives the plain
    // shape error.
    const bool success = response.statusCode >= 200 && response.statusCode <= 299;
    if (success && data.isString() && !isJsonText(response.rawBody))
        throw UnreadableBodyError();
    throw BodyShapeError(std::string("The response body is not ") + expected);
}

// The body of a bodyFromBytes operation as the tape reads it, when the tape takes it and it
// has the shape the operation checks for; else the body goes the decoded way.
std::shared_ptr<const JsonTape> fittingTape(const ProviderOperation &operation, const HttpResponse &response)
{
    const bool checked = operation.body == BodyCheck::object || operation.body == BodyCheck::array;
    // objectOrEmpty and statusOnly go the decoded way even when bodyFromBytes is set.
    if (!operation.bodyFromBytes || (!checked && operation.body != BodyCheck::unchanged))
        return nullptr;
    std::optional<JsonTape> tape = JsonTape::parse(response.rawBody);
    if (!tape)
        return nullptr;
    // The unchanged check passes whatever came; the tape only ever holds an object or a list.
    const JsonTapeValue root = tape->root();
    // A wrong shape is not an error yet: the null result sends the body to checkShape, which
    // raises it.
    if (checked && (operation.body == BodyCheck::object ? !root.isObject() : !root.isArray()))
        return nullptr;
    return std::make_shared<const JsonTape>(std::move(*tape));
}

ProviderReply backendReplyOf(const ProviderOperation &operation, const HttpResponse &response)
{
    ProviderReply reply = ProviderReply::status(response.statusCode);
    if (operation.withRealUri)
        reply.realUri = response.realUrl.toString();
    // A reply carries its body either in the tape or in result. realUri is set before this point,
    // so both ways have it.
    reply.tape = fittingTape(operation, response);
    if (reply.tape)
        return reply;

    const QJsonValue data = response.decodedData();
    switch (operation.body) {
    case BodyCheck::object:
        checkShape(response, data, data.isObject(), "a JSON object");
        reply.result = data;
        break;
    case BodyCheck::array:
        checkShape(response, data, data.isArray(), "a JSON list");
        reply.result = data;
        break;
    case BodyCheck::unchanged:
        reply.result = data;
        break;
    case BodyCheck::objectOrEmpty:
        // This check cannot fail: a list, a string or null all turn into an empty object.
        reply.result = data.isObject() ? data : QJsonValue(QJsonObject());
        break;
    case BodyCheck::statusOnly:
        break;
    }
    return reply;
}

// The reply for a failure that ends the operation: 500, marked when the body was unreadable.
ProviderReply failedReply(const std::exception_ptr &failure)
{
    // The status the backend sent is dropped here: a 404 refused by exactly200 reaches the caller
    // as 500.
    ProviderReply reply = ProviderReply::status(500);
    try {
        std::rethrow_exception(failure);
    } catch (const UnreadableBodyError &) {
        reply.unreadableBody = true;
    } catch (...) {
    }
    return reply;
}

ProviderReply cancelledReply(bool marked)
{
    ProviderReply reply = ProviderReply::status(499);
    reply.cancelled = marked;
    return reply;
}

ProviderReply diagnosticReply(const HttpError &error)
{
    // Unlike failedReply, this keeps the backend's own status and body when the error carries a
    // response, and uses 500 only when there is none.
    ProviderReply reply = ProviderReply::status(error.response() ? error.response()->statusCode : 500);
    if (error.response())
        reply.result = error.response()->decodedData();
    reply.transportError = error.toString();
    return reply;
}

// What the step does with its failure: a reply, or the failure raised again.
ProviderReply convertFailure(const ProviderOperation &operation, const std::exception_ptr &failure)
{
    bool cancelled = false;
    // Also serves as the mark of a transport failure: it is filled only for an HttpError that is
    // not a cancellation.
    std::optional<ProviderReply> diagnostic;
    try {
        std::rethrow_exception(failure);
    } catch (const HttpError &error) {
        cancelled = error.kind() == HttpError::Kind::Cancelled;
        if (!cancelled)
            diagnostic = diagnosticReply(error);
    } catch (...) {
    }
    const bool transport = diagnostic.has_value();

    switch (operation.conversion) {
    case ReplyConversion::convert:
        break;
    case ReplyConversion::convertMarkCancel:
        if (cancelled)
            return cancelledReply(true);
        break;
    case ReplyConversion::convertPlainCancel:
        if (cancelled)
            return cancelledReply(false);
        break;
    case ReplyConversion::diagnostic:
        if (cancelled)
            return cancelledReply(false);
        if (transport)
            return *diagnostic;
        break;
    case ReplyConversion::passCancel:
        if (cancelled)
            std::rethrow_exception(failure);
        break;
    case ReplyConversion::retryTransport:
        if (cancelled)
            return cancelledReply(false);
        if (transport)
            std::rethrow_exception(failure);
        break;
    case ReplyConversion::retryAllButCancel:
        if (cancelled)
            return cancelledReply(false);
        // Body shape errors are raised here too, but retryConditionOf declines them, so they are
        // not repeated.
        std::rethrow_exception(failure); // the retry condition decides what is repeated
    }
    // Reached by whatever the chosen conversion neither answered nor raised, such as a failed
    // status check under retryTransport, which is therefore not repeated.
    return failedReply(failure);
}

QCoro::Task<ProviderReply> backendAttempt(HttpClient *client, const ProviderOperation *operation, ProviderRequest request)
{
    std::exception_ptr failure;
    try {
        HttpRequest http;
        http.method = operation->method;
        http.url = std::move(request.url);
        http.query = std::move(request.query);
        http.body = std::move(request.body);
        // This rule is applied by the client; statusCheck below is a second gate, for responses
        // that got through the first.
        http.acceptStatus = statusAcceptance(operation->rule);
        http.keepAcceptedBodyRaw = operation->bodyFromBytes;
        http.cancelToken = std::move(request.cancelToken);
        http.headers = std::move(request.headers);
        if (!request.logSecrets.isEmpty())
            http.extra.insert(QStringLiteral("logSecrets"), request.logSecrets);
        auto sending = client->send(std::move(http));
        const HttpResponse response = co_await std::move(sending);
        // Runs ahead of the checks, so a response that they refuse is logged as well.
        if (operation->logResponse)
            operation->logResponse(response);
        // An answer given here ends the attempt and skips both the status check and the body
        // check.
        if (operation->answerFirst) {
            if (std::optional<ProviderReply> answer = operation->answerFirst(response))
                co_return std::move(*answer);
        }
        // The status comes before the body, so an error page under a refused status is reported as
        // a status failure, which retryAllButCancel may repeat, and not as a shape error.
        checkStatus(operation->statusCheck, response.statusCode);
        co_return backendReplyOf(*operation, response);
    } catch (...) {
        failure = std::current_exception();
    }
    co_return convertFailure(*operation, failure);
}

RetryCondition retryConditionOf(const ProviderOperation &operation)
{
    // The operation's own setting wins; the HTTP method decides only when none is given.
    const bool safe = operation.safeToRepeat.value_or(HttpRequest::isSafeToRepeat(operation.method));
    return [conversion = operation.conversion, safe](const std::exception &failure) {
        // isTransportFailure has established the type, so the static_cast needs no check of its
        // own.
        if (isTransportFailure(failure))
            return safe || !static_cast<const HttpError &>(failure).mayHaveBeenCarriedOut();
        const auto *refused = dynamic_cast<const InvalidStatusError *>(&failure);
        // Under exactly200 with retryAllButCancel, a 503 is repeated if the operation is safe to
        // repeat; otherwise only if isRefusal accepts 503.
        return conversion == ReplyConversion::retryAllButCancel && refused
            && (safe || HttpError::isRefusal(refused->status()));
    };
}

QCoro::Task<ProviderReply> backendRun(HttpClient *client, RetryOptions options, const ProviderOperation *operation,
                               ProviderRequest request)
{
    // Each attempt gets its own copy of the request, so a form body is built anew.
    auto step = [client, operation, &request]() { return backendAttempt(client, operation, request); };
    RetryHook onRetry = [operation](const std::exception &failure) {
        qCDebug(lcBackend).noquote() << QString::fromUtf8(operation->retryLine) + backendFailureText(failure);
    };
    std::exception_ptr failure;
    try {
        // The step refers to request in this coroutine's frame, so the retry run has to be awaited
        // here and must not outlive the frame.
        auto running = retry(std::move(step), std::move(options), retryConditionOf(*operation),
                             std::move(onRetry));
        ProviderReply reply = co_await std::move(running);
        co_return reply;
    } catch (...) {
        failure = std::current_exception();
    }
    // convertFailure lets a cancellation out only for passCancel, and this hands it on to whoever
    // awaits perform.
    if (operation->conversion == ReplyConversion::passCancel && isCancellation(failure))
        std::rethrow_exception(failure);
    co_return failedReply(failure);
}

} // namespace

BackendProvider::BackendProvider(HttpClient &client, RetryOptions retryOptions)
    : _client(&client)
    , _retryOptions(std::move(retryOptions))
{
}

QCoro::Task<ProviderReply> BackendProvider::perform(const ProviderOperation &operation, ProviderRequest request) const
{
    // The options are copied into the coroutine at the call, but client and operation go as bare
    // pointers and must stay alive until it ends.
    return backendRun(_client, _retryOptions, &operation, std::move(request));
}
