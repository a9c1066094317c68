#pragma once

#include "common/application/app_locale.h"

#include <QList>
#include <QString>

// An interface language: its two-letter code, its name in itself and the locale switched
// to when it is chosen. Two values are the same language when their codes are equal.
struct AppLanguage {
    QString code;
    QString name;
    AppLocale locale;

    friend bool operator==(const AppLanguage &a, const AppLanguage &b) { return a.code == b.code; }
};

// The six interface languages, English first.
inline const QList<AppLanguage> &languages()
{
    static const QList<AppLanguage> list{
        {QStringLiteral("en"), QStringLiteral("English"), AppLocale(QStringLiteral("en"), QStringLiteral("US"))},
        {QStringLiteral("es"), QStringLiteral("Español"), AppLocale(QStringLiteral("es"), QStringLiteral("ES"))},
        {QStringLiteral("ru"), QStringLiteral("Русский"), AppLocale(QStringLiteral("ru"), QStringLiteral("RU"))},
        {QStringLiteral("pt"), QStringLiteral("Português"), AppLocale(QStringLiteral("pt"), QStringLiteral("BR"))},
        {QStringLiteral("id"), QStringLiteral("Indonesia"), AppLocale(QStringLiteral("id"), QStringLiteral("ID"))},
        {QStringLiteral("fr"), QStringLiteral("Français"), AppLocale(QStringLiteral("fr"), QStringLiteral("FR"))},
    };
    return list;
}
