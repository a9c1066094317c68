/*
 * Turns the planting flow's untyped route map into a typed struct and back. Both directions share
 * one set of key constants, so what toMap writes is what read looks up. Reading refuses a map that
 * lacks a required value, while writing leaves out empty optionals, so an absent value stays
 * absent on the next page.
 */
#include "crop/application/crop_flow_arguments.h"

#include "crop/crop_log.h"
#include "platform/navigation/route_arguments.h"

namespace {

// These strings are a contract between pages: the technology page also looks up "growingArea" by
// its literal, so a key changed here must change there too.
const QString navigationTypeKey = QStringLiteral("navigationType");
const QString sectionNavigationKey = QStringLiteral("sectionNavigation");
const QString growingAreaKey = QStringLiteral("growingArea");
const QString sectionKey = QStringLiteral("section");
const QString varietyKey = QStringLiteral("variety");
const QString technologyKey = QStringLiteral("technology");
const QString substrateKey = QStringLiteral("substrate");
const QString backToMainMenuKey = QStringLiteral("backToMainMenuOnPop");
const QString openSectionNameKey = QStringLiteral("openSectionNameAfterStageSelection");

} // namespace

std::optional<CropFlowArguments> CropFlowArguments::read(const QVariantMap &arguments, const char *readerName,
                                                         bool needGrowingArea, bool needVariety)
{
    const RouteArgumentReader reader(readerName, arguments);
    const auto navigation = reader.get<WarmhouseNavigation>(navigationTypeKey);
    const auto sectionNavigation = reader.get<SectionNavigation>(sectionNavigationKey);
    CropFlowArguments read;
    read.growingArea = reader.get<GrowingAreaModel>(growingAreaKey);
    read.section = reader.get<SectionModel>(sectionKey);
    read.variety = reader.get<VarietyModel>(varietyKey);
    read.technology = reader.get<Technology>(technologyKey);
    read.substrate = reader.get<Substrate>(substrateKey);
    // A missing flag counts as false, so openers need to pass it only when it is set.
    read.backToMainMenuOnPop = reader.get<bool>(backToMainMenuKey).value_or(false);
    read.openSectionNameAfterStageSelection = reader.get<bool>(openSectionNameKey).value_or(false);
    // The warning lists what this reader requires, not what was actually missing: with
    // needGrowingArea alone it names both navigation values and growingArea, even if only one is
    // absent.
    if (!navigation || !sectionNavigation || (needGrowingArea && !read.growingArea) || (needVariety && !read.variety)) {
        qCWarning(lcCrop).noquote() << QString::fromLatin1(readerName)
                                            + QStringLiteral(": navigationType, sectionNavigation")
                                            + (needGrowingArea ? QStringLiteral(", growingArea") : QString())
                                            + (needVariety ? QStringLiteral(", variety") : QString())
                                            + QStringLiteral(" are required");
        return std::nullopt;
    }
    // Both optionals are known to hold a value here, because the check above has returned
    // otherwise.
    read.navigationType = *navigation;
    read.sectionNavigation = *sectionNavigation;
    return read;
}

QVariantMap CropFlowArguments::toMap() const
{
    QVariantMap map{{navigationTypeKey, QVariant::fromValue(navigationType)},
                    {sectionNavigationKey, QVariant::fromValue(sectionNavigation)},
                    {backToMainMenuKey, backToMainMenuOnPop},
                    {openSectionNameKey, openSectionNameAfterStageSelection}};
    // An empty optional gets no key at all, so the next reader sees it as missing.
    if (growingArea)
        map.insert(growingAreaKey, QVariant::fromValue(*growingArea));
    if (section)
        map.insert(sectionKey, QVariant::fromValue(*section));
    if (variety)
        map.insert(varietyKey, QVariant::fromValue(*variety));
    if (technology)
        map.insert(technologyKey, QVariant::fromValue(*technology));
    if (substrate)
        map.insert(substrateKey, QVariant::fromValue(*substrate));
    return map;
}
