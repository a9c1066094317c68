#pragma once

#include "platform/services/app_wide_service.h"

// Included only by the source file of the one service it is instantiated for.

template<typename Service, typename Inert>
Service &AppWideService<Service, Inert>::instance()
{
    auto &service = installed();
    if (!service)
        service = std::make_unique<Inert>();
    return *service;
}

template<typename Service, typename Inert>
void AppWideService<Service, Inert>::install(std::unique_ptr<Service> service)
{
    installed() = std::move(service);
}

template<typename Service, typename Inert>
std::unique_ptr<Service> &AppWideService<Service, Inert>::installed()
{
    static std::unique_ptr<Service> service;
    return service;
}
