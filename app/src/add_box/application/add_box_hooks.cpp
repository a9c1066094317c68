/*
 * Holds the one set of hooks the connection pages share and gives each static accessor a fallback
 * for a hook that is not set.
 */
#include "add_box/application/add_box_hooks.h"

#include "common/data/api_client.h"

AddBoxHooks &AddBoxHooks::installed()
{
    static AddBoxHooks hooks;
    return hooks;
}

std::shared_ptr<OpenGrowingArea> AddBoxHooks::area()
{
    // Calling an empty std::function throws, so it is tested first.
    const auto &open = installed().openGrowingArea;
    return open ? open() : nullptr;
}

ControlUnitLocalRepository AddBoxHooks::unit()
{
    const auto &make = installed().unitRepository;
    return make ? make() : ControlUnitLocalRepository(ControlUnitLocalProvider());
}

ControlUnitBackendRepository AddBoxHooks::backend()
{
    const auto &make = installed().backendRepository;
    return make ? make() : ControlUnitBackendRepository(ControlUnitBackendProvider(ApiClient::instance().httpClient()));
}
