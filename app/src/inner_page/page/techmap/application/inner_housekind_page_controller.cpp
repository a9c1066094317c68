/*
 * Drives the techmap side of a growing area: the sub-page shown, the loading flags of the section
 * buttons, a section's move to its next stage, and the routes for adding or changing crops and
 * maps. The last entry of subPageStack is the shown sub-page; currentSubPage and
 * subTechmapPageUpdated() pass it on. The stage move has two parts: getNextTechmapStepDialog()
 * loads the map and opens a dialog, then getNextTechmapStep() stores the stage and updates the
 * inner page. The coroutines compare _areaVisit, raised by leaveGrowingArea(), so a late answer is
 * not applied to another area.
 */
#include "inner_page/page/techmap/application/inner_housekind_page_controller.h"

#include "common/data/api_client.h"
#include "common/domain/sections/sections_repository.h"
#include "common/domain/techmaps/techmaps_repository.h"
#include "common/models/section_name.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/utils/routes/route_names.h"
#include "common/utils/routes/tech_map_arguments.h"
#include "inner_page/inner_page_hooks.h"
#include "inner_page/inner_page_log.h"
#include "inner_page/page/techmap/application/techmap_section_sync.h"
#include "inner_page/page/techmap/views/techmap_dialogs.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "platform/async/clock.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_entry.h"

namespace {

constexpr auto housekindTag = "[TM_NAV][inner_housekind] ";

const QString routeKey = QStringLiteral("route");
const QString argumentsKey = QStringLiteral("arguments");

// One entry of subPageStack. The readers below take it apart with the same two keys, so entries
// should be made here.
QVariantMap stackEntry(const QString &route, const QVariant &arguments = {})
{
    return {{routeKey, route}, {argumentsKey, arguments}};
}

// Null while the inner page's controller is not registered; the callers in this file check for
// that and then do without it.
InnerGrowingAreaPageController *housekindInnerPage()
{
    ControllerRegistry &registry = ControllerRegistry::instance();
    if (!registry.isRegistered<InnerGrowingAreaPageController>())
        return nullptr;
    return registry.find<InnerGrowingAreaPageController>();
}

std::optional<GrowingAreaModel> housekindGrowingArea()
{
    const InnerGrowingAreaPageController *inner = housekindInnerPage();
    return inner ? inner->currentGrowingAreaModel.value() : std::nullopt;
}

// An invalid QVariant stands for "no area", so the route arguments keep their growingArea key even
// when there is nothing to pass.
QVariant growingAreaValue()
{
    const std::optional<GrowingAreaModel> area = housekindGrowingArea();
    return area ? QVariant::fromValue(*area) : QVariant();
}

} // namespace

InnerHousekindPageController::InnerHousekindPageController(std::optional<RetryOptions> retryOptions)
    : _retryOptions(std::move(retryOptions))
{
    // The stack starts with its root entry. backNavigation() counts on it: a stack of one means
    // there is no sub-page left to go back to.
    subPageStack = QList<QVariantMap>{stackEntry(innerTechmapPage)};
}

InnerHousekindPageController::~InnerHousekindPageController() = default;

void InnerHousekindPageController::onClose()
{
    _closeDialogs();
}

// Closes whichever of the two dialogs is still open. A handle may be unset or belong to a dialog
// that was already closed, hence both checks.
void InnerHousekindPageController::_closeDialogs()
{
    if (_nextStepDialog && !_nextStepDialog->isClosed())
        _nextStepDialog->close();
    if (_updateDialog && !_updateDialog->isClosed())
        _updateDialog->close();
}

void InnerHousekindPageController::_log(const QString &operation, const QString &details) const
{
    QStringList routes;
    for (const QVariantMap &entry : subPageStack.value())
        routes.append(entry.value(routeKey).toString());
    const Navigator *nav = Navigator::instance();
    qCInfo(lcInnerPage).noquote() << housekindTag + operation << "route=" + (nav ? nav->currentRoute() : QString())
                                  << "subPage=" + currentSubPage.value() << "stack=[" + routes.join(u',') + u']'
                                  << details;
}

// --- the sub-page stack ---

void InnerHousekindPageController::defaultSubpage()
{
    subPageStack = QList<QVariantMap>{stackEntry(innerTechmapPage)};
    currentSubPage = innerTechmapPage;
    _log(QStringLiteral("defaultSubpage"));
    emit subTechmapPageUpdated();
}

// Resets the controller when the user leaves a growing area: it invalidates the running
// coroutines, closes the dialogs, returns to the root sub-page and removes the editor if it was
// open.
void InnerHousekindPageController::leaveGrowingArea()
{
    // Coroutines that took the earlier number find it changed after their wait and drop their
    // result.
    ++_areaVisit;
    // Asked before defaultSubpage() drops the editor's entry from the stack; the answer decides
    // further down whether the editor is removed.
    const bool editorShown = isCustomizationOpen();
    _closeDialogs();
    defaultSubpage();
    // The editor holds the old area's section and map: left registered, the next map opened
    // would be shown by it and every edit would go to the old area.
    if (editorShown) {
        if (const auto &remove = InnerPageHooks::installed().removeTechmapEditor)
            remove();
    }
    _log(QStringLiteral("leaveGrowingArea"));
}

// Puts the editor on top of the stack with its arguments. If the editor is already on top, the
// call changes nothing and the new arguments are dropped, so the stack never gets two editor
// entries in a row.
void InnerHousekindPageController::setNewNavigation(const QVariantMap &arguments)
{
    QList<QVariantMap> stack = subPageStack.value();
    if (!stack.isEmpty() && stack.last().value(routeKey).toString() == customizationPage) {
        _log(QStringLiteral("setNewNavigation kept the open map"));
        return;
    }
    stack.append(stackEntry(customizationPage, arguments));
    subPageStack = stack;
    updateSubPage(customizationPage);
}

// Publishes the route but leaves the stack alone. Callers set subPageStack first, so that a
// listener reading customizationArguments() on the signal finds the matching entry.
void InnerHousekindPageController::updateSubPage(const QString &route)
{
    currentSubPage = route;
    _log(QStringLiteral("updateSubPage"));
    emit subTechmapPageUpdated();
}

// Goes one sub-page back, or leaves the page through the navigator when just the root entry
// remains. For example, a stack of root and editor becomes the root alone, the root is published,
// and then the editor is removed through the hook.
void InnerHousekindPageController::backNavigation()
{
    QList<QVariantMap> stack = subPageStack.value();
    if (stack.size() <= 1) {
        _log(QStringLiteral("backNavigation leaves the page"));
        if (Navigator *nav = Navigator::instance())
            nav->back();
        return;
    }
    stack.removeLast();
    subPageStack = stack;
    updateSubPage(stack.last().value(routeKey).toString());
    if (const auto &remove = InnerPageHooks::installed().removeTechmapEditor)
        remove();
}

// No value means that the editor is not the top sub-page; an editor entry stored without arguments
// gives an empty map instead.
std::optional<QVariantMap> InnerHousekindPageController::customizationArguments() const
{
    const QList<QVariantMap> stack = subPageStack.value();
    if (stack.isEmpty() || stack.last().value(routeKey).toString() != customizationPage)
        return std::nullopt;
    return stack.last().value(argumentsKey).toMap();
}

// Builds the arguments that open the editor on a section's own map, in update mode. A missing
// growing area is sent as a default GrowingAreaModel, not left out.
QVariantMap InnerHousekindPageController::customizationArgumentsFor(const SectionModel &section,
                                                                    const std::optional<GrowingAreaModel> &growingArea)
{
    QVariantMap map = ChooseStepArguments{.techmapId = section.techmap.id,
                                          .navigationType = WarmhouseNavigation::fromInnerPage,
                                          .sectionNavigation = SectionNavigation::update,
                                          .growingArea = growingArea.value_or(GrowingAreaModel{}),
                                          .variety = section.variety,
                                          .section = section}
                          .toMap();
    // The editor reads neither; they travel along as every opener of the editor sends them.
    map.insert(QStringLiteral("technology"), QStringLiteral("soil"));
    map.insert(QStringLiteral("substrate"), QStringLiteral("coconut"));
    return map;
}

void InnerHousekindPageController::toSelectStepPage(const SectionModel &section)
{
    _log(QStringLiteral("toSelectStepPage"), QStringLiteral("section=%1 techmap=%2").arg(section.id, section.techmap.id));
    setNewNavigation(customizationArgumentsFor(section, housekindGrowingArea()));
}

// --- the stage buttons ---

void InnerHousekindPageController::syncSectionButtonStates(int sectionCount)
{
    if (sectionCount < 0)
        return;
    const QList<bool> old = sectionButtonLoading.value();
    if (old.size() == sectionCount)
        return;
    QList<bool> flags(sectionCount, false);
    for (int i = 0; i < qMin<qsizetype>(sectionCount, old.size()); ++i)
        flags[i] = old[i];
    sectionButtonLoading = flags;
}

void InnerHousekindPageController::generateLists(int sectionCount)
{
    // Emptied first, because syncSectionButtonStates() carries old flags over; this way all
    // buttons start as not loading.
    sectionButtonLoading = QList<bool>{};
    syncSectionButtonStates(sectionCount);
}

// Makes up for a card added after the flags were last fitted: an index past the end triggers a new
// fit to the inner page's section count. The index may still be out of range afterwards, for
// instance when no inner page is registered, so the caller checks again.
void InnerHousekindPageController::_ensureButtonStateIndex(int index)
{
    if (index < 0 || index < sectionButtonLoading.value().size())
        return;
    if (const InnerGrowingAreaPageController *inner = housekindInnerPage())
        syncSectionButtonStates(int(inner->sections.value().size()));
}

void InnerHousekindPageController::_setButtonLoading(int index, bool loading)
{
    _ensureButtonStateIndex(index);
    // The list is copied, changed and assigned back as a whole, so the change goes through the
    // property.
    QList<bool> flags = sectionButtonLoading.value();
    if (index < 0 || index >= flags.size())
        return;
    flags[index] = loading;
    sectionButtonLoading = flags;
}

void InnerHousekindPageController::buttonLoadingStart(int index)
{
    _setButtonLoading(index, true);
}

void InnerHousekindPageController::buttonLoadingStop(int index)
{
    _setButtonLoading(index, false);
}

// An index without a flag counts as not loading, so a card may ask before the flags are fitted.
bool InnerHousekindPageController::isButtonLoading(int index) const
{
    const QList<bool> flags = sectionButtonLoading.value();
    return index >= 0 && index < flags.size() && flags[index];
}

// --- the next stage ---

QCoro::Task<> InnerHousekindPageController::getNextTechmapStepDialog(int index, SectionModel section)
{
    const auto alive = aliveGuard();
    const quint64 visit = _areaVisit;
    buttonLoadingStart(index);
    const TechmapsRepository repository(
        TechmapsProvider(ApiClient::instance().httpClient(), _retryOptions.value_or(RetryOptions{})));
    auto loading = repository.getTechmapDetails(section.techmap.id);
    const auto loaded = co_await std::move(loading);
    // The controller may have been destroyed during the wait, so this check comes before any
    // member is used again. The same holds after the other waits in these coroutines.
    if (!alive())
        co_return;
    if (const bool slept = co_await sleepWhileOpen(nextStageSettle); !slept || !alive())
        co_return;
    // The card belongs to an area left meanwhile: its index is another section's now.
    if (!_isSameVisit(visit)) {
        _log(QStringLiteral("next stage: dropped, the growing area changed"), QStringLiteral("section=%1").arg(section.id));
        co_return;
    }
    // The flag is cleared before the result is looked at, so a failed load frees the button as
    // well.
    buttonLoadingStop(index);
    if (!loaded.isSuccess()) {
        _log(QStringLiteral("next stage: the map did not load"), QStringLiteral("section=%1").arg(section.id));
        co_return;
    }
    const QList<StageModel> stages = loaded.value().stages.value_or(QList<StageModel>{});
    for (int i = 0; i < stages.size(); ++i) {
        if (stages[i].id == section.stage.id) {
            // The modulo wraps the last stage round to the first: with 3 stages, index 2 gives (2
            // + 1) % 3 = 0. On a map with a single stage, current and next are the same.
            showToNextStepDialog(stages[i], stages[(i + 1) % stages.size()], section);
            co_return;
        }
    }
    _log(QStringLiteral("next stage: the current stage is not on the map"), QStringLiteral("section=%1").arg(section.id));
}

void InnerHousekindPageController::showToNextStepDialog(const StageModel &current, const StageModel &next,
                                                        const SectionModel &section)
{
    // The handle is kept so that getNextTechmapStep() and _closeDialogs() can close the dialog
    // later.
    _nextStepDialog = showTechmapNextStepDialog(*this, current, next, section);
}

CreateSectionModel InnerHousekindPageController::nextStageBody(const SectionModel &section, const QString &stageId)
{
    // A move to the next stage changes the stage alone: the section keeps its day/night
    // interval, as every other update of a section sends it, and its own name — an unnamed
    // section stays unnamed instead of taking its variety's title.
    return CreateSectionModel{.varietyId = section.variety.id,
                              .stageId = stageId,
                              .growingAreaId = section.growingAreaId,
                              .name = sectionOwnName(section),
                              .daytimeInterval = section.daytimeInterval};
}

// Second half of the stage move: sends the section with its new stage and shows the outcome.
// isNextStageLoading is raised for the duration of the request and lowered on each path where the
// controller is still alive.
QCoro::Task<> InnerHousekindPageController::getNextTechmapStep(StageModel next, SectionModel section)
{
    const auto alive = aliveGuard();
    const quint64 visit = _areaVisit;
    isNextStageLoading = true;
    _log(QStringLiteral("getNextTechmapStep"), QStringLiteral("section=%1 stage=%2").arg(section.id, next.id));
    const SectionsRepository repository(
        SectionsProvider(ApiClient::instance().httpClient(), _retryOptions.value_or(RetryOptions{})));
    CreateSectionModel body = nextStageBody(section, next.id);
    auto updating = repository.updateSection(section.id, std::move(body));
    const auto updated = co_await std::move(updating);
    if (!alive())
        co_return;
    if (!_isSameVisit(visit)) {
        // Stored (or not) for the area left meanwhile; the open area shows nothing of it.
        isNextStageLoading = false;
        co_return;
    }
    if (updated.isSuccess()) {
        // The card takes the section as the server returned it, not the one sent. This comes
        // before the filter hook, so the hook runs when the page already holds the new section.
        if (InnerGrowingAreaPageController *inner = housekindInnerPage())
            replaceSectionOnInnerPage(*inner, updated.value());
        if (const auto &sync = InnerPageHooks::installed().syncTaskFiltersAfterSectionsChanged)
            sync();
        if (_nextStepDialog && !_nextStepDialog->isClosed())
            _nextStepDialog->close();
    } else {
        qCWarning(lcInnerPage).noquote() << housekindTag << "next stage failed:" << updated.failure().message();
        // The dialog is closed on failure too, before the result overlay appears, so the message
        // is not shown together with it.
        if (_nextStepDialog && !_nextStepDialog->isClosed())
            _nextStepDialog->close();
        showAnimatedContainer(false);
    }
    isNextStageLoading = false;
}

// --- crops and maps ---

bool InnerHousekindPageController::_mayChangeSection()
{
    const InnerPageHooks &hooks = InnerPageHooks::installed();
    const std::optional<bool> allowed = hooks.hasAccess ? hooks.hasAccess() : std::nullopt;
    if (!allowed)
        return false;
    if (!*allowed) {
        closeUpdateHousekindDialog();
        if (hooks.showNoAccessDialog)
            hooks.showNoAccessDialog();
        return false;
    }
    return true;
}

// Opens the crop search in create mode, so no section is passed. backToMainMenuOnPop is handed on
// unchanged with the route.
void InnerHousekindPageController::addHousekind(bool backToMainMenuOnPop)
{
    _log(QStringLiteral("addHousekind"));
    if (Navigator *nav = Navigator::instance())
        nav->toNamed(RouteName::searchCrops, {{QStringLiteral("growingArea"), growingAreaValue()},
                                              {QStringLiteral("navigationType"), QVariant::fromValue(WarmhouseNavigation::fromInnerPage)},
                                              {QStringLiteral("sectionNavigation"), QVariant::fromValue(SectionNavigation::create)},
                                              {QStringLiteral("backToMainMenuOnPop"), backToMainMenuOnPop}});
}

// Opens the crop search for an existing section. Unlike updateTechmap(), it asks for the section
// name step after the stage is selected.
void InnerHousekindPageController::updateKind(const SectionModel &section)
{
    if (!_mayChangeSection())
        return;
    _log(QStringLiteral("updateKind"), QStringLiteral("section=%1").arg(section.id));
    if (Navigator *nav = Navigator::instance())
        nav->toNamed(RouteName::searchCrops, {{QStringLiteral("growingArea"), growingAreaValue()},
                                              {QStringLiteral("section"), QVariant::fromValue(section)},
                                              {QStringLiteral("navigationType"), QVariant::fromValue(WarmhouseNavigation::fromInnerPage)},
                                              {QStringLiteral("sectionNavigation"), QVariant::fromValue(SectionNavigation::update)},
                                              {QStringLiteral("openSectionNameAfterStageSelection"), true}});
}

// Opens the map selection for a section, after the access check and after closing the update
// dialog if it is open. Both parameters are values, since the coroutine uses them after a wait;
// index is used for the log alone.
QCoro::Task<> InnerHousekindPageController::updateTechmap(SectionModel section, int index)
{
    // Changing a section's map is the same change of the section as changing its crop, so
    // it takes the same owner/admin check.
    if (!_mayChangeSection())
        co_return;
    const auto alive = aliveGuard();
    const quint64 visit = _areaVisit;
    if (_updateDialog && !_updateDialog->isClosed()) {
        closeUpdateHousekindDialog();
        isUpdateDialogOpen = false;
        // Gives the dialog time to go before a new route is opened. If the controller closes or
        // the area is left during this wait, the selection is not opened.
        if (const bool slept = co_await sleepWhileOpen(dialogPopDelay); !slept || !alive() || !_isSameVisit(visit))
            co_return;
    }
    _log(QStringLiteral("updateTechmap"), QStringLiteral("section=%1 card=%2").arg(section.id).arg(index));
    QVariantMap arguments{{QStringLiteral("variety"), QVariant::fromValue(section.variety)},
                          {QStringLiteral("growingArea"), growingAreaValue()},
                          {QStringLiteral("section"), QVariant::fromValue(section)},
                          {QStringLiteral("navigationType"), QVariant::fromValue(WarmhouseNavigation::fromInnerPage)},
                          {QStringLiteral("sectionNavigation"), QVariant::fromValue(SectionNavigation::update)},
                          {QStringLiteral("openSectionNameAfterStageSelection"), false}};
    // The key is added when the section has a substrate and is otherwise absent, so there is no
    // empty value to tell apart.
    if (section.substrate)
        arguments.insert(QStringLiteral("substrate"), enumWire(*section.substrate));
    if (Navigator *nav = Navigator::instance())
        nav->toNamed(RouteName::selectTechMapPage, arguments);
    // Nothing follows this wait, so its result is not needed. It keeps the task unfinished for a
    // while after the route opens, and whoever awaits the task resumes no sooner.
    co_await sleepWhileOpen(afterOpenDelay);
}

// The flag has to be raised along with the dialog, because closeUpdateHousekindDialog() does
// nothing while it is false.
void InnerHousekindPageController::openUpdateHousekindDialog(const SectionModel &section, int index)
{
    isUpdateDialogOpen = true;
    _updateDialog = showInnerUpdateHousekindDialog(*this, section, index);
}

// Closes the update dialog if the flag says one is open. When the flag is set but there is no open
// dialog behind the handle, it goes back through the navigator instead; the flag check at the top
// keeps a stray call from leaving the current page.
void InnerHousekindPageController::closeUpdateHousekindDialog()
{
    if (!isUpdateDialogOpen.value())
        return;
    if (_updateDialog && !_updateDialog->isClosed())
        _updateDialog->close();
    else if (Navigator *nav = Navigator::instance())
        nav->back();
}
