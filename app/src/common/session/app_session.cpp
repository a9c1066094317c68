/*
 * Keeps the access token text and the registration flag in memory, next to the preferences that
 * outlive the run. The in-memory values change only through the functions here:
 * checkFinishedRegistration() and getAuthTokenMain() refresh them from their sources, the setters
 * replace them, and the session getters just return the last result. The start locale comes from
 * the preferences, the computer and the supported list.
 */
#include "common/session/app_session.h"

#include "common/session/preferences.h"
#include "common/session/supported_locales.h"

#include <algorithm>

namespace {

struct SessionValues {
    QString authToken;
    bool registrationFinished = false;
    AppSession::AccessTokenSource tokenSource;
};

SessionValues &session()
{
    static SessionValues values;
    return values;
}

bool isSupportedLanguage(const QString &languageCode)
{
    // Only the language counts: "pt_PT" passes because the list has pt BR.
    return std::any_of(supportedLocales().cbegin(), supportedLocales().cend(),
                       [&](const AppLocale &locale) { return locale.languageCode() == languageCode; });
}

} // namespace

bool AppSession::checkFinishedRegistration()
{
    session().registrationFinished = Preferences::getBool(finishedRegistrationKey).value_or(false);
    return session().registrationFinished;
}

void AppSession::setFinishedRegistration(bool finished)
{
    session().registrationFinished = finished;
    Preferences::setBool(finishedRegistrationKey, finished);
}

void AppSession::setHasOpenedApp()
{
    Preferences::setBool(hasOpenedAppKey, true);
}

std::optional<QString> AppSession::getAuthTokenMain()
{
    const auto &source = session().tokenSource;
    // Calling an empty std::function throws, so a source that was not set is tested for first.
    std::optional<QString> token = source ? source() : std::nullopt;
    session().authToken = token.value_or(QString());
    return token;
}

void AppSession::setAccessTokenSource(AccessTokenSource source)
{
    session().tokenSource = std::move(source);
}

std::optional<AppLocale> AppSession::getSavedLocale()
{
    const auto language = Preferences::getString(selectedLanguageKey);
    const auto country = Preferences::getString(selectedCountryKey);
    if (language && country)
        return AppLocale(*language, *country);
    const AppLocale computer = AppLocale::computer();
    // The computer's locale is returned with its own country: "pt_PT" stays pt PT here, while
    // getInitLocale() gives pt BR. For "de_DE" this function returns nothing and getInitLocale()
    // gives en US.
    if (isSupportedLanguage(computer.languageCode()))
        return computer;
    return std::nullopt;
}

AppLocale AppSession::getInitLocale()
{
    const QString language = AppLocale::computer().languageCode();
    for (const AppLocale &locale : supportedLocales()) {
        if (locale.languageCode() == language)
            return locale;
    }
    return AppLocale(u"en"_qs, u"US"_qs);
}

void AppSession::fcmUnSubscribe(const QString &topic)
{
    Q_UNUSED(topic);
}

QString AppSession::sessionAuthToken()
{
    return session().authToken;
}

void AppSession::setSessionAuthToken(const QString &token)
{
    session().authToken = token;
}

bool AppSession::sessionRegistrationFinished()
{
    return session().registrationFinished;
}
