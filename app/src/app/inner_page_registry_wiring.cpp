/*
 * Opens the household registry to the monitoring stage dialog, and the open growing area, the
 * company and the users to the registry's own tab and table. The registry is held by two
 * controllers, the tab's and the table's; before either copy is read, the table's controller, if
 * there is one, finishes its recalculation. Look-ups for the dialog use isCreated and so never
 * build a controller, while those for the tab use isRegistered and may. The lambdas keep referring
 * to the controller registry after the installers return, so it has to outlive them.
 */
#include "app/inner_page_registry_wiring.h"

#include "app/open_main_menu.h"
#include "household_registry/application/household_registry_page_controller.h"
#include "household_registry/application/registry_tab_hooks.h"
#include "household_registry/household_registry_table/household_registry_table_page_controller.h"
#include "household_registry/household_registry_table/registry_table_hooks.h"
#include "household_registry/presentation/household_registry_page.h"
#include "inner_page/inner_page_controller.h"
#include "inner_page/monitoring_table/dialogs/register_data_tab.h"
#include "inner_page/page/inner_page_tabs.h"
#include "inner_page/page/tasks_for_employee/application/additional_user_data_cache_controller.h"
#include "inner_page/page/tasks_for_employee/presentation/journal_task_list.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "main_menu/application/main_menu_controller.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"

#include <QAccessible>

// The monitoring stage dialog's registry tab reads the registry from its owner, the registry
// table's controller (rows added or deleted on the registry tab are there first), else from
// the registry tab's controller, and updates both.
void installRegistryTabAccess(ControllerRegistry &registry)
{
    // The hooks capture this look-up and the next one by value, because both are locals that end
    // with this function. Only the reference to the registry inside them lives on.
    const auto tab = [&registry]() -> HouseholdRegistryPageController * {
        return registry.isCreated<HouseholdRegistryPageController>() ? registry.find<HouseholdRegistryPageController>()
                                                                      : nullptr;
    };
    const auto table = [&registry]() -> HouseholdRegistryTablePageController * {
        return registry.isCreated<HouseholdRegistryTablePageController>()
            ? registry.find<HouseholdRegistryTablePageController>()
            : nullptr;
    };
    RegistryTabAccess &access = RegistryTabAccess::installed();
    // The tab's registry shares its rows with the table's: both are read with the table's
    // computed cells recalculated.
    access.registry = [tab, table]() -> std::optional<RegistryModel> {
        // Without a tab the answer is nullopt whatever the table holds, so the table is not even
        // looked up and no recalculation is forced.
        HouseholdRegistryPageController *page = tab();
        if (HouseholdRegistryTablePageController *owner = page ? table() : nullptr)
            owner->finishRecalculation();
        // Has to follow finishRecalculation: read earlier, the shared rows could still carry old
        // computed cells.
        return page ? page->registry.value() : std::nullopt;
    };
    // Needs no tab controller, so the dialog can still get the rows from here when the registry
    // hook above gives nullopt.
    access.tableRegistry = [table]() -> std::optional<RegistryModel> {
        HouseholdRegistryTablePageController *owner = table();
        if (owner)
            owner->finishRecalculation();
        return owner ? owner->registry.value() : std::nullopt;
    };
    // The order of the tests decides: no table means current, since there is nothing to wait for;
    // a running deletion means reading, even if the numbers are stale as well; only then is
    // staleness asked for.
    access.tableRowNumbers = [table] {
        HouseholdRegistryTablePageController *owner = table();
        if (!owner)
            return RegistryTabAccess::RowNumbers::current;
        if (owner->isDeletingRow.value())
            return RegistryTabAccess::RowNumbers::reading;
        return owner->rowNumbersStale() ? RegistryTabAccess::RowNumbers::stale : RegistryTabAccess::RowNumbers::current;
    };
    access.phase = [tab] {
        HouseholdRegistryPageController *page = tab();
        // A missing tab controller is treated like an empty registry, so the dialog is sent to the
        // setup phase and not left loading.
        switch (page ? page->uiState.value() : RegistryUiState::empty) {
        case RegistryUiState::empty:
        case RegistryUiState::notCreated:
        case RegistryUiState::baseSettings:
        case RegistryUiState::settings:
            return RegistryTabAccess::Phase::setup;
        case RegistryUiState::error:
            return RegistryTabAccess::Phase::error;
        // Takes in each state not named above. A value added to RegistryUiState therefore reads as
        // loading, and because of this default the compiler gives no hint that it has no case of
        // its own.
        default:
            return RegistryTabAccess::Phase::loading;
        }
    };
    access.errorText = [tab] {
        HouseholdRegistryPageController *page = tab();
        return page ? page->errorText.value() : QString();
    };
    // A QPropertyNotifier unsubscribes when destroyed, so the caller has to keep the vector for as
    // long as it wants news. At most five are returned, two for the tab and three for the table,
    // and only for controllers that exist now; one created later needs a new call. A single edit
    // can run the callback several times, once for each property it changes.
    access.watch = [tab, table](std::function<void()> changed) {
        std::vector<QPropertyNotifier> notifiers;
        if (HouseholdRegistryPageController *page = tab()) {
            notifiers.push_back(page->uiState.addNotifier(changed));
            notifiers.push_back(page->registry.addNotifier(changed));
        }
        if (HouseholdRegistryTablePageController *owner = table()) {
            notifiers.push_back(owner->registry.addNotifier(changed));
            // Row edits, additions and deletions between two bindings.
            notifiers.push_back(owner->rowsRevision.addNotifier(changed));
            // tableRowNumbers answers reading while a row is being deleted, so the start and the
            // end of a deletion have to be reported too.
            notifiers.push_back(owner->isDeletingRow.addNotifier(changed));
        }
        return notifiers;
    };
    // The saved registry is moved into the tab's controller, which returns the task to await.
    // Without that controller the value is dropped and the task is already finished.
    access.applySavedRegistry = [tab](RegistryModel saved) -> QCoro::Task<> {
        if (HouseholdRegistryPageController *page = tab())
            return page->applyExternalRegistryUpdate(std::move(saved));
        return []() -> QCoro::Task<> { co_return; }();
    };
    access.openCreateSettings = [tab] {
        if (HouseholdRegistryPageController *page = tab())
            page->openCreateSettings();
    };
}

// The registry's tab 6 on wide windows (owners only) and what its table reads of the open area.
void installRegistryTab(ControllerRegistry &registry)
{
    // Copied into the hooks below. Because it tests isRegistered, a read through them may build
    // the page controller.
    const auto areaPage = [&registry]() -> InnerGrowingAreaPageController * {
        return registry.isRegistered<InnerGrowingAreaPageController>() ? registry.find<InnerGrowingAreaPageController>()
                                                                         : nullptr;
    };
    RegistryTableHooks &hooks = RegistryTableHooks::installed();
    // Two things can be missing, the page and its loaded model; both give an empty id, as the
    // optional model must not be dereferenced unset.
    hooks.currentGrowingAreaId = [areaPage] {
        const InnerGrowingAreaPageController *page = areaPage();
        return page && page->currentGrowingAreaModel.value() ? page->currentGrowingAreaModel.value()->id : QString();
    };
    hooks.sections = [areaPage] {
        // Only the id and the display name are copied, in the page's order, so the list does not
        // change when the page's sections do.
        QList<RegistryTableHooks::Section> sections;
        if (const InnerGrowingAreaPageController *page = areaPage())
            for (const SectionModel &section : page->sections.value())
                sections.append({section.id, section.displayName()});
        return sections;
    };
    hooks.selectedCompany = [&registry]() -> std::optional<CompanyShortBase> {
        const MainMenuController *menu = openMainMenu(registry);
        if (!menu || !menu->selectedCompanyRole.value())
            return std::nullopt;
        return menu->selectedCompanyRole.value()->companyBase;
    };
    // This lambda is a coroutine, and its capture lives in the stored hook, not in the coroutine
    // frame. The registry is therefore used only before the co_await; the id is taken by value, so
    // it stays valid in the frame.
    hooks.fetchUser = [&registry](QString id) -> QCoro::Task<std::optional<AdditionalUserDataShort>> {
        if (!registry.isRegistered<AdditionalUserDataCacheController>())
            co_return std::nullopt;
        std::optional<QString> wanted = std::move(id);
        auto pending = registry.find<AdditionalUserDataCacheController>()->fetchUser(std::move(wanted));
        co_return co_await std::move(pending);
    };
    // The 6 has to stay equal to the index under which the registry page is installed at the end
    // of this function.
    hooks.isRegistryTabShown = [&registry] {
        return registry.isRegistered<InnerPageController>() && registry.find<InnerPageController>()->tabIndex.value() == 6;
    };
    RegistryTabHooks &tab = RegistryTabHooks::installed();
    // Without a page the bindable is default-constructed and invalid, so callers have to check
    // isValid. A valid one points into the controller and must not be used after it is gone.
    tab.indicatorsLoading = [areaPage] {
        InnerGrowingAreaPageController *page = areaPage();
        return page ? QBindable<bool>(&page->isIndicatorsLoading) : QBindable<bool>();
    };
    tab.currentGrowingAreaName = [areaPage] {
        const InnerGrowingAreaPageController *page = areaPage();
        return page && page->currentGrowingAreaModel.value() ? page->currentGrowingAreaModel.value()->name.value_or(QString())
                                                             : QString();
    };
    tab.growingAreas = [&registry] {
        const MainMenuController *menu = openMainMenu(registry);
        return menu ? menu->growingAreas.value() : QList<SimpleGrowingAreaModel>();
    };
    tab.selectGrowingArea = [areaPage](const SimpleGrowingAreaModel &area) {
        if (InnerGrowingAreaPageController *page = areaPage())
            launch(page->updateWarmhouseData(area), QStringLiteral("registry area switch"));
    };
    // The factory runs when the tab is built, not now. Without the controller it gives a blank
    // widget, so the tab still receives something to show.
    InnerPageTabs::install(InnerPageTabs::Layout::wide, false, 6, [&registry]() -> QWidget * {
        if (!registry.isRegistered<HouseholdRegistryPageController>())
            return new QWidget;
        return new HouseholdRegistryPage(*registry.find<HouseholdRegistryPageController>());
    });
}

