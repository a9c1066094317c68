#pragma once

#include "platform/http/http_error.h"
#include "platform/http/http_request.h"
#include "platform/http/http_response.h"

#include <QCoroTask>

#include <variant>

// What a request interceptor decides: hand the (possibly changed) request on, or reject
// it with an error.
using RequestStep = std::variant<HttpRequest, HttpError>;
// What a response interceptor decides: hand the response on, or reject it with an error.
using ResponseStep = std::variant<HttpResponse, HttpError>;
// What an error interceptor decides: hand the error on, or resolve it into a response
// (for instance the response of the same request sent again).
using ErrorStep = std::variant<HttpError, HttpResponse>;

// One link of a client's chain. The client runs the interceptors in the order they were
// added, for each stage:
// - onRequest before the request goes out; a rejection skips the network;
// - onResponse for a response whose status the request accepts;
// - onError for every error (a rejection, a transport failure, a refused status, a
//   cancellation); the first interceptor that resolves it ends the chain, and its
//   response goes to the caller.
// Each handler may await (a token refresh, a replay). The defaults hand everything on.
class HttpInterceptor {
public:
    virtual ~HttpInterceptor() = default;

    virtual QCoro::Task<RequestStep> onRequest(HttpRequest request);
    virtual QCoro::Task<ResponseStep> onResponse(HttpResponse response);
    virtual QCoro::Task<ErrorStep> onError(HttpError error);
};
