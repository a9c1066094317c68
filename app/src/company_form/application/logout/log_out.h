#pragma once

#include "platform/async/shared_result.h"
#include "platform/services/app_wide_service.h"

#include <QCoroTask>
#include <QString>

#include <functional>

// What the session end does, step by step, in the services that own each piece of the
// session. A step left empty is skipped, except three that have the application's own
// default: the local tables (DataRepository) and the current route and stack replacement
// (the application's navigator).
struct LogOutSteps {
    // A signed-in state is present: an access token in memory, or the session's copy of it.
    std::function<bool()> isSignedIn;
    // The session's copy of the access token ("" when nobody is signed in); it is also the
    // push topic to leave.
    std::function<QString()> sessionAuthToken;
    std::function<QCoro::Task<>(QString topic)> unsubscribePushTopic;
    std::function<QCoro::Task<>()> clearLocalTables;
    std::function<QCoro::Task<>(QString key)> removePreference;
    std::function<QCoro::Task<>()> resetFinishedRegistration;
    std::function<QCoro::Task<>()> resetCompanySet;
    // Not awaited; only when such a controller is registered.
    std::function<void()> closeMarketingSocket;
    // Deletes the main menu's controller when one is registered (which stops its network
    // watcher).
    std::function<QCoro::Task<>()> releaseMainMenuController;
    // Removes both tokens from memory and from where they are stored.
    std::function<QCoro::Task<>()> clearStoredTokens;
    std::function<void()> forgetTokensInMemory;
    std::function<void()> clearSessionAuthToken;
    std::function<QString()> currentRouteName;
    // Replaces the whole navigation stack by the named route; nothing without a navigator.
    std::function<void(QString route)> replaceStackWith;
    // The access token held in memory now ("" when none). Once the removal of the stored
    // tokens has emptied the memory copy, a token here was stored by a sign-in since.
    std::function<QString()> accessToken;
};

// Signs the user out of the whole application: empties the local tables, resets the
// registration state, releases the main menu, clears the tokens and shows the login page.
// Callers that come while a sign-out runs wait for that run instead of starting another;
// after a sign-out, further calls do nothing until someone signs in again. Every step's
// failure is logged and passed over, so the user always ends on the login page with the
// tokens gone; only a failure to navigate reaches the callers.
//
// A run ends the session that was held when it began, and nothing after it. The start
// without a session runs it too (the main menu's user request is refused without a token);
// that run shows no page, since the start's own page is on screen already and the user may
// be signing in by the time a slow keychain lets the run end. A sign-in that stores new
// tokens while the old ones are being removed keeps its session and its page.
//
// A step must not itself await logout(): it would wait for its own run.
class LogOut : public AppWideService<LogOut, LogOut> {
public:
    // Until the application installs its steps: the local tables are cleared and the
    // login page is shown.
    LogOut();
    explicit LogOut(LogOutSteps steps);

    // The application's session end.
    static QCoro::Task<> logout();

    QCoro::Task<> signOut();

private:
    QCoro::Task<> _run();
    // True when a sign-in stored a new session meanwhile: it is left as it is.
    QCoro::Task<bool> _clearTokens();
    QCoro::Task<> _removeStoredTokens(bool firstAttempt);
    bool _holdsNewSession() const;

    LogOutSteps _steps;
    bool _hasLoggedOut = false;
    SharedResult<void> _running;
};
