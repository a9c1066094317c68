#pragma once

#include "platform/controllers/controller.h"

#include <QCoroTask>
#include <QProperty>

// The two roads of the login page. Each button has its own loading flag, set before the
// consent step and cleared once the next page was started, so a second press of the same
// button does nothing meanwhile.
class LoginPageController : public Controller {
    Q_OBJECT
public:
    // The registration button's consent step runs.
    QProperty<bool> isLoading{false};
    // The login button's consent step runs.
    QProperty<bool> isLoadingWhite{false};

    // Consent, then "/emailInputLoginPage" above the login page.
    QCoro::Task<> loginButtonClick();
    // Consent, then the onboarding or the registration form (RegisterNavigationStatus).
    QCoro::Task<> registerButtonClick();
    QCoro::Task<> requestTrackingPermission();
    void setIsLoadingWhite(bool value);
};
