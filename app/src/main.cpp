#include "main.h"

#include "app/app_wiring.h"
#include "app/bootstrap_app.h"
#include "app/first_page_probe.h"
#include "app/my_app.h"
#include "app/start_up_trace.h"
#include "platform/controllers/controller_registry.h"
#include "platform/host/engine.h"

#include <QLoggingCategory>

#include <exception>

namespace {
Q_LOGGING_CATEGORY(lcStartUp, "zelvane.startup")
}

QCoro::Task<> appMain(Engine &engine)
{
#ifdef NDEBUG
    // The developer log (the application's debug lines: each reply's status and redacted
    // body, step by step) stays out of a release build's output, where making those texts
    // costs many times what reading the replies does. QT_LOGGING_RULES still turns it on.
    QLoggingCategory::setFilterRules(QStringLiteral("zelvane.*.debug=false"));
#endif
    StartUpTrace::mark("library entry point");
    FirstPageProbe::startIfAsked(engine);
    try {
        ControllerRegistry &registry = ControllerRegistry::instance();
        // Before start-up: its steps already read the token through the session.
        installAppServices(engine, registry);
        const AppBootstrapResult result = co_await bootstrapApp(engine);
        StartUpTrace::mark("start-up steps (core app, consent, attribution, tokens, locale)");
        auto *app = new MyApp(result.locale, result.token, result.finishedRegistration, &engine);
        app->build(engine, registry);
        StartUpTrace::mark("first page built");
    } catch (const std::exception &error) {
        // Nothing is shown: the first frame stays held back.
        qCCritical(lcStartUp) << "Start-up failed:" << error.what();
    }
}
