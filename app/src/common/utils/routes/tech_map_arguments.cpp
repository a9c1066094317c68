/*
 * Converts the arguments of the step chooser and the section naming page into route maps, and
 * reads the step chooser's map back. Model and enum values travel wrapped by QVariant::fromValue
 * and are fetched again by type, so a changed member type has to change on both sides. An unset
 * optional is left out of the map, and read() turns its absence back into an empty optional.
 */
#include "common/utils/routes/tech_map_arguments.h"

#include "platform/navigation/route_arguments.h"

namespace {

// The map id and the open-section-name key serve ChooseStepArguments alone and the stage key
// SectionNameArguments alone. The others are shared, so changing one changes both maps.
const QString editorTechmapIdKey = QStringLiteral("techmapId");
const QString editorNavigationTypeKey = QStringLiteral("navigationType");
const QString editorSectionNavigationKey = QStringLiteral("sectionNavigation");
const QString editorGrowingAreaKey = QStringLiteral("growingArea");
const QString editorVarietyKey = QStringLiteral("variety");
const QString editorSectionKey = QStringLiteral("section");
const QString editorStageKey = QStringLiteral("stage");
const QString editorOpenSectionNameKey = QStringLiteral("openSectionNameAfterStageSelection");
const QString editorBackToMainMenuKey = QStringLiteral("backToMainMenuOnPop");

} // namespace

QVariantMap ChooseStepArguments::toMap() const
{
    QVariantMap map{
        {editorTechmapIdKey, techmapId},
        {editorNavigationTypeKey, QVariant::fromValue(navigationType)},
        {editorSectionNavigationKey, QVariant::fromValue(sectionNavigation)},
        {editorGrowingAreaKey, QVariant::fromValue(growingArea)},
        {editorVarietyKey, QVariant::fromValue(variety)},
        {editorOpenSectionNameKey, openSectionNameAfterStageSelection},
        {editorBackToMainMenuKey, backToMainMenuOnPop},
    };
    // Stores the SectionModel itself, not the optional around it, because read() asks for a
    // SectionModel.
    if (section)
        map.insert(editorSectionKey, QVariant::fromValue(*section));
    return map;
}

std::optional<ChooseStepArguments> ChooseStepArguments::read(const QVariantMap &arguments)
{
    const RouteArgumentReader reader("ChooseStepArguments", arguments);
    const auto techmapId = reader.get<QString>(editorTechmapIdKey);
    const auto navigation = reader.get<WarmhouseNavigation>(editorNavigationTypeKey);
    const auto sectionNavigation = reader.get<SectionNavigation>(editorSectionNavigationKey);
    const auto growingArea = reader.get<GrowingAreaModel>(editorGrowingAreaKey);
    const auto variety = reader.get<VarietyModel>(editorVarietyKey);
    // These five have no fallback: a missing navigation value rejects the whole map here, whereas
    // the wizard's readers replace it with a default.
    if (!techmapId || !navigation || !sectionNavigation || !growingArea || !variety)
        return std::nullopt;
    // Designated initialisers must follow the order in which the members are declared. The section
    // stays optional, and an absent flag reads as false, which matches the member defaults.
    return ChooseStepArguments{
        .techmapId = *techmapId,
        .navigationType = *navigation,
        .sectionNavigation = *sectionNavigation,
        .growingArea = *growingArea,
        .variety = *variety,
        .section = reader.get<SectionModel>(editorSectionKey),
        .openSectionNameAfterStageSelection = reader.get<bool>(editorOpenSectionNameKey).value_or(false),
        .backToMainMenuOnPop = reader.get<bool>(editorBackToMainMenuKey).value_or(false),
    };
}

QVariantMap SectionNameArguments::toMap() const
{
    QVariantMap map{
        {editorNavigationTypeKey, QVariant::fromValue(navigationType)},
        {editorSectionNavigationKey, QVariant::fromValue(sectionNavigation)},
        {editorGrowingAreaKey, QVariant::fromValue(growingArea)},
        {editorVarietyKey, QVariant::fromValue(variety)},
        {editorStageKey, QVariant::fromValue(stage)},
        {QStringLiteral("usePurpleSubmitButton"), usePurpleSubmitButton},
        {QStringLiteral("returnToInnerPageAfterUpdate"), returnToInnerPageAfterUpdate},
        {editorBackToMainMenuKey, backToMainMenuOnPop},
    };
    if (section)
        map.insert(editorSectionKey, QVariant::fromValue(*section));
    // Tests for presence, not content: an initial name that is set but empty still goes into the
    // map.
    if (initialSectionName)
        map.insert(QStringLiteral("initialSectionName"), *initialSectionName);
    return map;
}
