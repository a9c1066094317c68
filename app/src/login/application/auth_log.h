#pragma once

#include <QLoggingCategory>

// The developer log of the sign-in, registration and onboarding screens. No line carries a
// one-time code or a token.
Q_DECLARE_LOGGING_CATEGORY(lcSignIn)
