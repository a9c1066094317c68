#include "main.h"

#include "app/app_wiring.h"
#include "app/bootstrap_app.h"
#include "app/first_page_probe.h"
#include "app/my_app.h"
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
    try {
        ControllerRegistry &registry = ControllerRegistry::instance();
        // Before start-up: its steps already read the token through the session.
        installAppServices(engine, registry);
        const AppBootstrapResult result = co_await bootstrapApp(engine);
        auto *app = new MyApp(result.locale, result.token, result.finishedRegistration, &engine);
        app->build(engine, registry);
    } catch (const std::exception &error) {
        // Nothing is shown: the first frame stays held back.
        qCCritical(lcStartUp) << "Start-up failed:" << error.what();
    }
}
