#include "wizard/warmhouse_navigation.h"

#include "platform/navigation/navigator.h"

QString warmhouseNavigationText(WarmhouseNavigation navigation)
{
    return navigation == WarmhouseNavigation::registration ? QStringLiteral("WarmhouseNavigation.registration")
                                                            : QStringLiteral("WarmhouseNavigation.fromInnerPage");
}

WizardArguments WizardArguments::read(const QVariantMap &arguments)
{
    WizardArguments read;
    const QVariant draft = arguments.value(QStringLiteral("draft"));
    if (draft.canConvert<SharedDraft>() && draft.value<SharedDraft>())
        read.draft = draft.value<SharedDraft>();
    else if (draft.metaType() == QMetaType::fromType<GrowingAreaDraftModel>())
        read.draft = std::make_shared<GrowingAreaDraftModel>(draft.value<GrowingAreaDraftModel>());
    else if (draft.metaType() == QMetaType::fromType<GrowingAreaModel>())
        read.draftModel = draft.value<GrowingAreaModel>();
    const QVariant area = arguments.value(QStringLiteral("growingArea"));
    if (area.metaType() == QMetaType::fromType<GrowingAreaModel>())
        read.growingArea = area.value<GrowingAreaModel>();
    const QVariant navigation = arguments.value(QStringLiteral("navigationType"));
    if (navigation.metaType() == QMetaType::fromType<WarmhouseNavigation>())
        read.navigationType = navigation.value<WarmhouseNavigation>();
    return read;
}

WizardArguments WizardArguments::current()
{
    Navigator *navigator = Navigator::instance();
    return read(navigator ? navigator->arguments() : QVariantMap());
}

QVariantMap WizardArguments::of(const GrowingAreaDraftModel &draft, WarmhouseNavigation navigationType)
{
    return of(std::make_shared<GrowingAreaDraftModel>(draft), navigationType);
}

QVariantMap WizardArguments::of(SharedDraft draft, WarmhouseNavigation navigationType)
{
    return {{QStringLiteral("draft"), QVariant::fromValue(std::move(draft))},
            {QStringLiteral("navigationType"), QVariant::fromValue(navigationType)}};
}

void closeRoutesUntil(const QString &routeName)
{
    Navigator *navigator = Navigator::instance();
    if (!navigator)
        return;
    if (navigator->stack().contains(routeName))
        navigator->until([routeName](const QString &name) { return name == routeName; });
    else
        navigator->back();
}
