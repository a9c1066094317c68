#pragma once

#include "common/data/provider_operation.h"
#include "common/data/provider_reply.h"
#include "platform/async/retry.h"

#include <QCoroTask>

class HttpClient;

// What every provider shares: the HTTP client (ApiClient's, for the backend) and the retry
// options given at construction. An operation is one request step, described by a
// ProviderOperation, run inside the retry wrapper:
//
// - the step sends the request with the operation's status rule, applies its own status
//   check and its body check, and completes with a reply;
// - a failure of the step goes to the operation's conversion: most conversions turn every
//   failure into a reply at once (so one request goes out), the retrying ones raise
//   transport failures (and failed status checks) so the wrapper repeats the step; a POST
//   (unless the operation says it is safe to repeat) only after a refusal or when it never
//   went out whole, since the backend may have made what it asks for before the answer was
//   lost (HttpError::mayHaveBeenCarriedOut);
// - when the wrapper gives up, the reply is 500 (a passed-on cancellation is raised).
//
// The provider object may go away while an operation runs: the running operation keeps
// copies of what it needs.
class BackendProvider {
public:
    explicit BackendProvider(HttpClient &client, RetryOptions retryOptions = {});

    HttpClient &client() const { return *_client; }
    const RetryOptions &retryOptions() const { return _retryOptions; }

    // Never fails, except that a passCancel operation raises the cancellation (HttpError).
    QCoro::Task<ProviderReply> perform(const ProviderOperation &operation, ProviderRequest request) const;

private:
    HttpClient *_client;
    RetryOptions _retryOptions;
};
