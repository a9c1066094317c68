#pragma once

#include "common/models/growing_area_model.h"
#include "platform/controllers/controller_registry.h"

#include <QBindable>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// What the registry tab asks of the inner page beyond what the table reads
// (RegistryTableHooks): the flag that is true while the page loads its area, the open area's
// name, the areas the picker offers and the switch to another one. The composition root
// installs them; without them no area is open and nothing loads.
struct RegistryTabHooks {
    // The inner page's indicators-loading flag; an empty bindable when no page is open.
    std::function<QBindable<bool>()> indicatorsLoading;
    std::function<QString()> currentGrowingAreaName;
    // The areas of the selected company, as the main menu lists them.
    std::function<QList<SimpleGrowingAreaModel>()> growingAreas;
    // Opens another area on the inner page; the registry follows once it has loaded.
    std::function<void(const SimpleGrowingAreaModel &)> selectGrowingArea;

    static RegistryTabHooks &installed();
};

// Small lookups the tab's controllers share.
namespace RegistryTabSupport {

// The registered controller of that type, or null: the tab's controllers come and go with
// their views and routes.
template<typename T>
T *registered()
{
    ControllerRegistry &controllers = ControllerRegistry::instance();
    return controllers.isRegistered<T>() ? controllers.find<T>() : nullptr;
}

// A count typed into a field: the trimmed text as a whole number.
std::optional<int> parsedCount(const QString &text);

} // namespace RegistryTabSupport
