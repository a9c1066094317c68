#pragma once

#include "common/models/company_user_model.h"
#include "common/models/code_states.h"

#include <QVariantMap>

#include <optional>

// What the openers of "/codePage" hand over: the translated label of the submit button,
// whose code it is, and what a submission does.
struct CodePageArguments {
    static inline const QString buttonTextKey = QStringLiteral("buttonText");
    static inline const QString userKey = QStringLiteral("user");
    static inline const QString actionKey = QStringLiteral("AuthPageAction");

    QString buttonText;
    RegistrationUser user;
    AuthPageAction action = AuthPageAction::login;

    QVariantMap toMap() const;
    // Absent when the user or the action is missing.
    static std::optional<CodePageArguments> fromMap(const QVariantMap &arguments);
};

// The route arguments that carry a single text: "email" of the registration form, the
// e-mail sign-in page and the organisation page. The text travels as a value, never as a
// part of the route's name.
namespace RouteEmail {
inline const QString key = QStringLiteral("email");
QVariantMap arguments(const QString &email);
// The trimmed "email" of the arguments, or the empty text.
QString from(const QVariantMap &arguments);
} // namespace RouteEmail
