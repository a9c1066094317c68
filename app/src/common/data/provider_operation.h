#pragma once

#include "common/data/provider_reply.h"
#include "common/data/status_rule.h"
#include "platform/http/cancel_token.h"
#include "platform/http/http_request.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

struct HttpResponse;

// The check a request step applies to an accepted response's status itself.
enum class StatusCheck {
    none,
    below500,        // a missing status or one of 500 and more fails ("Invalid status code: N")
    upTo500,         // a missing status or one above 500 fails
    exactly200Or201, // anything but 200 and 201 fails
    exactly200,      // anything but 200 fails
};

// What the reply carries of the body, and which shape it must have.
enum class BodyCheck {
    object,        // a JSON object, else the step fails
    array,         // a JSON list, else the step fails
    unchanged,     // whatever the client decoded
    objectOrEmpty, // the body when it is an object, else an empty object; never fails
    statusOnly,    // no body in the reply
};

// What a request step does with a failure: turn it into a reply, or raise it so that the
// retry wrapper repeats the step.
enum class ReplyConversion {
    convert,            // everything becomes 500
    convertMarkCancel,  // a cancellation becomes 499 with "cancelled"; the rest 500
    convertPlainCancel, // a cancellation becomes 499; the rest 500
    passCancel,         // a cancellation is raised to the caller (never repeated); the rest 500
    retryTransport,     // a cancellation becomes 499; transport failures are repeated; the rest 500
    retryAllButCancel,  // like retryTransport, and a failed status check is repeated too
    diagnostic,         // a cancellation becomes 499; a transport failure reports its status,
                        // body and text; the rest 500
};

// One operation of a provider, as data: every provider keeps a table of these.
struct ProviderOperation {
    const char *name = "";
    QByteArray method = "GET";
    StatusRule rule = StatusRule::below500Except401;
    StatusCheck statusCheck = StatusCheck::below500;
    BodyCheck body = BodyCheck::object;
    ReplyConversion conversion = ReplyConversion::convert;
    // Put the address that answered into the reply.
    bool withRealUri = false;
    // For the large replies of an object, list or unchanged check: the client leaves the
    // accepted body undecoded and the reply carries it as JsonTape read it (ProviderReply::tape;
    // the unchanged check takes an object or a list there). A body the tape refuses, or of
    // another shape, is decoded and checked as in any operation, so the same bodies pass and
    // fail; logResponse and answerFirst read it with decodedData().
    bool bodyFromBytes = false;
    // Whether a retrying conversion may send the request again after the backend may have
    // carried it out (a dropped connection after sending, a failing server, no answer in
    // time). Unset: every method but POST (HttpRequest::isSafeToRepeat). Otherwise it goes
    // again only after a refusal or when it never went out whole.
    std::optional<bool> safeToRepeat{};
    // The prefix of the line logged before a repeated attempt.
    const char *retryLine = "Retrying due to: ";
    // The operation's own log lines, called when a response arrives, before any check.
    void (*logResponse)(const HttpResponse &response) = nullptr;
    // Statuses the operation answers itself before its checks (a 403 that shows the
    // no-access pop-up, say): the reply, or nothing to go on with the checks. Called after
    // logResponse.
    std::optional<ProviderReply> (*answerFirst)(const HttpResponse &response) = nullptr;
};

// The per-call part of a request: address, query, body and the caller's cancel token.
struct ProviderRequest {
    QString url{};
    QList<std::pair<QString, QString>> query{};
    HttpBody body{};
    std::optional<CancelToken> cancelToken{};
    // Header fields of the operation's own (an "Authorization" here keeps ApiClient's off).
    HttpHeaders headers{};
    // Values of this call that no log line may show, whatever field or text of a reply
    // they turn up in; the response's request carries them as the extra value "logSecrets".
    QStringList logSecrets{};
};
