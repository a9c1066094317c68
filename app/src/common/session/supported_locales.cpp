/*
 * Builds the list of interface locales on the first call and returns that same list by reference
 * afterwards.
 */
#include "common/session/supported_locales.h"

const QList<AppLocale> &supportedLocales()
{
    static const QList<AppLocale> locales = {
        AppLocale(u"en"_qs, u"US"_qs), AppLocale(u"es"_qs, u"ES"_qs), AppLocale(u"ru"_qs, u"RU"_qs),
        AppLocale(u"pt"_qs, u"BR"_qs), AppLocale(u"id"_qs, u"ID"_qs), AppLocale(u"fr"_qs, u"FR"_qs),
    };
    return locales;
}
