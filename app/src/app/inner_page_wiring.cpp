/*
 * Joins the inner page to the journal, day tasks, tech maps, devices, climate, monitoring and main
 * menu. installInnerPageHooks is the entry: it stores lambdas in the hook objects and widget
 * factories in InnerPageTabs under layout, employee flag and tab index, and the controllers are
 * looked up only when one of these runs. Hooks that read give an empty answer without their
 * controller, while some that open a screen register it through a look-up helper with its create
 * flag set. The registry is captured by reference or pointer and therefore has to outlive what is
 * installed here.
 */
#include "app/inner_page_wiring.h"

#include "add_control_device/device_automatization_settings/device_automatization_hooks.h"
#include "app/growing_area_settings_wiring.h"
#include "app/inner_page_chart_wiring.h"
#include "app/inner_page_registry_wiring.h"
#include "common/utils/hour_selection.h"
#include "inner_page/climate/presentation/climate_page.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_table_controller.h"
#include "inner_page/page/control/control_page_controller.h"
#include "inner_page/page/control/control_views.h"
#include "inner_page/page/equipment/equipment_page.h"
#include "inner_page/inner_page_controller.h"
#include "inner_page/inner_page_hooks.h"
#include "inner_page/page/tasks_for_employee/application/additional_user_data_cache_controller.h"
#include "inner_page/page/tasks_for_employee/application/journal_hooks.h"
#include "inner_page/page/tasks_for_employee/application/journal_page_controller.h"
#include "inner_page/page/tasks_for_employee/presentation/journal_task_list.h"
#include "inner_page/page/tasks_for_employee/presentation/tasks_layout.h"
#include "inner_page/page/tasks_for_employee/task_for_day/application/task_for_day_hooks.h"
#include "inner_page/page/tasks_for_employee/task_for_day/application/task_for_day_page_controller.h"
#include "inner_page/page/tasks_for_employee/task_for_day/presentation/task_for_day_page.h"
#include "inner_page/page/inner_page_tabs.h"
#include "platform/async/launch.h"
#include "inner_page/page/techmap/application/inner_housekind_page_controller.h"
#include "inner_page/page/techmap/views/techmap_layout.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/warmhouse/indicators/warmhouse_layout.h"
#include "app/open_main_menu.h"
#include "household_registry/application/registry_tab_hooks.h"
#include "inner_page/monitoring_table/all_stages_table/application/all_stages_table_hooks.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_table_controller.h"
#include "inner_page/monitoring_table/monitoring_table_accessibility.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/layout/monitoring_table_layout.h"
#include "main_menu/application/main_menu_controller.h"
#include "main_menu/application/main_menu_hooks.h"
#include "main_menu/presentation/views/warmhouse_list.h"
#include "platform/controllers/controller_registry.h"
#include "tech_maps/application/tech_map_hooks.h"
#include "wizard/growing_area_changes.h"

#include <QAccessible>

namespace {

// Callers have to test for nullptr, which they get before the inner page's controller is
// registered and after it is removed.
InnerPageController *innerPageController(ControllerRegistry &registry)
{
    return registry.isRegistered<InnerPageController>() ? registry.find<InnerPageController>() : nullptr;
}

JournalPageController *journalController(ControllerRegistry &registry)
{
    return registry.isRegistered<JournalPageController>() ? registry.find<JournalPageController>() : nullptr;
}

// The signed-in user's role in the selected company, as the main menu holds it; the journal
// and the inner page ask the same question.
bool signedInAsEmployee(ControllerRegistry &registry)
{
    // No open menu reads as not an employee, so callers then take the path of the other roles. The
    // expert test below works the same way, so without a menu the user is neither.
    const MainMenuController *menu = openMainMenu(registry);
    return menu && menu->isEmployee.value();
}

bool signedInAsExpert(ControllerRegistry &registry)
{
    const MainMenuController *menu = openMainMenu(registry);
    return menu && menu->isExpert.value();
}

// The journal's session answers and the inner page's hooks into the journal and the user cache.
void installJournalHooks(ControllerRegistry &registry)
{
    // The painted task list's accessible face (Qt keeps a factory once however often it is given).
    QAccessible::installFactory(&journalTaskListAccessible);
    JournalHooks &session = JournalHooks::installed();
    session.userId = [&registry] {
        const MainMenuController *menu = openMainMenu(registry);
        return menu ? menu->userId.value() : QString();
    };
    session.user = [&registry] {
        // Without a menu this stays a default Me. Id and email are copied even when empty, but
        // name and avatar are set only when there is text, so an empty string never replaces their
        // default.
        Me me;
        if (const MainMenuController *menu = openMainMenu(registry)) {
            me.id = menu->userId.value();
            me.email = menu->userEmail.value();
            if (!menu->userName.value().isEmpty())
                me.name = menu->userName.value();
            if (!menu->userAvatarUrl.value().isEmpty())
                me.avatarUrl = menu->userAvatarUrl.value();
        }
        return me;
    };
    session.isEmployee = [&registry] { return signedInAsEmployee(registry); };
    session.selectedCompany = [&registry]() -> std::optional<CompanyShortBase> {
        const MainMenuController *menu = openMainMenu(registry);
        // Two cases share this answer: the menu is not open, or it is open and no company role is
        // chosen. The optional has to be tested before the company is read from it.
        if (!menu || !menu->selectedCompanyRole.value())
            return std::nullopt;
        return menu->selectedCompanyRole.value()->companyBase;
    };

    InnerPageHooks &inner = InnerPageHooks::installed();
    // Starts the generation and returns at once; the caller cannot wait for it or learn its result
    // here.
    inner.generateJournalTasks = [&registry] {
        // The route's binding registers the journal; this look-up creates it when no tab has.
        if (JournalPageController *journal = journalController(registry))
            launch(journal->generateListOfTasks(), QStringLiteral("generateListOfTasks"));
    };
    // Stops only the journal's requests. The day list has its own controller and its own hook,
    // cancelDayTaskRequests, so stopping everything takes both.
    inner.cancelJournalTaskRequests = [&registry](const QString &reason) {
        if (JournalPageController *journal = journalController(registry))
            journal->cancelActiveTaskRequests(reason);
    };
    inner.clearUserDataCache = [&registry] {
        if (registry.isRegistered<AdditionalUserDataCacheController>())
            registry.find<AdditionalUserDataCacheController>()->clearCache();
    };

    // The journal's tab: the owner's third tab, the employee's second on wide windows.
    // The inner-page route's binding registers both controllers; a page without them shows nothing.
    const auto journalTab = [&registry](bool wide) -> QWidget * {
        // The two layouts are built without any controller argument, so this test is what keeps
        // them from being created before their controllers are registered.
        if (!registry.isRegistered<JournalPageController>() || !registry.isRegistered<InnerGrowingAreaPageController>())
            return new QWidget;
        // The two branches have unrelated pointer types; casting one to QWidget * gives the
        // conditional expression a common type.
        return wide ? static_cast<QWidget *>(new TaskLargeScreenLayout) : new TasksLayout;
    };
    // The index differs by role: the journal is tab 2 for everybody but the employee, for whom it
    // is tab 1. The narrow employee's tab 1 is missing here because installDayTasks fills it with
    // the day list.
    InnerPageTabs::install(InnerPageTabs::Layout::wide, false, 2, [journalTab] { return journalTab(true); });
    InnerPageTabs::install(InnerPageTabs::Layout::wide, true, 1, [journalTab] { return journalTab(true); });
    InnerPageTabs::install(InnerPageTabs::Layout::narrow, false, 2, [journalTab] { return journalTab(false); });
}

// The day list's controller; `create` registers one when none is.
TaskForDayPageController *dayTasks(ControllerRegistry &registry, bool create = false)
{
    // A registered controller is reused, whatever create says, so its date and filters carry over.
    // A new one belongs to the registry through the unique_ptr; callers only borrow the pointer
    // and must expect nullptr when create is false.
    if (registry.isRegistered<TaskForDayPageController>())
        return registry.find<TaskForDayPageController>();
    return create ? registry.put(std::make_unique<TaskForDayPageController>()) : nullptr;
}

// Both parameters are taken by value, as a coroutine keeps its own copies across a suspension. The
// journal finishes first; the day list is looked up only afterwards, so one that was registered or
// removed during the wait is treated correctly.
QCoro::Task<> applyRefreshedTasks(ControllerRegistry *registry, QList<Task> tasks)
{
    if (JournalPageController *journal = journalController(*registry)) {
        // The list is passed without a move because the day list needs it again after the wait.
        auto applying = journal->applyRefreshedTasksFromServer(tasks);
        co_await std::move(applying);
    }
    // The day list clears its filters too; its list follows the journal's when there is one.
    if (TaskForDayPageController *day = dayTasks(*registry))
        day->applyRefreshedTasksFromServer(tasks);
}

// Restarts one tracker at most: the journal's when there is a journal, else the day list's. This
// differs from applyRefreshedTasks, which serves both.
QCoro::Task<> restartTaskTracker(ControllerRegistry *registry)
{
    if (JournalPageController *journal = journalController(*registry)) {
        auto restarting = journal->restartTaskTracker();
        co_await std::move(restarting);
    } else if (TaskForDayPageController *day = dayTasks(*registry)) {
        auto restarting = day->restartTaskTracker();
        co_await std::move(restarting);
    }
}

// Sections changed elsewhere (a stage moved on, a map copied for a section): the task
// lists follow them. Whoever is not registered has nothing to follow.
void installTaskSyncHooks(ControllerRegistry &registry)
{
    // A plain pointer that the lambdas copy, so they do not depend on this function's parameter
    // after it returns.
    ControllerRegistry *controllers = &registry;
    // The flag reaches the journal only; the day list's method takes none and is called the same
    // way in both cases.
    const auto syncFilters = [controllers](bool resetStageSelection) {
        if (JournalPageController *journal = journalController(*controllers))
            journal->syncFiltersAfterSectionsChanged(resetStageSelection);
        if (TaskForDayPageController *day = dayTasks(*controllers))
            day->syncFiltersAfterSectionsChanged();
    };
    // This hook has no parameter, so the stage selection is always reset. The tech map hook below
    // does the same, while the all-stages table passes its own flag.
    InnerPageHooks::installed().syncTaskFiltersAfterSectionsChanged = [syncFilters] { syncFilters(true); };
    AllStagesTableHooks::installed().syncTaskFiltersAfterSectionsChanged = syncFilters;
    TechMapHooks &maps = TechMapHooks::installed();
    maps.syncTaskFiltersAfterSectionsChanged = [syncFilters] { syncFilters(true); };
    maps.applyRefreshedTasks = [controllers](QList<Task> tasks) { return applyRefreshedTasks(controllers, std::move(tasks)); };
    maps.restartTaskTracker = [controllers] { return restartTaskTracker(controllers); };
}

// The techmap tab's controller; `create` registers one when none is.
InnerHousekindPageController *techmapTab(ControllerRegistry &registry, bool create = false)
{
    // Works like dayTasks: an existing controller comes first, a new one is owned by the registry,
    // and nullptr comes back only when create is false.
    if (registry.isRegistered<InnerHousekindPageController>())
        return registry.find<InnerHousekindPageController>();
    return create ? registry.put(std::make_unique<InnerHousekindPageController>()) : nullptr;
}

void installTechmapTab(ControllerRegistry &registry)
{
    InnerPageHooks &inner = InnerPageHooks::installed();
    // Without a techmap controller the request is dropped. Generating lists is no reason to create
    // one, unlike addHousekind below.
    inner.generateTechmapLists = [&registry](int sectionCount) {
        if (InnerHousekindPageController *tab = techmapTab(registry))
            tab->generateLists(sectionCount);
    };
    inner.leaveTechmapGrowingArea = [&registry] {
        if (InnerHousekindPageController *tab = techmapTab(registry))
            tab->leaveGrowingArea();
    };
    // Passes create, so the look-up cannot give nullptr and a housekind can be added before the
    // techmap tab has been opened.
    inner.addHousekind = [&registry](bool backToMainMenuOnPop) {
        techmapTab(registry, true)->addHousekind(backToMainMenuOnPop);
    };
    // Only asks: a missing controller means that no customization is open, and none is created to
    // find out.
    inner.isTechmapCustomizationOpen = [&registry] {
        const InnerHousekindPageController *tab = techmapTab(registry);
        return tab && tab->isCustomizationOpen();
    };
    // The employee's tab 1 is the day tasks; everybody else's is the techmap tab.
    for (const auto layout : {InnerPageTabs::Layout::wide, InnerPageTabs::Layout::narrow}) {
        // The layout is captured by value, since the loop variable is gone when the factory runs.
        // The techmap controller is created if need be, but InnerGrowingAreaPageController has to
        // be registered by the time this tab is built.
        InnerPageTabs::install(layout, false, 1, [&registry, layout]() -> QWidget * {
            return new TechmapLayout(*techmapTab(registry, true), *registry.find<InnerGrowingAreaPageController>(),
                                     layout == InnerPageTabs::Layout::wide);
        });
    }
}

// The climate tab, 5 in both layouts; its page registers its controller with the route.
void installClimateTab(ControllerRegistry &registry)
{
    for (const auto layout : {InnerPageTabs::Layout::wide, InnerPageTabs::Layout::narrow}) {
        InnerPageTabs::install(layout, false, 5, [&registry]() -> QWidget * {
            // ClimatePage gets no controller passed in, so its need for an open growing area is
            // checked here; a blank widget stands in otherwise.
            if (!registry.isRegistered<InnerGrowingAreaPageController>())
                return new QWidget;
            return new ClimatePage;
        });
    }
}

// The tasks of one day: the employee's second tab, the inner page's hooks into the list and
// the main menu's ways to a day.
void installDayTasks(ControllerRegistry &registry)
{
    InnerPageHooks &inner = InnerPageHooks::installed();
    // Only the side effect counts: the controller exists afterwards, and the returned pointer is
    // dropped on purpose.
    inner.ensureTaskForDayController = [&registry] { (void)dayTasks(registry, true); };
    inner.cancelDayTaskRequests = [&registry](const QString &reason) {
        if (TaskForDayPageController *day = dayTasks(registry))
            day->cancelActiveTaskRequests(reason);
    };
    // The narrow employee's second tab; on wide windows the journal shows the day list.
    InnerPageTabs::install(InnerPageTabs::Layout::narrow, true, 1, [&registry]() -> QWidget * {
        // With create set, the tab can be built even when nobody called ensureTaskForDayController
        // before. If somebody did, the page shows that same list and its date.
        return new TaskForDayPageContent(*dayTasks(registry, true));
    });

    MainMenuHooks &menu = MainMenuHooks::installed();
    // Brings the right tab forward, then sets the date. An employee goes to tab 1, which holds the
    // day list or the journal; anybody else goes to the third page, where the journal is turned to
    // its day tasks.
    menu.showTasksOfDay = [&registry](const QDateTime &day, bool isEmployee) {
        InnerPageController *controller = innerPageController(registry);
        // Without an inner page nothing happens at all; the day list's controller further down is
        // not created either.
        if (!controller)
            return;
        if (isEmployee) {
            controller->onTabClick(1);
        } else {
            // The journal sits on the third page for these roles, so the tab changes first and the
            // journal is turned to its day list after that. A missing journal only skips the
            // second step.
            controller->setThirdPage();
            if (JournalPageController *journal = journalController(registry))
                journal->jumpToPage(JournalPageController::dayTasksPage);
        }
        // The day itself; its week follows only when it is not in view.
        dayTasks(registry, true)->updateSelectedDate(day.date());
    };
    // What the narrow main-menu opening registered itself, to be released with it.
    struct MadeForDayPage {
        // A QPointer turns null when its object is destroyed. A controller that was removed by
        // somebody else in the meantime therefore reads as nothing to release, not as a dangling
        // pointer.
        QPointer<InnerGrowingAreaPageController> area;
        QPointer<InnerHousekindPageController> techmap;
        QPointer<JournalPageController> journal;
    };
    // Shared by the prepare and the release hook, which both run long after this function has
    // returned and have to see the same record.
    auto made = std::make_shared<MadeForDayPage>();
    // Provides the controllers that the day page needs without the inner-page route, and notes
    // which of them were created here. With the techmap already registered and the other two
    // missing, for instance, only area and journal are noted, and the release later leaves the
    // techmap alone.
    menu.prepareDayTasksPage = [&registry, made](const QString &growingAreaId) {
        // Has to be tested before the look-up, because with create set techmapTab does not tell
        // whether it found the controller or made it.
        if (!registry.isRegistered<InnerHousekindPageController>())
            made->techmap = techmapTab(registry, true);
        InnerGrowingAreaPageController *area = nullptr;
        if (registry.isRegistered<InnerGrowingAreaPageController>()) {
            area = registry.find<InnerGrowingAreaPageController>();
        } else {
            area = registry.put(std::make_unique<InnerGrowingAreaPageController>());
            made->area = area;
        }
        // Also a controller left from an earlier visit: the day page shows the tapped area.
        area->growingAreaId = growingAreaId;
        // A section chosen on an earlier visit may belong to another area, so it must not be
        // carried into this one.
        area->initialSectionId.reset();
        JournalPageController *journal = journalController(registry);
        // A journal that already exists is used but not noted, so it outlives the day page.
        if (!journal) {
            journal = registry.put(std::make_unique<JournalPageController>());
            made->journal = journal;
        }
        // Raised before the load starts, so that the journal reads as loading from the first
        // moment and not as a day without tasks.
        journal->setIsTasksLoading(true);
        // The call takes no argument, so growingAreaId has to be set before it. The hook returns
        // while the load is still running.
        launch(area->getFullGrowingArea(), QStringLiteral("getFullGrowingArea"));
    };
    // Removes just what prepareDayTasksPage created. A controller goes only if it was noted, still
    // exists and is still the registered instance; one that the inner-page route has put in its
    // place stays. Clearing the record at the end makes a second call do nothing.
    TaskForDayHooks::installed().releaseMainMenuOpening = [&registry, made] {
        // Still the registered instance: nobody replaced it meanwhile.
        if (made->journal && journalController(registry) == made->journal.data())
            registry.remove<JournalPageController>();
        if (made->techmap && techmapTab(registry) == made->techmap.data())
            registry.remove<InnerHousekindPageController>();
        // Registration is tested before find, since the route may have removed the controller
        // already; the other two get the same test from their look-up helpers.
        if (made->area && registry.isRegistered<InnerGrowingAreaPageController>()
            && registry.find<InnerGrowingAreaPageController>() == made->area.data())
            registry.remove<InnerGrowingAreaPageController>();
        *made = {};
    };
}

// Tabs 3 (control) and 4 (equipment) for every role but the employee, and what the device
// pages read of the open growing area.
void installAutomationTabs(ControllerRegistry &registry)
{
    // A local look-up that the device hooks copy. It gives nullptr before an area page is
    // registered, which they turn into an empty answer.
    const auto openArea = [&registry]() -> InnerGrowingAreaPageController * {
        return registry.isRegistered<InnerGrowingAreaPageController>() ? registry.find<InnerGrowingAreaPageController>()
                                                                        : nullptr;
    };
    for (const auto layout : {InnerPageTabs::Layout::wide, InnerPageTabs::Layout::narrow}) {
        // Worked out here and captured by value, so each factory remembers the layout it was
        // installed for.
        const bool wide = layout == InnerPageTabs::Layout::wide;
        // The inner-page route's binding registers both controllers; a page without them shows nothing.
        InnerPageTabs::install(layout, false, 3, [&registry, wide]() -> QWidget * {
            if (!registry.isRegistered<ControlPageController>() || !registry.isRegistered<InnerGrowingAreaPageController>())
                return new QWidget;
            auto &control = *registry.find<ControlPageController>();
            auto &inner = *registry.find<InnerGrowingAreaPageController>();
            // The cast gives both branches one type, as they create different widget classes from
            // the same two controllers.
            return wide ? static_cast<QWidget *>(new ControlLayout(control, inner)) : new ControlPage(control, inner);
        });
        // Both layouts get the same equipment page, so unlike the control tab this factory does
        // not need to know the width.
        InnerPageTabs::install(layout, false, 4, [&registry]() -> QWidget * {
            if (!registry.isRegistered<InnerGrowingAreaPageController>())
                return new QWidget;
            return new EquipmentPage(*registry.find<InnerGrowingAreaPageController>());
        });
    }
    DeviceAutomatizationHooks &device = DeviceAutomatizationHooks::installed();
    // Empty in two cases, without a page and with a page whose area is not loaded yet; the device
    // pages have to handle both alike.
    device.currentGrowingArea = [openArea]() -> std::optional<GrowingAreaModel> {
        const InnerGrowingAreaPageController *inner = openArea();
        return inner ? inner->currentGrowingAreaModel.value() : std::nullopt;
    };
    device.sections = [openArea] {
        const InnerGrowingAreaPageController *inner = openArea();
        return inner ? inner->sections.value() : QList<SectionModel>();
    };
    // Depends on the number alone, so it captures nothing and works without an open page.
    device.hourWord = [](int hours) { return HourSelection::getHourFormWithZeroHours(hours); };
}

// The monitoring tab, 8 on wide windows (owners only); the inner page's route registers its
// controller.
void installMonitoringTab(ControllerRegistry &registry)
{
    // Installed for the wide layout and not for the employee. Both controllers are tested because
    // the layout is given references to them, and a blank widget is returned if one is missing.
    InnerPageTabs::install(InnerPageTabs::Layout::wide, false, 8, [&registry]() -> QWidget * {
        if (!registry.isRegistered<MonitoringTableController>() || !registry.isRegistered<InnerGrowingAreaPageController>())
            return new QWidget;
        return new MonitoringTableLayout(*registry.find<MonitoringTableController>(),
                                         *registry.find<InnerGrowingAreaPageController>());
    });
    installMonitoringTableAccessibility();
}

} // namespace

// Stands outside the unnamed namespace, so it can be called on its own, without installing the
// other hooks; installMonitoringTab calls it as well.
void installMonitoringTableAccessibility()
{
    // Qt keeps a factory once however often it is given.
    QAccessible::installFactory(&monitoringTableAccessible);
}

// Fills the hook objects once for the whole program, so it has to run before a page asks one of
// them. No controller has to be registered yet, as the lambdas look them up later.
void installInnerPageHooks(ControllerRegistry &registry)
{
    installRegistryTabAccess(registry);
    InnerPageHooks &inner = InnerPageHooks::installed();
    inner.isEmployee = [&registry] { return signedInAsEmployee(registry); };
    inner.isExpert = [&registry] { return signedInAsExpert(registry); };
    inner.growingAreas = [&registry] {
        const MainMenuController *menu = openMainMenu(registry);
        return menu ? menu->growingAreas.value() : QList<SimpleGrowingAreaModel>();
    };
    // Without a menu the answer is false and no pop-up can appear, so a caller that has to tell
    // the user why must not count on one here.
    inner.hasAccessWithPopUp = [&registry] {
        MainMenuController *menu = openMainMenu(registry);
        return menu && menu->hasAccessToThisFunctionalityWithPopUp();
    };
    // Has three answers: true, false, and nullopt when no menu is open. Callers can thus tell
    // denied from unknown, which hasAccessWithPopUp reports as false in both cases.
    inner.hasAccess = [&registry]() -> std::optional<bool> {
        const MainMenuController *menu = openMainMenu(registry);
        return menu ? std::optional<bool>(menu->hasAccessToThisFunctionality()) : std::nullopt;
    };
    inner.showNoAccessDialog = [&registry] {
        if (MainMenuController *menu = openMainMenu(registry))
            menu->showNoAccessDialog();
    };
    inner.removeGrowingAreaFromMainMenu = [&registry](const QString &growingAreaId) {
        if (MainMenuController *menu = openMainMenu(registry))
            menu->deleteWarmhouseFromTheListById(growingAreaId);
    };
    // Needs nothing from the registry: the caller brings both the source of the areas and the
    // reaction to a pick. The list is created without a parent, so the caller has to adopt it.
    inner.buildGrowingAreaList = [](std::function<QList<SimpleGrowingAreaModel>()> areas,
                                    std::function<void(const QString &)> onPick) {
        return static_cast<QWidget *>(new WarmhouseList(std::move(areas), std::move(onPick)));
    };
    // Goes through the one shared GrowingAreaChanges object, the same one whose stored signal the
    // next hook listens to.
    inner.rememberGrowingArea = [](const GrowingAreaModel &model) { GrowingAreaChanges::instance().remember(model); };
    // Qt drops the connection when context is destroyed, so the callback may use context freely.
    // The returned connection is for callers that want to stop listening earlier.
    inner.followStoredGrowingAreas = [](QObject *context, std::function<void(const GrowingAreaModel &)> onStored) {
        return QObject::connect(&GrowingAreaChanges::instance(), &GrowingAreaChanges::stored, context, std::move(onStored));
    };

    // These installers write to shared hook objects and tab slots, each to its own ones. A new tab
    // needs a combination of layout, role and index that is still free; tab 0 is filled by the
    // loop below.
    installJournalHooks(registry);
    installTaskSyncHooks(registry);
    installGrowingAreaSettingsScreens(registry);
    installTechmapTab(registry);
    installClimateTab(registry);
    installInnerPageCharts(registry);
    installDayTasks(registry);
    installRegistryTab(registry);
    installAutomationTabs(registry);
    installMonitoringTab(registry);
    // Tab 0, the indicators, in both layouts and for both roles.
    for (const bool employee : {false, true}) {
        // The factory runs when the tab is built, and by then InnerGrowingAreaPageController has
        // to be registered. The cast makes the lambda return QWidget *, the base type, although it
        // creates a concrete layout.
        InnerPageTabs::install(InnerPageTabs::Layout::wide, employee, 0, [&registry] {
            return static_cast<QWidget *>(new WarmhouseLayoutWeb(*registry.find<InnerGrowingAreaPageController>()));
        });
        InnerPageTabs::install(InnerPageTabs::Layout::narrow, employee, 0, [&registry] {
            return static_cast<QWidget *>(new WarmhouseLayout(*registry.find<InnerGrowingAreaPageController>()));
        });
    }

    MainMenuHooks &menu = MainMenuHooks::installed();
    // Picks the starting tab by role: the employee starts on the second page, everybody else on
    // the default object page. The role is passed in by the menu and not asked for again, and
    // without an inner page the call has no effect.
    menu.preselectInnerPageTab = [&registry](bool isEmployee) {
        InnerPageController *controller = innerPageController(registry);
        if (!controller)
            return;
        if (isEmployee)
            controller->setSecondPage();
        else
            controller->setDefaultObjectPage();
    };
    // Ready means only that the page's controller is registered; it says nothing about whether an
    // area has been loaded into it.
    menu.isInnerPageReady = [&registry] { return registry.isRegistered<InnerGrowingAreaPageController>(); };
    menu.clearTaskRelatedCaches = [&registry] {
        if (InnerPageController *controller = innerPageController(registry))
            controller->clearTaskRelatedCaches();
    };
}
