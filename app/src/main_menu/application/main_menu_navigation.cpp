/*
 * Turns main menu actions into named routes, dialogs and drawer calls. Route methods ask for the
 * navigator at the moment of the call and skip the navigation when there is none. Work that
 * belongs to other pages goes through the functions in MainMenuHooks, which are tested before use
 * because a hook may be empty. The window width decides between wide and narrow variants of the
 * same action. The longest path is a day's tasks on a wide window: navigate first, poll until the
 * inner page reports ready, then ask it to show the day.
 */
#include "main_menu/application/main_menu_controller.h"

#include "analytics/analytics_events.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/routes/company_page_arguments.h"
#include "common/utils/routes/growing_area_page_arguments.h"
#include "common/utils/routes/route_names.h"
#include "common/utils/routes/wizard_arguments.h"
#include "main_menu/application/main_menu_hooks.h"
#include "notification/presentation/notifications_side_sheet_content.h"
#include "platform/async/clock.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"

#include <QWidget>

namespace {

// Both settings pages of the selected company count as the one settings button.
void openMainMenuCompanyPage(const std::optional<MeRoleEntry> &selected, const QString &route)
{
    if (!selected)
        return;
    // Sent before the navigator is looked up, so the click counts even when no page opens.
    AnalyticsRolesRepository::send(AnalyticsRolesRepository::organizationSettingsButtonClick);
    if (Navigator *nav = Navigator::instance())
        nav->toNamed(route, CompanyPageArguments{.meRoleEntry = *selected}.toMap());
}

} // namespace

QCoro::Task<> MainMenuController::addGrowingArea()
{
    // The wizard opens even when the selected role yields no company id; the draft then keeps its
    // default one.
    GrowingAreaDraftModel draft;
    if (const std::optional<QString> id = companyIdOf(selectedCompanyRole.value()))
        draft.companyId = *id;
    if (Navigator *nav = Navigator::instance())
        nav->toNamed(RouteName::warmhouseName, WizardArguments::of(draft, WarmhouseNavigation::registration));
    co_return;
}

QCoro::Task<> MainMenuController::goToInnerGrowingAreaPage(QString growingAreaId, std::optional<QString> sectionId)
{
    // Runs before the navigation so that the choice of tab is already made when the route opens.
    if (MainMenuHooks::installed().preselectInnerPageTab)
        MainMenuHooks::installed().preselectInnerPageTab(isEmployee.value());
    if (Navigator *nav = Navigator::instance())
        nav->toNamed(RouteName::innerPage, InnerPageArguments{.growingAreaId = growingAreaId, .sectionId = sectionId}.toMap());
    co_return;
}

QCoro::Task<> MainMenuController::openTodayTasksForGrowingArea(QString growingAreaId)
{
    // The day is the local calendar day: at UTC+3, 22:30 UTC on 1 May is already 01:30 on 2 May.
    co_await _openTasksForGrowingArea(Clock::instance().now().toLocalTime(), std::move(growingAreaId));
}

QCoro::Task<> MainMenuController::_openTasksForGrowingArea(QDateTime day, QString growingAreaId)
{
    Navigator *nav = Navigator::instance();
    if (!nav)
        co_return;
    const MainMenuHooks &hooks = MainMenuHooks::installed();
    // A wide window shows the tasks inside the inner page, a narrow one on a page of their own.
    if (CustomSizeSelection::isMoreThen550()) {
        nav->toNamed(RouteName::innerPage, InnerPageArguments{.growingAreaId = growingAreaId}.toMap());
        QPointer guard(this);
        _runWhenInnerPageReady([guard, day] {
            // Time may have passed since the request, so everything is tested again: the
            // controller may be destroyed, the window narrowed or the hook absent. The hooks are
            // also fetched anew instead of keeping a reference in the callback.
            if (!guard || !CustomSizeSelection::isMoreThen550() || !MainMenuHooks::installed().showTasksOfDay)
                return;
            MainMenuHooks::installed().showTasksOfDay(day, guard->isEmployee.value());
        });
        co_return;
    }
    // The narrow page gets its growing area prepared before the route opens.
    if (hooks.prepareDayTasksPage)
        hooks.prepareDayTasksPage(growingAreaId);
    nav->toNamed(RouteName::taskForDayPage,
                 TaskForDayArguments{.selectedDate = day, .growingAreaId = growingAreaId, .quickMainMenuOpen = true}.toMap());
}

void MainMenuController::_runWhenInnerPageReady(std::function<void()> action, int attempt)
{
    const auto &isReady = MainMenuHooks::installed().isInnerPageReady;
    // An empty readiness hook counts as not ready, so the polling then runs to its limit and the
    // action is not called.
    if (isReady && isReady()) {
        action();
        return;
    }
    // Up to 31 checks 40 ms apart (about 1.2 s); then the action is dropped.
    if (attempt >= 30)
        return;
    QPointer guard(this);
    // The field holds one wait at a time: a later request overwrites the handle of an earlier one.
    // The callback carries the action and the count along, so no other state is needed between
    // checks.
    _innerPageReadyTimer = Clock::instance().startSingleShot(std::chrono::milliseconds(40), [guard, action, attempt] {
        if (guard)
            guard->_runWhenInnerPageReady(action, attempt + 1);
    });
}

void MainMenuController::toNotificationPage()
{
    // The side sheet needs a navigator as well as a wide window; with no navigator the method ends
    // without showing anything.
    if (CustomSizeSelection::isMoreThen550() && Navigator::instance()) {
        showNotificationsSideSheet();
        return;
    }
    if (Navigator *nav = Navigator::instance())
        nav->toNamed(RouteName::notificationPage);
}

void MainMenuController::showNotificationsSideSheet()
{
    NotificationsSideSheetContent::open(ControllerRegistry::instance());
}

void MainMenuController::showProfile()
{
    if (Navigator *nav = Navigator::instance())
        nav->toNamed(CustomSizeSelection::isMoreThen550() ? RouteName::userDataPageWeb
                                                          : RouteName::mainProfilePage);
}

void MainMenuController::openCompanySettings()
{
    openMainMenuCompanyPage(selectedCompanyRole.value(), RouteName::companyFormPage);
}

void MainMenuController::openCompanyCommandSettings()
{
    openMainMenuCompanyPage(selectedCompanyRole.value(), RouteName::companyCommandPage);
}

void MainMenuController::openAddEmployeeDialog()
{
    const std::optional<MeRoleEntry> selected = selectedCompanyRole.value();
    // The company base is tested before its id and name are read, since a role entry may come
    // without one.
    if (!selected || !selected->companyBase || !MainMenuHooks::installed().showAddEmployeeDialog)
        return;
    MainMenuHooks::installed().showAddEmployeeDialog(selected->companyBase->id, selected->companyBase->name);
}

void MainMenuController::openAddCompanyPage()
{
    if (Navigator *nav = Navigator::instance())
        nav->toNamed(RouteName::addCompanyPage);
}

void MainMenuController::openDrawer()
{
    AnalyticsRolesRepository::send(AnalyticsRolesRepository::mainMenuSideMenuOpenOpen);
    // Until refreshKey() has supplied both the scaffold and the function, the drawer stays as it
    // is, though the analytics event above is still sent.
    if (_scaffold && _setDrawerOpen)
        _setDrawerOpen(true);
}

void MainMenuController::closeDrawer()
{
    if (_scaffold && _setDrawerOpen)
        _setDrawerOpen(false);
}

void MainMenuController::refreshKey(QWidget *scaffold, std::function<void(bool open)> setDrawerOpen)
{
    // Both values are replaced together, so the function kept here belongs to the scaffold that
    // was passed with it.
    _scaffold = scaffold;
    _setDrawerOpen = std::move(setDrawerOpen);
}

void MainMenuController::setWarmhouseListScrolled(bool scrolled)
{
    if (isWarmhouseListScrolled.value() != scrolled)
        isWarmhouseListScrolled = scrolled;
}
