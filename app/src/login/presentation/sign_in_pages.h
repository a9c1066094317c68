#pragma once

#include "platform/navigation/page_on.h"

// The pages of the sign-in, registration and onboarding routes, each built on the controller
// its route registered.
namespace SignInPages {
PageSpec startPage();
PageSpec emailInputPage();
PageSpec codePage();
PageSpec registrationPage();
PageSpec companyPage();
PageSpec onboardingPage();
PageSpec purposesForRegistrationReasonsPage();
PageSpec purposesForRegistrationFunctionalityPage();
} // namespace SignInPages
