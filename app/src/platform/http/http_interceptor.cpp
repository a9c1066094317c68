/*
 * Default handlers that move their argument on unchanged without awaiting anything, so a subclass
 * overrides just the stages it needs.
 */
#include "platform/http/http_interceptor.h"

QCoro::Task<RequestStep> HttpInterceptor::onRequest(HttpRequest request)
{
    co_return RequestStep(std::move(request));
}

QCoro::Task<ResponseStep> HttpInterceptor::onResponse(HttpResponse response)
{
    co_return ResponseStep(std::move(response));
}

QCoro::Task<ErrorStep> HttpInterceptor::onError(HttpError error)
{
    co_return ErrorStep(std::move(error));
}
