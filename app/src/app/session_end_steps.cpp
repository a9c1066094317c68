#include "app/session_end_steps.h"

#include "app/app_pages.h"
#include "common/application/app_session.h"
#include "common/application/preferences.h"
#include "common/application/registration_shared_prefs.h"
#include "platform/controllers/controller_registry.h"

namespace {

// The preference operations are synchronous; the steps are tasks.
QCoro::Task<> done()
{
    co_return;
}

} // namespace

LogOutSteps sessionEndSteps(ControllerRegistry &registry)
{
    LogOutSteps steps;
    // Until the token storage is part of the application, the session's copy of the access
    // token is all there is of a signed-in state, and there are no stored tokens to remove.
    steps.isSignedIn = [] { return !AppSession::sessionAuthToken().isEmpty(); };
    steps.sessionAuthToken = [] { return AppSession::sessionAuthToken(); };
    steps.unsubscribePushTopic = [](QString topic) {
        AppSession::fcmUnSubscribe(topic);
        return done();
    };
    steps.removePreference = [](QString key) {
        Preferences::remove(key);
        return done();
    };
    steps.resetFinishedRegistration = [] {
        AppSession::setFinishedRegistration(false);
        return done();
    };
    steps.resetCompanySet = [] {
        RegistrationSharedPrefs().setCompany();
        return done();
    };
    steps.releaseMainMenuController = [&registry] {
        mainMenuController(ControllerRegistration::Mode::AtOnce).remove(registry);
        return done();
    };
    steps.clearSessionAuthToken = [] { AppSession::setSessionAuthToken(QString()); };
    return steps;
}
