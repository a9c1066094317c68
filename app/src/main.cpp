#include "main.h"

#include "app/backend_trust.h"
#include "app/bootstrap_app.h"
#include "app/first_page_probe.h"
#include "app/my_app.h"
#include "app/session_end_steps.h"
#include "common/domain/support/network_image_cache.h"
#include "platform/controllers/controller_registry.h"
#include "platform/host/engine.h"

#include <QLoggingCategory>

#include <exception>

namespace {
Q_LOGGING_CATEGORY(lcStartUp, "zelvane.startup")
}

QCoro::Task<> appMain(Engine &engine)
{
    FirstPageProbe::startIfAsked(engine);
    BackendTrust::installFromEnvironment();
    try {
        const AppBootstrapResult result = co_await bootstrapApp(engine);
        ControllerRegistry &registry = ControllerRegistry::instance();
        LogOut::install(std::make_unique<LogOut>(sessionEndSteps(registry)));
        ImageCache::install(std::make_unique<NetworkImageCache>());
        auto *app = new MyApp(result.locale, result.token, result.finishedRegistration, &engine);
        app->build(engine, registry);
    } catch (const std::exception &error) {
        // Nothing is shown: the first frame stays held back.
        qCCritical(lcStartUp) << "Start-up failed:" << error.what();
    }
}
