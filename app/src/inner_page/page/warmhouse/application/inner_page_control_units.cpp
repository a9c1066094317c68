// The control unit of the open growing area: the attached unit and its free channels, the
// attach flow (the company's units, the chosen unit's zones, the binding request), the
// consultation request, the control-unit pages and detaching.

#include "inner_page/page/warmhouse/application/inner_page_control_units.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"

#include "analytics/analytics_events.h"
#include "common/connectivity/network_status_getter.h"
#include "common/domain/growing_areas/growing_areas_repository.h"
#include "common/domain/scada/control_unit_backend_repository.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/routes/route_names.h"
#include "inner_page/inner_page_hooks.h"
#include "inner_page/inner_page_log.h"
#include "inner_page/page/warmhouse/control_units/control_unit_screens.h"
#include "platform/async/clock.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/overlay/overlay_layer.h"
#include "platform/translations/translations.h"

#include <QScopeGuard>
#include <QSet>

#include <chrono>

using namespace std::chrono_literals;

namespace {

// After the unit and its channels are in, the page's next load step waits this long.
constexpr auto controlUnitFetchSettle = 200ms;
// The snack bar after a failed attach follows the failure overlay.
constexpr auto attachFailureSnackBarDelay = 400ms;
// The success overlay after a detach follows the page's refresh.
constexpr auto detachSuccessDelay = 120ms;

bool controlUnitsIsEmployee()
{
    // An unset hook counts as "not an employee", so fetchControlUnits then goes on to ask the
    // backend.
    const auto &hook = InnerPageHooks::installed().isEmployee;
    return hook && hook();
}

void closeOpenDialog()
{
    // `back()` runs only while a dialog is open; without that check the call could step back from
    // the page itself.
    Navigator *navigator = Navigator::instance();
    if (navigator && navigator->overlay().isDialogOpen())
        navigator->back();
}

// A dialog whose answer has arrived goes, with a notice of an earlier try that may still
// stand over it.
void closeDialogNamed(const QString &name)
{
    if (Navigator *navigator = Navigator::instance())
        navigator->closeLayer(name);
}

// After an attach: the zone step goes, and on a narrow window the selection page under it.
void closeAttachSteps(bool wide)
{
    // The two widths leave different things open: proceedToControlUnitZoneSelection closes the
    // selection dialog before the zone step on a wide window, but keeps the selection page
    // underneath on a narrow one. Hence one layer to close here and two pages below, the upper one
    // first.
    if (wide) {
        closeDialogNamed(ControlUnitScreens::zoneSelectionDialogName);
        return;
    }
    if (Navigator *navigator = Navigator::instance()) {
        navigator->closePage(ControlUnitScreens::zoneSelectionPageName);
        navigator->closePage(ControlUnitScreens::selectionPageName);
    }
}

} // namespace

// The page is kept as a reference, so it must outlive this object; the repositories are moved in
// and asked for a concrete repository at each request.
InnerPageControlUnits::InnerPageControlUnits(InnerGrowingAreaPageController &page, InnerPageRepositories repositories)
    : _page(page)
    , _repositories(std::move(repositories))
{
}

// --- the attached unit -----------------------------------------------------------------

QCoro::Task<> InnerPageControlUnits::fetchControlUnits()
{
    // The guard and the generation are taken before the first suspension. After a `co_await` the
    // guard tells whether the page still exists, and must be checked before members are touched;
    // the generation tells whether the same load is still the current one.
    const auto alive = _page.aliveGuard();
    const quint64 generation = _page.loadGeneration();
    // Shared by the early exit and the failed request, so that no unit or channels of a previously
    // open area stay on show.
    const auto clear = [this] {
        connectedControlUnit = std::nullopt;
        availableEquipmentChannels = QList<AvailableControlUnitChannel>();
        isEquipmentChannelsLoading = false;
    };
    // Employees and a page without an area model get the empty state at once: no request is sent
    // and the settle wait at the end is skipped.
    if (controlUnitsIsEmployee() || !_page.hasCurrentGrowingAreaModel()) {
        clear();
        co_return;
    }
    const ControlUnitBackendRepository repository = _repositories.controlUnits();
    const auto result = co_await repository.getControlUnitByGrowingArea(_page.currentGrowingAreaModel.value()->id);
    // A reply for a growing area that is no longer open is dropped.
    if (!alive() || !_page.isCurrentLoad(generation))
        co_return;
    if (result.isSuccess()) {
        // ControlUnit has no equality, so watchers hear of every store, an unchanged one too.
        connectedControlUnit.setValue(result.value());
        // Runs after the unit is stored, because the channel fetch reads `connectedControlUnit`
        // and gives an empty list without one.
        co_await fetchAvailableEquipmentChannels();
        // The nested fetch may have ended early because the page closed or another area was
        // opened, so both conditions are tested again here.
        if (!alive() || !_page.isCurrentLoad(generation))
            co_return;
    } else {
        clear();
    }
    // Reached after a failed request too, so the caller's next step waits the 200 ms in both
    // cases.
    co_await _page.sleepWhileOpen(controlUnitFetchSettle);
}

QCoro::Task<> InnerPageControlUnits::fetchAvailableEquipmentChannels()
{
    // Takes its own guard and generation, as this coroutine suspends separately from
    // fetchControlUnits and checks its own reply.
    const auto alive = _page.aliveGuard();
    const quint64 generation = _page.loadGeneration();
    const QString areaId = _page.currentGrowingAreaIdOrEmpty();
    // Channels are asked for by area, but only when a unit is attached; otherwise the list is
    // emptied and the loading flag lowered without a request.
    if (!connectedControlUnit.value() || areaId.isEmpty()) {
        availableEquipmentChannels = QList<AvailableControlUnitChannel>();
        isEquipmentChannelsLoading = false;
        co_return;
    }
    isEquipmentChannelsLoading = true;
    const ControlUnitBackendRepository repository = _repositories.controlUnits();
    const auto result = co_await repository.retrieveAvailableChannels(areaId);
    if (!alive() || !_page.isCurrentLoad(generation))
        co_return;
    // Stays empty when the request fails, so a failure replaces earlier channels with an empty
    // list instead of leaving old ones selectable.
    QList<AvailableControlUnitChannel> channels;
    if (result.isSuccess()) {
        QSet<QString> seen;
        for (const AvailableControlUnitChannel &channel : result.value()) {
            const QString name = channel.deviceName.trimmed();
            const QString id = channel.deviceId.trimmed();
            // Duplicates are recognised by id and trimmed name together: "7|Pump" and "7|Valve"
            // are both kept, while a second "7|Pump" is skipped. Entries with neither an id nor a
            // name are skipped as well, having nothing to show.
            const QString key = channel.deviceId + u'|' + name;
            if (seen.contains(key) || (name.isEmpty() && id.isEmpty()))
                continue;
            seen.insert(key);
            // A nameless channel is shown under its id: id "7" with name "  " becomes name "7".
            // The stored id is the backend's own, untrimmed.
            channels.append({.deviceId = channel.deviceId, .deviceName = name.isEmpty() ? id : name});
        }
    }
    // The list is set before the flag is lowered, so a watcher that reacts to the end of loading
    // already finds the new channels.
    availableEquipmentChannels = channels;
    isEquipmentChannelsLoading = false;
}

QList<ControlUnit> InnerPageControlUnits::connectedControlUnits() const
{
    // Wraps the optional unit as a list of one or none, for callers that work with lists.
    const std::optional<ControlUnit> unit = connectedControlUnit.value();
    return unit ? QList<ControlUnit>{*unit} : QList<ControlUnit>();
}

// --- the attach flow ------------------------------------------------------------------

QCoro::Task<ControlUnitAttachLoadResult> InnerPageControlUnits::loadControlUnitsForAttachFlow()
{
    // A second screen asking while the list loads gets the answer of that load, not a
    // guess from the list held so far.
    const auto operation = [this] { return _loadCompanyControlUnits(); };
    co_return co_await _controlUnitsLoad.run(operation);
}

QCoro::Task<ControlUnitAttachLoadResult> InnerPageControlUnits::_loadCompanyControlUnits()
{
    const auto alive = _page.aliveGuard();
    const QString companyId = NetworkStatusGetter::currentCompanyId().value();
    // Needs both a company and an open area. Without them the result is an error, and the held
    // list and the loading flag stay as they were.
    if (companyId.isEmpty() || _page.currentGrowingAreaIdOrEmpty().isEmpty())
        co_return ControlUnitAttachLoadResult::error;
    isControlUnitsLoading = true;
    // Lowers the flag on each way out below. It holds `alive` by reference, which works because
    // locals are destroyed in reverse order: the guard must stay declared after `alive`.
    const auto lowerFlag = qScopeGuard([this, &alive] {
        if (alive())
            isControlUnitsLoading = false;
    });
    const ControlUnitBackendRepository repository = _repositories.controlUnits();
    const auto result = co_await repository.listControlUnits(companyId);
    if (!alive())
        co_return ControlUnitAttachLoadResult::error;
    if (!result.isSuccess()) {
        // The old list goes with the failure, so units of an earlier load can't be picked next to
        // an error.
        companyControlUnits = QList<ControlUnit>();
        co_return ControlUnitAttachLoadResult::error;
    }
    companyControlUnits = result.value();
    // An empty answer is told apart from a failed one, so the caller can show "no units"
    // differently from an error.
    co_return result.value().isEmpty() ? ControlUnitAttachLoadResult::empty : ControlUnitAttachLoadResult::success;
}

QCoro::Task<ControlUnitAttachLoadResult> InnerPageControlUnits::loadAvailableZonesForAttachFlow()
{
    // Shares a running load in the same way as loadControlUnitsForAttachFlow, through a runner of
    // its own, so the two loads don't hold each other up.
    const auto operation = [this] { return _loadAvailableZones(); };
    co_return co_await _zonesLoad.run(operation);
}

QCoro::Task<ControlUnitAttachLoadResult> InnerPageControlUnits::_loadAvailableZones()
{
    const auto alive = _page.aliveGuard();
    const std::optional<ControlUnit> unit = selectedControlUnitForAttach.value();
    // Zones are requested by the unit's `mac`, so a unit must be chosen first; an empty `mac`
    // counts as an error without a request.
    if (!unit || unit->mac.isEmpty())
        co_return ControlUnitAttachLoadResult::error;
    isZonesLoading = true;
    const auto lowerFlag = qScopeGuard([this, &alive] {
        if (alive())
            isZonesLoading = false;
    });
    const ControlUnitBackendRepository repository = _repositories.controlUnits();
    const auto result = co_await repository.retrieveAvailableZones(unit->mac);
    if (!alive())
        co_return ControlUnitAttachLoadResult::error;
    if (!result.isSuccess()) {
        availableControlUnitZones = QList<AvailableControlUnitZone>();
        co_return ControlUnitAttachLoadResult::error;
    }
    availableControlUnitZones = result.value();
    co_return result.value().isEmpty() ? ControlUnitAttachLoadResult::empty : ControlUnitAttachLoadResult::success;
}

void InnerPageControlUnits::selectControlUnitForAttach(const ControlUnit &unit)
{
    // A tap on a unit that is not online is ignored and leaves the earlier choice as it was.
    if (unit.status != ControlUnitStatus::online)
        return;
    const std::optional<ControlUnit> chosen = selectedControlUnitForAttach.value();
    // Choosing the same unit again clears the choice. Units are matched by `mac`, so a reloaded
    // copy of the unit still counts as the same one.
    if (chosen && chosen->mac == unit.mac)
        selectedControlUnitForAttach = std::nullopt;
    else
        selectedControlUnitForAttach = unit;
    // A zone belongs to the unit it was loaded for, so any change of unit, clearing included,
    // drops it.
    selectedZoneForAttach = std::nullopt;
}

void InnerPageControlUnits::selectControlUnitZoneForAttach(const AvailableControlUnitZone &zone)
{
    const std::optional<AvailableControlUnitZone> chosen = selectedZoneForAttach.value();
    // Works as a toggle like the unit choice, matched by zone id.
    if (chosen && chosen->id == zone.id)
        selectedZoneForAttach = std::nullopt;
    else
        selectedZoneForAttach = zone;
}

bool InnerPageControlUnits::canContinueControlUnitAttach() const
{
    const std::optional<ControlUnit> chosen = selectedControlUnitForAttach.value();
    // Also false while the list reloads, since the chosen unit may be missing from the new answer.
    return chosen && chosen->status == ControlUnitStatus::online && !isControlUnitsLoading.value();
}

bool InnerPageControlUnits::canCompleteControlUnitAttach() const
{
    // Looks at the zone only; attachSelectedControlUnit checks the unit and the area itself.
    return selectedZoneForAttach.value().has_value() && !isZonesLoading.value();
}

void InnerPageControlUnits::proceedToControlUnitZoneSelection()
{
    if (!canContinueControlUnitAttach())
        return;
    // Both are emptied before the step opens, so it doesn't start with the zones of a unit chosen
    // earlier.
    selectedZoneForAttach = std::nullopt;
    availableControlUnitZones = QList<AvailableControlUnitZone>();
    const bool wide = CustomSizeSelection::isMoreThen550();
    // Only the wide layout replaces its dialog. On a narrow window the selection page stays below
    // the zone page, so going back returns to it.
    if (wide)
        closeOpenDialog();
    ControlUnitScreens::openZoneStep(_page, wide);
}

QCoro::Task<> InnerPageControlUnits::attachSelectedControlUnit()
{
    // The flag turns away a second tap while a request runs.
    if (isAttachingControlUnit.value() || !canCompleteControlUnitAttach())
        co_return;
    const auto alive = _page.aliveGuard();
    // Area, unit and zone are copied before the request, so the values checked here are the ones
    // sent.
    const QString areaId = _page.currentGrowingAreaIdOrEmpty();
    const std::optional<ControlUnit> unit = selectedControlUnitForAttach.value();
    const std::optional<AvailableControlUnitZone> zone = selectedZoneForAttach.value();
    if (areaId.isEmpty() || !unit || !zone) {
        showAnimatedContainer(false);
        co_return;
    }
    isAttachingControlUnit = true;
    const auto lowerFlag = qScopeGuard([this, &alive] {
        if (alive())
            isAttachingControlUnit = false;
    });
    const ControlUnitBackendRepository repository = _repositories.controlUnits();
    const auto result = co_await repository.setControlUnit(zone->id, areaId, unit->mac);
    if (!alive())
        co_return;
    const bool wide = CustomSizeSelection::isMoreThen550();
    if (result.isSuccess()) {
        closeAttachSteps(wide);
        // Runs after the steps have closed, so they don't show their choices being emptied; it
        // also lowers `isAttachingControlUnit` before the refetch below.
        resetControlUnitAttachFlow();
        // Reads the attached unit back from the backend instead of storing the chosen one, and
        // brings its free channels along.
        co_await fetchControlUnits();
        if (!alive())
            co_return;
        const PendingResult attached =
            showAnimatedContainerWithTextAndConfetti(translate(QStringLiteral("control_unit_and_equipment_attached")));
        // Waits for the success overlay to finish, so the hint about sensors doesn't open on top
        // of it.
        co_await attached;
        if (!alive())
            co_return;
        ControlUnitScreens::showAttachSensorsHint(wide);
        co_return;
    }
    qCWarning(lcInnerPage) << "[GrowingArea][Inner] attach control unit failed";
    showAnimatedContainer(false);
    // The snack bar is skipped when the wait was cut short or the page has gone. The chosen unit
    // and zone are kept after a failure, so the user can try again.
    if (const bool slept = co_await _page.sleepWhileOpen(attachFailureSnackBarDelay); !slept || !alive())
        co_return;
    _page.showErrorSnackBar(translate(QStringLiteral("failed_to_attach_control_unit_to_growing_area"),
                                {{QStringLiteral("growingAreaName"), _page.currentGrowingAreaNameOrEmpty()}}));
}

void InnerPageControlUnits::resetControlUnitAttachFlow()
{
    // Empties the lists, choices and flags of the attach flow only; the attached unit and its
    // channels are not touched.
    companyControlUnits = QList<ControlUnit>();
    availableControlUnitZones = QList<AvailableControlUnitZone>();
    selectedControlUnitForAttach = std::nullopt;
    selectedZoneForAttach = std::nullopt;
    isControlUnitsLoading = false;
    isZonesLoading = false;
    isAttachingControlUnit = false;
}

// Without a growing area to ask for, the failure overlay shows and the id is empty.
QString InnerPageControlUnits::_controlUnitRequestAreaIdOrFail() const
{
    // The loaded model's id comes first; the page's own `growingAreaId` serves while no model is
    // there.
    const std::optional<GrowingAreaModel> area = _page.currentGrowingAreaOrNull();
    const QString id = area ? area->id : _page.growingAreaId;
    if (id.isEmpty())
        showAnimatedContainer(false);
    return id;
}

QCoro::Task<> InnerPageControlUnits::requestControlUnitConsultation()
{
    if (isConsultationRequestInProgress.value())
        co_return;
    const auto alive = _page.aliveGuard();
    const QString areaId = _controlUnitRequestAreaIdOrFail();
    // The failure overlay has already been shown by the helper, so there is nothing more to
    // report.
    if (areaId.isEmpty())
        co_return;
    isConsultationRequestInProgress = true;
    const auto lowerFlag = qScopeGuard([this, &alive] {
        if (alive())
            isConsultationRequestInProgress = false;
    });
    const GrowingAreasRepository repository = _repositories.growingAreas();
    const auto result = co_await repository.requestConsultation(areaId);
    if (!alive())
        co_return;
    if (!result.isSuccess()) {
        // The consultation dialog stays open on failure; only a successful request closes it.
        showAnimatedContainer(false);
        co_return;
    }
    closeDialogNamed(ControlUnitScreens::consultationDialogName);
    ControlUnitScreens::showConsultationRequestSent(CustomSizeSelection::isMoreThen550());
}

void InnerPageControlUnits::openControlUnitZonesSupportDialog()
{
    ControlUnitScreens::openSupportChooser();
}

void InnerPageControlUnits::goToConnectionBoxFlowDialog()
{
    AnalyticsAddBoxRepository::send(AnalyticsAddBoxRepository::connectButtonClickEvent);
    // Each start of the flow begins empty, so choices from an abandoned attempt don't carry over.
    resetControlUnitAttachFlow();
    ControlUnitScreens::openSelectionStep(_page, CustomSizeSelection::isMoreThen550());
}

// --- the control-unit pages ------------------------------------------------------------

void InnerPageControlUnits::openControlUnitsPage()
{
    if (CustomSizeSelection::isMoreThen550())
        showControlUnitsOverlay();
    else
        _page.navigation().setNewNavigation(InnerPageChartNavigation::controlUnitsSubPage);
}

void InnerPageControlUnits::showControlUnitsOverlay()
{
    // A second call rebuilds the open overlay (one overlay at most).
    removeControlUnitsOverlay();
    _controlUnitsOverlayEntry = ControlUnitScreens::openControlUnitsOverlay(_page);
}

void InnerPageControlUnits::removeControlUnitsOverlay()
{
    // An entry that has closed already is only forgotten, which makes repeated calls harmless.
    if (_controlUnitsOverlayEntry && !_controlUnitsOverlayEntry->isClosed())
        _controlUnitsOverlayEntry->close();
    _controlUnitsOverlayEntry = nullptr;
}

void InnerPageControlUnits::openControlUnitSettingsPage()
{
    // A missing hook counts as a refusal: the page opens only after a hook has granted access.
    const auto &check = InnerPageHooks::installed().hasAccessWithPopUp;
    if (!check || !check())
        return;
    if (Navigator *navigator = Navigator::instance())
        navigator->toNamed(RouteName::controlUnitSettingsPage);
}

void InnerPageControlUnits::showDetachControlUnitDialog(const QString &mac)
{
    const InnerPageHooks &hooks = InnerPageHooks::installed();
    // Three outcomes: no value (or no hook) does nothing and leaves the overlay open; false closes
    // the overlay and shows the no-access dialog; true closes it and opens the detach dialog.
    const std::optional<bool> access = hooks.hasAccess ? hooks.hasAccess() : std::nullopt;
    if (!access)
        return;
    const bool allowed = *access;
    removeControlUnitsOverlay();
    if (!allowed) {
        if (hooks.showNoAccessDialog)
            hooks.showNoAccessDialog();
        return;
    }
    ControlUnitScreens::openDetachDialog(_page, mac);
}

void InnerPageControlUnits::showControlUnitOfflineDialog()
{
    ControlUnitScreens::openOfflineDialog(_page.currentGrowingAreaNameOrEmpty());
}

// --- detaching -------------------------------------------------------------------------

QCoro::Task<> InnerPageControlUnits::detachControlUnit()
{
    if (isDetachingControlUnit.value())
        co_return;
    const auto alive = _page.aliveGuard();
    const QString areaId = _controlUnitRequestAreaIdOrFail();
    if (areaId.isEmpty())
        co_return;
    isDetachingControlUnit = true;
    // The token is stored as a member so that cancelDetachControlUnit can reach the request while
    // this coroutine is suspended.
    const CancelToken token;
    _detachCancelToken = token;
    // Numbers the requests. If request 1 is cancelled and request 2 starts, the late reply of 1
    // finds the counter at 2 and leaves the token of 2 in place.
    const quint64 request = ++_detachRequestId;
    const ControlUnitBackendRepository repository = _repositories.controlUnits();
    const auto result = co_await repository.unsetControlUnit(token, areaId);
    if (!alive())
        co_return;
    // Only this request's token is forgotten; a later request keeps its own.
    if (_detachRequestId == request)
        _detachCancelToken.reset();
    if (!result.isSuccess()) {
        isDetachingControlUnit = false;
        const ControlUnitFailure &failure = result.failure();
        // A cancelled request comes back as a server error carrying the `requestCancelled`
        // message. It ends silently, since the user asked for it; other failures are logged and
        // shown.
        if (failure.is(ControlUnitFailureKind::serverError) && failure.message() == ControlUnitFailure::requestCancelled)
            co_return;
        qCWarning(lcInnerPage) << "[GrowingArea][Inner] detach control unit failed";
        showAnimatedContainer(false);
        co_return;
    }
    closeDialogNamed(ControlUnitScreens::detachDialogName);
    // The unit and channels are emptied locally, without a refetch, before the refresh, so views
    // updated by it already see the area without a unit.
    connectedControlUnit.setValue(std::nullopt);
    availableEquipmentChannels = QList<AvailableControlUnitChannel>();
    isEquipmentChannelsLoading = false;
    co_await _refreshWarmhouseDataAfterControlUnitDetach();
    if (!alive())
        co_return;
    // Sub-pages opened from the tab may show the detached unit, so the tab goes back to its first
    // page unless it is there already.
    if (_page.navigation().subPage.value() != InnerPageChartNavigation::innerPageSubPage)
        _page.navigation().resetSubPages();
    if (Navigator *navigator = Navigator::instance())
        navigator->closePage(RouteName::controlUnitSettingsPage);
    // Lowered only after the refresh and the page changes, so another detach is refused until they
    // are done.
    isDetachingControlUnit = false;
    if (const bool slept = co_await _page.sleepWhileOpen(detachSuccessDelay); !slept || !alive())
        co_return;
    showAnimatedContainerWithText(translate(QStringLiteral("control_unit_detached_successfully")));
}

void InnerPageControlUnits::cancelDetachControlUnit()
{
    if (_detachCancelToken) {
        // The reason given here is the text detachControlUnit compares with to tell a cancellation
        // from a real failure. Without a token there is no request to stop, and only the flag is
        // lowered.
        _detachCancelToken->cancel(ControlUnitFailure::requestCancelled.toString());
        _detachCancelToken.reset();
    }
    isDetachingControlUnit = false;
}

QCoro::Task<> InnerPageControlUnits::_refreshWarmhouseDataAfterControlUnitDetach()
{
    const auto alive = _page.aliveGuard();
    co_await _page.indicators().fetchLastMeasurementsForSelectedSectionIfNeeded();
    if (!alive())
        co_return;
    // The sensors of a section are fetched again only while their sub-page is open with an
    // indicator chosen.
    if (_page.navigation().subPage.value() == InnerPageChartNavigation::indicatorSensorsSubPage
        && !_page.indicators().currentIndicator.value().isEmpty()) {
        co_await _page.indicators().fetchSectionSensorsForCurrentIndicator();
        if (!alive())
            co_return;
    }
    const InnerPageHooks &hooks = InnerPageHooks::installed();
    if (hooks.updateSensorsByHousekind) {
        // Emptied before the hook runs, so the hook is handed an empty list and not the sensors
        // from before the detach.
        _page.indicators().sensors = QList<Sensors>();
        hooks.updateSensorsByHousekind(_page.indicators().sensors.value());
    }
    if (hooks.updateAllSensorsCharts)
        launch(hooks.updateAllSensorsCharts(), QStringLiteral("InnerGrowingAreaPageController.updateAllSensorsCharts"));
    // Sent last, so the views rebuild from the data refreshed above.
    emit _page.subPageUpdated();
}

// --- sensors of a section --------------------------------------------------------------

void InnerPageControlUnits::addSensor(const QString &indicator, const QString &)
{
    const auto &check = InnerPageHooks::installed().hasAccessWithPopUp;
    if (!check || !check())
        return;
    // Sensors can be added only to an area with a control unit; without one the consultation
    // dialog explains this and the add page doesn't open.
    if (!connectedControlUnit.value()) {
        ControlUnitScreens::openConsultationDialog(_page,
                                                   translate(QStringLiteral("attach_sensors_requires_control_unit_description")));
        return;
    }
    Navigator *navigator = Navigator::instance();
    if (!navigator)
        return;
    // Snack bars are closed first, so a notice from this page doesn't stay over the add-sensor
    // page.
    navigator->overlay().closeAllSnackBars();
    navigator->toNamed(RouteName::addSensorPage, {{QStringLiteral("displayName"), indicator}});
}
