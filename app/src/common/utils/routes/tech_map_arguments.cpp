#include "common/utils/routes/tech_map_arguments.h"

#include "platform/navigation/route_arguments.h"

namespace {

const QString techmapIdKey = QStringLiteral("techmapId");
const QString navigationTypeKey = QStringLiteral("navigationType");
const QString sectionNavigationKey = QStringLiteral("sectionNavigation");
const QString growingAreaKey = QStringLiteral("growingArea");
const QString varietyKey = QStringLiteral("variety");
const QString sectionKey = QStringLiteral("section");
const QString stageKey = QStringLiteral("stage");
const QString openSectionNameKey = QStringLiteral("openSectionNameAfterStageSelection");
const QString backToMainMenuKey = QStringLiteral("backToMainMenuOnPop");

} // namespace

QVariantMap ChooseStepArguments::toMap() const
{
    QVariantMap map{
        {techmapIdKey, techmapId},
        {navigationTypeKey, QVariant::fromValue(navigationType)},
        {sectionNavigationKey, QVariant::fromValue(sectionNavigation)},
        {growingAreaKey, QVariant::fromValue(growingArea)},
        {varietyKey, QVariant::fromValue(variety)},
        {openSectionNameKey, openSectionNameAfterStageSelection},
        {backToMainMenuKey, backToMainMenuOnPop},
    };
    if (section)
        map.insert(sectionKey, QVariant::fromValue(*section));
    return map;
}

std::optional<ChooseStepArguments> ChooseStepArguments::read(const QVariantMap &arguments)
{
    const RouteArgumentReader reader("ChooseStepArguments", arguments);
    const auto techmapId = reader.get<QString>(techmapIdKey);
    const auto navigation = reader.get<WarmhouseNavigation>(navigationTypeKey);
    const auto sectionNavigation = reader.get<SectionNavigation>(sectionNavigationKey);
    const auto growingArea = reader.get<GrowingAreaModel>(growingAreaKey);
    const auto variety = reader.get<VarietyModel>(varietyKey);
    if (!techmapId || !navigation || !sectionNavigation || !growingArea || !variety)
        return std::nullopt;
    return ChooseStepArguments{
        .techmapId = *techmapId,
        .navigationType = *navigation,
        .sectionNavigation = *sectionNavigation,
        .growingArea = *growingArea,
        .variety = *variety,
        .section = reader.get<SectionModel>(sectionKey),
        .openSectionNameAfterStageSelection = reader.get<bool>(openSectionNameKey).value_or(false),
        .backToMainMenuOnPop = reader.get<bool>(backToMainMenuKey).value_or(false),
    };
}

QVariantMap SectionNameArguments::toMap() const
{
    QVariantMap map{
        {navigationTypeKey, QVariant::fromValue(navigationType)},
        {sectionNavigationKey, QVariant::fromValue(sectionNavigation)},
        {growingAreaKey, QVariant::fromValue(growingArea)},
        {varietyKey, QVariant::fromValue(variety)},
        {stageKey, QVariant::fromValue(stage)},
        {QStringLiteral("usePurpleSubmitButton"), usePurpleSubmitButton},
        {QStringLiteral("returnToInnerPageAfterUpdate"), returnToInnerPageAfterUpdate},
        {backToMainMenuKey, backToMainMenuOnPop},
    };
    if (section)
        map.insert(sectionKey, QVariant::fromValue(*section));
    if (initialSectionName)
        map.insert(QStringLiteral("initialSectionName"), *initialSectionName);
    return map;
}
