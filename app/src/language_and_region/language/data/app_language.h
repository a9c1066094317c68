#pragma once

#include "common/session/app_locale.h"

#include <QString>

// A language the interface can be shown in: its code, its name in that language (as the
// lists show it) and the locale chosen with it. Two values are the same language when
// their codes are equal.
struct AppLanguage {
    QString code;
    QString name;
    AppLocale locale;

    friend bool operator==(const AppLanguage &a, const AppLanguage &b) { return a.code == b.code; }
};
