/*
 * Holds the choice of technology and substrate for a planting and passes it on to the variety
 * search. The flow's arguments are read once in onInit; the setters then change the observable
 * properties and recompute whether the user may go on. Moving on merges the choice into a copy of
 * those arguments. Without readable arguments the choice still works, but moving on does nothing.
 */
#include "crop/application/cultivation_technology_page_controller.h"

#include "analytics/analytics_events.h"
#include "common/utils/routes/route_names.h"
#include "platform/navigation/navigator.h"

CultivationTechnologyPageController::CultivationTechnologyPageController(std::optional<QVariantMap> arguments)
    : _ctorArguments(std::move(arguments))
{
}

void CultivationTechnologyPageController::onInit()
{
    // Constructor arguments win over the route's; with neither, the map stays empty and no
    // arguments are held.
    QVariantMap arguments;
    if (_ctorArguments)
        arguments = *_ctorArguments;
    else if (Navigator *navigator = Navigator::instance())
        arguments = navigator->arguments();
    _arguments = CropFlowArguments::read(arguments, "CultivationTechnologyPageController", false, false);
    AnalyticsCultivationTechnologyRepository::send(AnalyticsCultivationTechnologyRepository::openPage);
}

QList<Substrate> CultivationTechnologyPageController::substratesOf(std::optional<Technology> technology)
{
    if (technology == Technology::soil)
        return {Substrate::soil, Substrate::soilMixture};
    // The position in this list is the wheel's row, so reordering moves the start row: perlite
    // gives 2.
    if (technology == Technology::lowVolume)
        return {Substrate::mineralWool, Substrate::peat, Substrate::perlite, Substrate::sawdust, Substrate::coconut, Substrate::hay};
    return {};
}

QList<Substrate> CultivationTechnologyPageController::availableSubstrates() const
{
    return substratesOf(selectedTechnology.value());
}

void CultivationTechnologyPageController::setSelectedTechnology(Technology technology)
{
    if (selectedTechnology.value() == technology)
        return;
    // Cleared before the technology changes, so an observer of the technology never sees the new
    // one paired with the old one's substrate.
    selectedSubstrate = std::nullopt;
    selectedTechnology = technology;
    checkEnableButton();
}

void CultivationTechnologyPageController::setSubstrate(Substrate substrate)
{
    selectedSubstrate = substrate;
    checkEnableButton();
}

void CultivationTechnologyPageController::checkEnableButton()
{
    const std::optional<Technology> technology = selectedTechnology.value();
    // Hydroponics offers no substrates, so it needs none: soil alone gives false, soil with
    // soilMixture gives true.
    isButtonEnabled = technology == Technology::hydroponic || (technology && selectedSubstrate.value());
}

int CultivationTechnologyPageController::wheelStartRow() const
{
    const std::optional<Substrate> substrate = selectedSubstrate.value();
    // A substrate outside the current list also yields -1 and so starts at row 0.
    const qsizetype row = substrate ? availableSubstrates().indexOf(*substrate) : -1;
    return row < 0 ? 0 : int(row);
}

void CultivationTechnologyPageController::moveToSearchKindPage()
{
    if (!isButtonEnabled.value() || !_arguments)
        return;
    CropFlowArguments next = *_arguments;
    // The growing area as this route holds it now: a wizard step may have replaced it.
    if (Navigator *navigator = Navigator::instance()) {
        const QVariant area = navigator->arguments().value(QStringLiteral("growingArea"));
        // The area read in onInit is kept when the route has none or holds another type under this
        // key.
        if (area.metaType() == QMetaType::fromType<GrowingAreaModel>())
            next.growingArea = area.value<GrowingAreaModel>();
        next.technology = selectedTechnology.value();
        next.substrate = selectedSubstrate.value();
        navigator->toNamed(RouteName::searchCrops, next.toMap());
    }
}

void CultivationTechnologyPageController::back()
{
    if (Navigator *navigator = Navigator::instance())
        navigator->back();
}
