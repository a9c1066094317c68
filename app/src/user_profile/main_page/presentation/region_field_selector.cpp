/*
 * Connects the shared selector field to the region controller: the effect renders again when a
 * property read in render changes, and a tap asks the controller to open the menu under this
 * field.
 */
#include "user_profile/main_page/presentation/region_field_selector.h"

#include "language_and_region/language/data/regions.h"
#include "language_and_region/region/application/region_page_controller.h"
#include "platform/translations/translations.h"

// The effect is the last member because its first run already needs _controller and the finished
// base.
RegionFieldSelector::RegionFieldSelector(RegionPageController &controller, QWidget *parent)
    : ProfileFieldSelector(parent)
    , _controller(&controller)
    , _effect(this, [this] { render(); })
{
}

void RegionFieldSelector::render()
{
    if (!_controller)
        return;
    const QString label = translate(QStringLiteral("country"));
    const std::optional<AppRegion> &selected = _controller->selectedRegion.value();
    // The listed entry decides name and flag: a region is known by its code.
    const std::optional<AppRegion> entry = selected ? regionWithCode(selected->code) : std::nullopt;
    // A selected code that is not listed leaves entry empty, so the label doubles as the value and
    // the empty path hides the flag.
    setState(label, entry ? entry->name : label, entry ? entry->flagPath : QString(),
             _controller->isDropdownOpen.value());
}

void RegionFieldSelector::openDropdown()
{
    if (_controller)
        _controller->buildRegionDropdownDialog(this, _availableDropdownHeight());
}
