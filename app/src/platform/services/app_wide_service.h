#pragma once

#include <memory>

// Gives a platform service interface one app-wide instance. The host installs the
// platform's implementation when it registers its plug-ins; until then, and in tests that
// install nothing, the inert implementation stands in. Each service instantiates this once,
// in its own source file (see app_wide_service_impl.h), so there is one instance per process.
template<typename Service, typename Inert>
class AppWideService {
public:
    static Service &instance();
    // nullptr goes back to the inert implementation.
    static void install(std::unique_ptr<Service> service);

private:
    static std::unique_ptr<Service> &installed();
};
