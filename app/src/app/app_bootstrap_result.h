#pragma once

#include "common/session/app_locale.h"

#include <QString>

#include <optional>

// What start-up found: the locale to start in (the saved one, else the computer's when its
// language is supported, else absent), the access token and whether registration was
// finished.
struct AppBootstrapResult {
    std::optional<AppLocale> locale;
    std::optional<QString> token;
    bool finishedRegistration = false;
};
