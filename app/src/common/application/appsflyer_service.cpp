/*
 * Answers attribution queries through one replaceable handle: the install id is awaited from it,
 * the latest payload read at once.
 */
#include "common/application/appsflyer_service.h"

#include "platform/services/attribution_sdk.h"

namespace {

// Returns a reference to the static pointer so that setHandle can assign through it; the
// platform's handle is fetched once, on first use.
AttributionSdk *&handle()
{
    static AttributionSdk *sdk = AttributionSdk::handle();
    return sdk;
}

} // namespace

QCoro::Task<std::optional<QString>> AppsflyerService::getAppsFlyerId()
{
    AttributionSdk *sdk = handle();
    if (!sdk)
        co_return std::nullopt;
    try {
        co_return co_await sdk->installId();
    } catch (...) {
        co_return std::nullopt;
    }
}

std::optional<QVariantMap> AppsflyerService::latestAppsFlyerAttributionPayload()
{
    const AttributionSdk *sdk = handle();
    return sdk ? sdk->latestPayload() : std::nullopt;
}

void AppsflyerService::setHandle(AttributionSdk *sdk)
{
    handle() = sdk;
}
