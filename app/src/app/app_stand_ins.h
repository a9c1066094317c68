#pragma once

#include <QLocale>

class Translations;

// What the application object takes from the session preferences, the theme and the
// translation tables, until those parts are in the application. Each names the operation
// it stands for.
namespace app_stand_ins {

// AppSession::getInitLocale: the first supported locale with the computer's language,
// else English of the United States.
QLocale getInitLocale();
// The theme of the whole application (AppTheme::_buildThemeMobile): nothing yet.
void applyTheme();
// Language().installInto(translations): no tables yet, so texts show their keys.
void installTranslationTables(Translations &translations);

} // namespace app_stand_ins
