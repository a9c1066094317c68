#pragma once

#include <QLoggingCategory>

struct AppLanguage;
class QWidget;

Q_DECLARE_LOGGING_CATEGORY(lcLanguageChoice)

// The two halves of choosing the interface language, shared by the first-start page and
// the language page.
namespace LanguageChoice {

// Stores the language for the next starts: "selected_language" = the locale's language
// code, "selected_country" = its country code (empty for a locale without one). A store
// that cannot be written throws PreferenceError.
void save(const AppLanguage &language);

// Makes it the interface language: every view that shows translated texts rebuilds in it
// before this returns.
void apply(const AppLanguage &language);

} // namespace LanguageChoice

// Takes the keyboard focus away from the window of `field` (after a menu choice).
void clearFocusOf(QWidget *field);
