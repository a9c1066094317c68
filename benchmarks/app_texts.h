#pragma once

// The application's own font and texts, in English, so that a benchmark's window shows and
// measures what the application's would.

#include "common/styles/app_theme.h"
#include "localisation/language.h"
#include "platform/translations/translations.h"

#include <QLocale>

inline void loadAppFontsAndTexts()
{
    AppFonts::load();
    Language().installInto(Translations::instance());
    Translations::instance().setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
}
