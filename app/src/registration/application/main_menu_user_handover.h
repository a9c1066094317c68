#pragma once

#include "common/models/company_user_model.h"

#include <QCoroTask>

#include <functional>

// What the sign-in completion and the organisation creation hand a freshly loaded user to:
// the main menu's controller, when one is registered. Without one the main menu loads the
// user itself when its page opens.
class MainMenuUserSink {
public:
    virtual ~MainMenuUserSink();

    virtual QCoro::Task<> setUserData(Me user) = 0;
    virtual void ensureSelectedCompanyRole() = 0;
    virtual void markNeedsRefreshOnNextPageOpen() = 0;
};

// Finds the registered main menu. The main menu installs its look-up (its controller in the
// registry, or nullptr while none is registered); until then nobody takes the user.
class MainMenuUserHandover {
public:
    MainMenuUserHandover() = delete;

    using Lookup = std::function<MainMenuUserSink *()>;
    // An empty look-up restores the default (nobody).
    static void setLookup(Lookup lookup);
    static MainMenuUserSink *registered();
};
