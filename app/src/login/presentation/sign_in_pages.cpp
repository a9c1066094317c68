/*
 * Describes how the pages of the sign-in, registration and onboarding routes are made, without
 * making them: each function returns a PageSpec with a name and a way to build the widget. Where a
 * page works on one controller, pageOn ties the page type to the controller type. The start and
 * onboarding pages get the whole registry instead.
 */
#include "login/presentation/sign_in_pages.h"

#include "platform/navigation/page_on.h"
#include "login/application/email_validator.h"
#include "login/application/user_login_controller.h"
#include "login/presentation/email_input_page.h"
#include "login/presentation/login_page.h"
#include "onboarding/presentation/onboarding_page.h"
#include "registration/application/code_validator.h"
#include "registration/application/company_controller.h"
#include "registration/application/registration_controller.h"
#include "registration/presentation/pages/code_page.h"
#include "registration/presentation/pages/company_form.h"
#include "registration/presentation/pages/registration_page.h"
#include "registration/purposes_for_registration/purposes_for_registration_functionality_page_controller.h"
#include "registration/purposes_for_registration/purposes_for_registration_reasons_page_controller.h"
#include "registration/purposes_for_registration/purposes_page.h"

namespace SignInPages {

// The page takes the registry because it looks up the login controller only when the login page is
// being built, after its button was pressed.
PageSpec startPage()
{
    return {QStringLiteral("StartPage"), [](ControllerRegistry &registry) -> QWidget * { return new StartPage(registry); }};
}

PageSpec emailInputPage()
{
    // Kept in a local, since a further controller is added to the finished spec before it is
    // returned.
    PageSpec spec = pageOn<EmailInputPage, EmailValidator>("EmailInputPage");
    // The page itself never reads the sign-in record; it is made with the page all the same,
    // so that it lives and goes with the route like the page's own controller.
    spec.lookUpFirst = {ControllerRegistration::of<UserLoginController>(ControllerRegistration::Mode::Lazy)};
    return spec;
}

// The name is spelled by hand and the compiler does not compare it with the page type, so a rename
// has to change both.
PageSpec codePage()
{
    return pageOn<CodePage, CodeValidator>("CodePage");
}

PageSpec registrationPage()
{
    return pageOn<RegistrationPage, RegistrationController>("RegistrationPage");
}

PageSpec companyPage()
{
    return pageOn<CompanyPage, CompanyController>("CompanyPage");
}

PageSpec onboardingPage()
{
    return {QStringLiteral("OnboardingPage"),
            [](ControllerRegistry &registry) -> QWidget * { return new OnboardingPage(registry); }};
}

PageSpec purposesForRegistrationReasonsPage()
{
    return pageOn<PurposesForRegistrationReasonsPage, PurposesForRegistrationReasonsPageController>(
        "PurposesForRegistrationReasonsPage");
}

PageSpec purposesForRegistrationFunctionalityPage()
{
    return pageOn<PurposesForRegistrationFunctionalityPage, PurposesForRegistrationFunctionalityPageController>(
        "PurposesForRegistrationFunctionalityPage");
}

} // namespace SignInPages
