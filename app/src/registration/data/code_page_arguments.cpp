/*
 * Packs the typed arguments of the code page and the single e-mail text into route maps and reads
 * them back, with both directions sharing the same keys.
 */
#include "registration/data/code_page_arguments.h"

#include "platform/navigation/route_arguments.h"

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
    const RouteArgumentReader reader("CodePageArguments", arguments);
    const std::optional<RegistrationUser> user = reader.get<RegistrationUser>(userKey);
    const std::optional<AuthPageAction> action = reader.get<AuthPageAction>(actionKey);
    if (!user || !action)
        return std::nullopt;
    // Only the label may be missing. It then becomes the empty text, for which the code page shows
    // its default label, whereas a missing user or action rejects the whole map.
    return CodePageArguments{.buttonText = reader.get<QString>(buttonTextKey).value_or(QString()),
                             .user = *user,
                             .action = *action};
}

namespace RouteEmail {

QVariantMap arguments(const QString &email)
{
    return {{key, email}};
}

QString from(const QVariantMap &arguments)
{
    return RouteArgumentReader("RouteEmail", arguments).get<QString>(key).value_or(QString()).trimmed();
}

} // namespace RouteEmail
