#include "registration/purposes_for_registration/purposes_arguments.h"

#include "platform/navigation/route_arguments.h"
#include "registration/data/code_page_arguments.h"

QVariantMap PurposesArguments::toMap() const
{
    QVariantMap map{{CodePageArguments::userKey, QVariant::fromValue(user)}};
    if (aboutMe)
        map.insert(aboutMeKey, QVariant::fromValue(*aboutMe));
    return map;
}

std::optional<PurposesArguments> PurposesArguments::read(const QVariantMap &arguments)
{
    const RouteArgumentReader reader("PurposesArguments", arguments);
    const std::optional<RegistrationUser> user = reader.get<RegistrationUser>(CodePageArguments::userKey);
    if (!user)
        return std::nullopt;
    return PurposesArguments{.user = *user, .aboutMe = reader.get<SelectableItem>(aboutMeKey)};
}
