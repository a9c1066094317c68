#pragma once

#include <QString>

// Values the sign-in screens keep for the application-close event.
// The onboarding page the user is on: 0 before the onboarding starts, then 1, 2, ...
inline int onboardingPageNumber = 0;
// The code page's last action; nothing changes it from the empty text so far.
inline QString codePageActionText;
