/*
 * Holds the fixed list of interface languages, built on the first call and shared by reference
 * from then on, and finds an entry by language code.
 */
#include "language_and_region/language/data/languages.h"

const QList<AppLanguage> &languages()
{
    static const QList<AppLanguage> list{
        {u"en"_qs, u"English"_qs, AppLocale(u"en"_qs, u"US"_qs)},
        {u"es"_qs, u"Español"_qs, AppLocale(u"es"_qs, u"ES"_qs)},
        {u"ru"_qs, u"Русский"_qs, AppLocale(u"ru"_qs, u"RU"_qs)},
        {u"pt"_qs, u"Português"_qs, AppLocale(u"pt"_qs, u"BR"_qs)},
        {u"id"_qs, u"Indonesia"_qs, AppLocale(u"id"_qs, u"ID"_qs)},
        {u"fr"_qs, u"Français"_qs, AppLocale(u"fr"_qs, u"FR"_qs)},
    };
    return list;
}

std::optional<AppLanguage> languageWithCode(const QString &languageCode)
{
    // Compares the locale's code, not the `code` field; "pt" gives Português with the country BR.
    for (const AppLanguage &language : languages())
        if (language.locale.languageCode() == languageCode)
            return language;
    return std::nullopt;
}
