#pragma once

#include "platform/controllers/controller_registry.h"
#include "tech_maps/application/additional_techmap_data_cache_controller.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// The app-wide cache of the companies that own maps, as the map lists of the inner page and
// of the crop planting reach it.
inline AdditionalTechmapDataCacheController *techmapCompanyCache(ControllerRegistry &registry)
{
    return registry.isRegistered<AdditionalTechmapDataCacheController>() ? registry.find<AdditionalTechmapDataCacheController>()
                                                                        : nullptr;
}

// The company from the cache, asked of the backend when it is not cached yet; none without a
// cache or an id.
inline QCoro::Task<std::optional<AdditionalCompanyDataShort>> fetchTechmapCompany(ControllerRegistry *registry, QString companyId)
{
    AdditionalTechmapDataCacheController *cache = techmapCompanyCache(*registry);
    if (!cache || companyId.isEmpty())
        co_return std::nullopt;
    std::optional<QString> id(std::move(companyId));
    auto fetching = cache->fetchCompany(std::move(id));
    co_return co_await std::move(fetching);
}
