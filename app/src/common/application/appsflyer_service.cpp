#include "common/application/appsflyer_service.h"

namespace {

struct AttributionState {
    AttributionSource *handle = nullptr;
    std::optional<QVariantMap> payload;
};

AttributionState &state()
{
    static AttributionState value;
    return value;
}

} // namespace

QCoro::Task<std::optional<QString>> AppsflyerService::getAppsFlyerId()
{
    AttributionSource *handle = state().handle;
    if (!handle)
        co_return std::nullopt;
    try {
        co_return co_await handle->installId();
    } catch (...) {
        co_return std::nullopt;
    }
}

std::optional<QVariantMap> AppsflyerService::latestAppsFlyerAttributionPayload()
{
    return state().payload;
}

void AppsflyerService::setHandle(AttributionSource *handle)
{
    state().handle = handle;
}

void AppsflyerService::setLatestPayload(std::optional<QVariantMap> payload)
{
    state().payload = std::move(payload);
}
