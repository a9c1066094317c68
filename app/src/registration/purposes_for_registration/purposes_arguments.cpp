/*
 * Packs the registering user and the first questionnaire's answer into a route's argument map and
 * reads them back. Both directions have to agree on the keys and on the stored types.
 */
#include "registration/purposes_for_registration/purposes_arguments.h"

#include "platform/navigation/route_arguments.h"
#include "registration/data/code_page_arguments.h"

QVariantMap PurposesArguments::toMap() const
{
    QVariantMap map{{CodePageArguments::userKey, QVariant::fromValue(user)}};
    // One option is stored bare, two or more as a list, and for none the key is left out. read()
    // accepts all three forms.
    if (aboutMe.size() == 1)
        map.insert(aboutMeKey, QVariant::fromValue(aboutMe.first()));
    else if (!aboutMe.isEmpty())
        map.insert(aboutMeKey, QVariant::fromValue(aboutMe));
    return map;
}

std::optional<PurposesArguments> PurposesArguments::read(const QVariantMap &arguments)
{
    const RouteArgumentReader reader("PurposesArguments", arguments);
    const std::optional<RegistrationUser> user = reader.get<RegistrationUser>(CodePageArguments::userKey);
    if (!user)
        return std::nullopt;
    PurposesArguments parsed{.user = *user};
    const QVariant answer = reader.raw(aboutMeKey);
    // The exact stored type is compared, so nothing is converted on the way. A bare option becomes
    // a list of one.
    if (answer.metaType() == QMetaType::fromType<SelectableItem>())
        parsed.aboutMe = {answer.value<SelectableItem>()};
    else if (answer.metaType() == QMetaType::fromType<QList<SelectableItem>>())
        parsed.aboutMe = answer.value<QList<SelectableItem>>();
    else if (answer.isValid())
        reader.reportWrongType(aboutMeKey, answer, "SelectableItem or a list of them");
    return parsed;
}

QString PurposesArguments::aboutMeText() const
{
    QStringList titles;
    for (const SelectableItem &item : aboutMe)
        titles << item.title;
    return titles.join(QStringLiteral(", "));
}
