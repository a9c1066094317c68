#pragma once

#include <memory>

// The app-wide instance of one platform service. The host installs the platform's
// implementation when it registers its plug-ins; until then, and in tests that install
// nothing, the inert implementation stands in.
template<typename Service, typename Inert>
class ServiceSlot {
public:
    Service &get()
    {
        if (!_service)
            _service = std::make_unique<Inert>();
        return *_service;
    }

    // nullptr goes back to the inert implementation.
    void install(std::unique_ptr<Service> service) { _service = std::move(service); }

private:
    std::unique_ptr<Service> _service;
};
