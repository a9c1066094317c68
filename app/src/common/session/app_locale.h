#pragma once

#include <QString>

#include <optional>

class QLocale;

// A locale as the application keeps it: a language code and a country code (the empty text
// when the locale has none). Codes are held in canonical form: deprecated language and
// region subtags are replaced by their preferred values ("in" becomes "id", "BU" becomes
// "MM"), so comparisons of codes are comparisons of canonical codes.
class AppLocale {
public:
    AppLocale() = default;
    AppLocale(const QString &languageCode, const QString &countryCode = QString());

    const QString &languageCode() const { return _languageCode; }
    const QString &countryCode() const { return _countryCode; }
    // "ru_KZ", or "ru" without a country.
    QString name() const;
    QLocale toQLocale() const;

    static QString canonicalLanguageCode(const QString &code);
    static QString canonicalCountryCode(const QString &code);

    // The computer's current locale (or the one set for a test).
    static AppLocale computer();
    static void setComputerLocaleForTesting(std::optional<AppLocale> locale);

    friend bool operator==(const AppLocale &, const AppLocale &) = default;

private:
    QString _languageCode;
    QString _countryCode;
};
