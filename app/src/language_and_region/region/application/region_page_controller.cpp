/*
 * Settles which region is selected and passes it to the profile. At the start a route argument
 * decides alone; without one, a saved region name is tried and then the country of the interface
 * locale. A choice from the page or the drop-down goes through selectRegion, which sets the
 * property that sendRegion reads. The property is thus the only path between the two and must be
 * set first.
 */
#include "language_and_region/region/application/region_page_controller.h"

#include "common/session/preferences.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "user_profile/main_page/application/main_profile_page_controller.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/widgets/dropdowns/custom_dropdown.h"
#include "common/widgets/text/styled_label.h"
#include "language_and_region/language/application/language_choice.h"
#include "language_and_region/language/application/language_page_controller.h"
#include "language_and_region/language/data/regions.h"
#include "language_and_region/widgets/flag_picture.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QPointer>

void RegionPageController::onInit()
{
    const Navigator *navigator = Navigator::instance();
    // Without a navigator or the argument, the code is empty and the saved region is tried
    // instead.
    const QString code = navigator ? navigator->arguments().value(regionCodeArgument).toString() : QString();
    if (!code.isEmpty()) {
        // An unknown code leaves the selection empty; nothing else decides then.
        selectedRegion = regionWithCode(code);
        return;
    }
    launch(_loadSelectedRegion(), QStringLiteral("load the saved region"));
}

QCoro::Task<> RegionPageController::_loadSelectedRegion()
{
    try {
        // Nothing in the application writes this preference; a stored name would pick its region.
        if (const std::optional<QString> saved = Preferences::getString(QStringLiteral("selected_region"))) {
            for (const AppRegion &region : regions()) {
                // The saved value is compared with the shown name, not the code: "Brazil" matches,
                // "BR" does not.
                if (region.name == *saved) {
                    selectedRegion = region;
                    co_return;
                }
            }
        }
    } catch (const std::exception &error) {
        qCWarning(lcLanguageChoice) << "The saved region could not be read:" << error.what();
        // A failed read ends here with no selection; the locale below is not tried.
        co_return;
    }
    const Translations &translations = Translations::instance();
    // A locale of territory BR selects Brazil. US has no entry, and without a locale the code is
    // empty; in both cases the selection stays unset.
    const QString country = translations.hasLocale() ? AppLocale::canonicalCountryCode(QLocale::territoryToCode(
                                                           translations.locale().territory()))
                                                     : QString();
    if (std::optional<AppRegion> region = regionWithCode(country))
        selectedRegion = *region;
}

QCoro::Task<> RegionPageController::selectRegion(AppRegion region)
{
    // Must come before the launch, since sendRegion takes no argument and reads this property.
    selectedRegion = std::move(region);
    launch(sendRegion(), QStringLiteral("store the region"));
    co_return;
}

QCoro::Task<> RegionPageController::sendRegion()
{
    LanguagePageController::showLoadingDialog();
    ControllerRegistry &registry = ControllerRegistry::instance();
    // The profile's controller may not be registered; the selection then stays in this controller
    // alone.
    if (registry.isRegistered<MainProfilePageController>())
        registry.find<MainProfilePageController>()->selectedRegion = selectedRegion.value();
    hideLoadingDialog();
    co_return;
}

namespace {

// Makes a menu row without a parent, so whoever receives it must take ownership. The label has the
// stretch and takes the width left beside the flag.
QWidget *regionElement(const AppRegion &region)
{
    auto *element = new QWidget;
    auto *row = new QHBoxLayout(element);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new FlagPicture(region.flagPath));
    row->addWidget(new StyledLabel(region.name, KitText::style(KitColors::black, 14, 300)), 1);
    return element;
}

} // namespace

void RegionPageController::buildRegionDropdownDialog(QWidget *anchor, double maxHeight)
{
    isDropdownOpen = true;
    const auto alive = aliveGuard();
    // The menu may outlast the field; the pointer turns null then, and clearFocusOf ignores it.
    QPointer field(anchor);
    buildCustomDropdownDialogBuilderWithWidgetElements<AppRegion>(
        anchor,
        [this, alive](const AppRegion &region) {
            // Read when the menu opens: no row is ticked while nothing is selected.
            return alive() && selectedRegion.value() && selectedRegion.value()->code == region.code;
        },
        [](int index) { return regions().at(index); }, int(regions().size()),
        [](int index) { return regionElement(regions().at(index)); },
        [this, alive] {
            if (alive())
                isDropdownOpen = false;
        },
        [this, alive, field](const AppRegion &region) {
            // Checked before any member is used, because the menu can still call back after the
            // controller is gone.
            if (!alive())
                return;
            launch(selectRegion(region), QStringLiteral("choose the region"));
            isDropdownOpen = false;
            clearFocusOf(field);
        },
        maxHeight);
}
