#pragma once

#include "common/session/app_locale.h"

#include <QString>

#include <functional>
#include <optional>

// The few facts about the session that the whole application consults without asking the
// backend: whether registration was finished, the access token as plain text for quick
// "is someone signed in" tests, whether the start page was passed, and the start locale.
//
// The preference operations are synchronous: the store writes through at once, and a
// reader of the in-memory values never sees an older value than the store.
class AppSession {
public:
    AppSession() = delete;

    static inline const QString finishedRegistrationKey = QStringLiteral("finishedRegistration");
    static inline const QString hasOpenedAppKey = QStringLiteral("hasOpenedApp");
    static inline const QString selectedLanguageKey = QStringLiteral("selected_language");
    static inline const QString selectedCountryKey = QStringLiteral("selected_country");

    // Reads "finishedRegistration" (missing: false) into sessionRegistrationFinished.
    static bool checkFinishedRegistration();
    // Sets the in-memory value first, then writes the preference.
    static void setFinishedRegistration(bool finished);
    static void setHasOpenedApp();

    // The access token the token storage holds in memory (absent when none); also sets
    // sessionAuthToken to it, or to the empty text.
    static std::optional<QString> getAuthTokenMain();
    // Where getAuthTokenMain takes the token from: the application points it at the token
    // storage at start. Without a source there is no token.
    using AccessTokenSource = std::function<std::optional<QString>()>;
    static void setAccessTokenSource(AccessTokenSource source);

    // The saved locale when both "selected_language" and "selected_country" are stored
    // (the empty country counts as stored); else the computer's own locale when its
    // language is one of the supported ones; else absent.
    static std::optional<AppLocale> getSavedLocale();
    // The first supported locale with the computer's language, else en US.
    static AppLocale getInitLocale();

    // Push messaging does not exist on this platform: completes at once.
    static void fcmUnSubscribe(const QString &topic);

    // The in-memory values: the empty token means that nobody is signed in.
    static QString sessionAuthToken();
    static void setSessionAuthToken(const QString &token);
    static bool sessionRegistrationFinished();
};
