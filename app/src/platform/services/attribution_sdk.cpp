/*
 * Hands out a null handle, so callers must check it.
 */
#include "platform/services/attribution_sdk.h"

AttributionSdk::~AttributionSdk() = default;

AttributionSdk *AttributionSdk::handle()
{
    return nullptr;
}
