/*
 * Gives the planting flow its view of the rest of the application: the selected company, the
 * companies of the maps, and the screens to bring up to date after a section is saved or a crop
 * planted. The hooks hold only the registry pointer and find their controllers on each call, so a
 * closed menu gives an empty id or no reload. A saved section goes first to the step choice, then
 * to the inner page and its lists, and last to the settings page.
 */
#include "app/crop_wiring.h"

#include "app/open_main_menu.h"
#include "app/techmap_company_cache.h"
#include "crop/crop_hooks.h"
#include "inner_page/page/techmap/application/inner_housekind_page_controller.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/warmhouse_settings_page/application/radavivuv_uettings_page_controller.h"
#include "main_menu/application/main_menu_controller.h"
#include "platform/controllers/controller_registry.h"
#include "tech_maps/application/choose_step_controller.h"

namespace {

std::optional<CropCompany> cropCompanyOf(const std::optional<AdditionalCompanyDataShort> &company)
{
    if (!company)
        return std::nullopt;
    // A company without a name still counts, with an empty name; only a missing company gives no
    // value.
    return CropCompany{.name = company->name.value_or(QString()), .logoUrl = company->logoUrl};
}

QCoro::Task<std::optional<CropCompany>> fetchCropCompany(ControllerRegistry *registry, QString companyId)
{
    auto fetching = fetchTechmapCompany(registry, std::move(companyId));
    co_return cropCompanyOf(co_await std::move(fetching));
}

QCoro::Task<> preloadCropCompanies(ControllerRegistry *registry, QList<SimpleTechmapModel> maps)
{
    AdditionalTechmapDataCacheController *cache = techmapCompanyCache(*registry);
    if (!cache)
        co_return;
    auto preloading = cache->preloadCompaniesFromTechmaps(std::move(maps));
    co_await std::move(preloading);
}

// Replaces the section of the same id, or appends it.
QList<SectionModel> withSection(QList<SectionModel> list, const SectionModel &section)
{
    // The list is the function's own copy, so the stored one changes only when the caller assigns
    // the result. With ids 1 and 2, saving id 2 keeps two entries and saving id 3 makes three.
    if (!replaceSectionById(list, section))
        list.append(section);
    return list;
}

QCoro::Task<> syncSavedSection(ControllerRegistry *registry, SectionModel section, bool created)
{
    if (registry->isRegistered<ChooseStepController>())
        registry->find<ChooseStepController>()->section = section;
    if (registry->isRegistered<InnerGrowingAreaPageController>()) {
        // Selecting a section can suspend, and the page may be gone afterwards, so the pointer is
        // guarded and tested again before the lists are built.
        const QPointer<InnerGrowingAreaPageController> inner = registry->find<InnerGrowingAreaPageController>();
        inner->sections = withSection(inner->sections.value(), section);
        // Only a new section is made the selected one; a rename does not touch the selection here.
        if (created) {
            auto selecting = inner->setSelectedSection(section);
            co_await std::move(selecting);
        }
        if (inner && registry->isRegistered<InnerHousekindPageController>())
            registry->find<InnerHousekindPageController>()->generateLists(int(inner->sections.value().size()));
    }
    // Looked up only now, after the possible wait, so a settings page removed meanwhile is
    // skipped.
    if (registry->isRegistered<RadavivuvUettingsPageController>()) {
        RadavivuvUettingsPageController *settings = registry->find<RadavivuvUettingsPageController>();
        settings->sections = withSection(settings->sections.value(), section);
    }
}

QCoro::Task<> reloadMainMenuAfterPlanting(ControllerRegistry *registry)
{
    if (MainMenuController *menu = openMainMenu(*registry))
        co_await menu->requestForNewWarmhouse();
}

} // namespace

void installCropHooks(ControllerRegistry &registry)
{
    // The hooks capture this pointer by value; the registry must outlive them.
    ControllerRegistry *controllers = &registry;
    CropHooks &hooks = CropHooks::installed();
    hooks.selectedCompanyId = [controllers] {
        const MainMenuController *menu = openMainMenu(*controllers);
        return menu ? menu->selectedCompanyId() : QString();
    };
    hooks.cachedCompany = [controllers](const QString &companyId) -> std::optional<CropCompany> {
        const AdditionalTechmapDataCacheController *cache = techmapCompanyCache(*controllers);
        return cache ? cropCompanyOf(cache->getCachedCompany(companyId)) : std::nullopt;
    };
    hooks.fetchCompany = [controllers](QString companyId) { return fetchCropCompany(controllers, std::move(companyId)); };
    hooks.preloadCompanies = [controllers](QList<SimpleTechmapModel> maps) {
        return preloadCropCompanies(controllers, std::move(maps));
    };
    hooks.sectionSaved = [controllers](SectionModel section, bool created) {
        return syncSavedSection(controllers, std::move(section), created);
    };
    hooks.requestForNewWarmhouse = [controllers] { return reloadMainMenuAfterPlanting(controllers); };
}
