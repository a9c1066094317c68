/*
 * Writes the chosen language to the preferences, switches the translations to its locale, and
 * clears a window's keyboard focus.
 */
#include "language_and_region/language/application/language_choice.h"

#include "common/session/preferences.h"
#include "language_and_region/language/data/app_language.h"
#include "platform/translations/translations.h"

#include <QWidget>

Q_LOGGING_CATEGORY(lcLanguageChoice, "zelvane.language")

void LanguageChoice::save(const AppLanguage &language)
{
    // Two separate writes: if the second throws, the first is not taken back.
    Preferences::setString(QStringLiteral("selected_language"), language.locale.languageCode());
    Preferences::setString(QStringLiteral("selected_country"), language.locale.countryCode());
}

void LanguageChoice::apply(const AppLanguage &language)
{
    Translations::instance().setLocale(language.locale.toQLocale());
}

void clearFocusOf(QWidget *field)
{
    // The widget losing focus may be another one than `field`; a null field is ignored.
    if (field && field->window())
        if (QWidget *focused = field->window()->focusWidget())
            focused->clearFocus();
}
