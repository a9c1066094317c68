#include "app/session_end_steps.h"

#include "app/app_pages.h"
#include "common/session/app_session.h"
#include "common/application/direct_marketing_socket_controller.h"
#include "common/session/preferences.h"
#include "common/session/registration_shared_prefs.h"
#include "common/data/token_storage.h"
#include "platform/controllers/controller_registry.h"
#include "wizard/growing_area_changes.h"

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
    steps.isSignedIn = [] {
        const std::optional<QString> token = TokenStorage::token();
        return (token && !token->isEmpty()) || !AppSession::sessionAuthToken().isEmpty();
    };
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
    steps.closeMarketingSocket = [&registry] {
        if (registry.isRegistered<DirectMarketingSocketController>())
            registry.find<DirectMarketingSocketController>()->closeSocket(); // not awaited
    };
    steps.releaseMainMenuController = [&registry] {
        mainMenuController(ControllerRegistration::Mode::AtOnce).remove(registry);
        // The growing areas the session saved go with the main menu's session state.
        GrowingAreaChanges::instance().clear();
        return done();
    };
    // Clearing forgets the tokens in memory before it removes the stored ones, so a failed
    // removal leaves none in memory either.
    steps.clearStoredTokens = [] { return TokenStorage::clear(); };
    steps.clearSessionAuthToken = [] { AppSession::setSessionAuthToken(QString()); };
    steps.accessToken = [] { return TokenStorage::token().value_or(QString()); };
    return steps;
}
