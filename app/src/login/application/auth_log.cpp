/*
 * Defines the logging category that the sign-in code writes its warnings to.
 */
#include "login/application/auth_log.h"

Q_LOGGING_CATEGORY(lcSignIn, "zelvane.signin")
