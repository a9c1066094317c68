/*
 * Shows the regions with their flags as a choice list inside a page. A tap passes the region at
 * that index to selectRegion, and the effect maps selectedRegion back to the row to mark.
 */
#include "language_and_region/region/presentation/region_page.h"

#include "language_and_region/language/data/regions.h"
#include "language_and_region/region/application/region_page_controller.h"
#include "platform/async/launch.h"
#include "platform/state/effect.h"

#include <QPointer>

namespace {

QList<ChoiceList::Item> regionItems()
{
    // Rows follow the order of regions(), because the tap handler and the effect use a row's
    // number as an index into that list.
    QList<ChoiceList::Item> items;
    for (const AppRegion &region : regions())
        items.append({.name = region.name, .picturePath = region.flagPath});
    return items;
}

} // namespace

RegionSelector::RegionSelector(RegionPageController &controller, QWidget *parent)
    : ChoiceList(regionItems(),
                 [&controller, alive = controller.aliveGuard()](int index) {
                     if (alive())
                         launch(controller.selectRegion(regions().at(index)), QStringLiteral("choose the region"));
                 },
                 parent)
{
    _effect = std::make_unique<Effect>(this, [this, guard = QPointer(&controller)] {
        if (!guard)
            return;
        const std::optional<AppRegion> selected = guard->selectedRegion.value();
        // -1 stands for both no selection and a region not in the list, and clears the mark; "BR"
        // gives row 2.
        const qsizetype index = selected ? regions().indexOf(*selected) : -1;
        setSelectedIndex(index < 0 ? std::nullopt : std::optional<int>(int(index)));
    });
}

RegionSelector::~RegionSelector() = default;

RegionPage::RegionPage(RegionPageController &controller, QWidget *parent)
    : ChoicePage(QStringLiteral("select_country"), true, new RegionSelector(controller), parent)
{
}
