#include "registration/data/code_page_arguments.h"

QVariantMap CodePageArguments::toMap() const
{
    return {
        {buttonTextKey, buttonText},
        {userKey, QVariant::fromValue(user)},
        {actionKey, QVariant::fromValue(action)},
    };
}

std::optional<CodePageArguments> CodePageArguments::fromMap(const QVariantMap &arguments)
{
    const QVariant user = arguments.value(userKey);
    const QVariant action = arguments.value(actionKey);
    if (!user.canConvert<RegistrationUser>() || user.metaType() != QMetaType::fromType<RegistrationUser>()
        || action.metaType() != QMetaType::fromType<AuthPageAction>())
        return std::nullopt;
    CodePageArguments result;
    result.buttonText = arguments.value(buttonTextKey).toString();
    result.user = user.value<RegistrationUser>();
    result.action = action.value<AuthPageAction>();
    return result;
}

namespace RouteEmail {

QVariantMap arguments(const QString &email)
{
    return {{key, email}};
}

QString from(const QVariantMap &arguments)
{
    return arguments.value(key).toString().trimmed();
}

} // namespace RouteEmail
