/*
 * Holds the automation zones of the climate page, reloads them when the growing area changes or
 * the climate tab is opened, and saves the user's edits. An edit is written into `zones` at once
 * and handed to a save lane, one per key, which sends it later; the reply is then merged into
 * `zones` or rolled back. The values last confirmed by the backend are kept beside the shown list,
 * and a failed lane save goes back to them where there are any. The detection flag takes no lane
 * and is sent straight away. Coroutines that touch the controller after a wait first check that it
 * is still alive.
 */
#include "inner_page/climate/application/climate_page_controller.h"

#include "common/data/api_client.h"
#include "common/domain/growing_areas/growing_areas_repository.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/utils/custom_size_selection.h"
#include "inner_page/climate/presentation/climate_hint.h"
#include "inner_page/inner_page_controller.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/warmhouse/control_units/control_unit_screens.h"
#include "platform/async/clock.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"

#include <QScopeGuard>

// Callers share one controller per registry: the first call registers it and hands it over to the
// registry, later calls get the same object.
ClimatePageController *ClimatePageController::findOrRegister(ControllerRegistry &registry)
{
    if (registry.isRegistered<ClimatePageController>())
        return registry.find<ClimatePageController>();
    return registry.put(std::make_unique<ClimatePageController>());
}

ClimatePageController::ClimatePageController(std::optional<RetryOptions> retryOptions)
    : _retryOptions(retryOptions.value_or(RetryOptions()))
{
}

ClimatePageController::~ClimatePageController() = default;

// --- keys ---

QString ClimatePageController::indicatorKey(const QString &zoneId, AutomationZoneIndicatorType type)
{
    // This is the stem of the two save keys below and, by itself, the key of the detection flag
    // and of `_persistedIndicators`. For zone "z1" it gives "z1:" followed by the wire name of the
    // type.
    return zoneId + u':' + enumWire(type);
}

// The suffix differs from the one for rates, so targets and rates of the same indicator get
// separate lanes and a save of one does not call off a save of the other.
QString ClimatePageController::targetSaveKey(const QString &zoneId, AutomationZoneIndicatorType type)
{
    return indicatorKey(zoneId, type) + QStringLiteral(":targets");
}

QString ClimatePageController::rateSaveKey(const QString &zoneId, AutomationZoneIndicatorType type)
{
    return indicatorKey(zoneId, type) + QStringLiteral(":rates");
}

// No indicator type is needed here, since a zone has at most one air circulation setting.
QString ClimatePageController::airCirculationSaveKey(const QString &zoneId)
{
    return zoneId + QStringLiteral(":air_circulation");
}

// --- lifecycle ---

void ClimatePageController::onInit()
{
    ControllerRegistry &registry = ControllerRegistry::instance();
    _innerController = registry.find<InnerGrowingAreaPageController>();
    // The inner page controller is optional. Without it the page still follows the growing area
    // but does not reload when its tab is opened.
    if (registry.isRegistered<InnerPageController>())
        _innerPageController = registry.find<InnerPageController>();
    // The first load is started by hand because addNotifier reports later changes only, not the
    // current value.
    refreshForCurrentGrowingArea();
    _growingAreaWorker = _innerController->currentGrowingAreaNullable.addNotifier([this] { refreshForCurrentGrowingArea(); });
    if (_innerPageController) {
        _tabWorker = _innerPageController->tabIndex.addNotifier([this] {
            if (_innerPageController->tabIndex.value() == climateTab)
                refreshForCurrentGrowingArea();
        });
    }
}

void ClimatePageController::onClose()
{
    // The saved-state timers end with the controller: none may call back into it. An edit
    // still waiting for its quiet spell is sent now, and a request in flight is not called
    // off: the backend ends with what was typed. Their replies find the controller closed.
    _rateSavedResetTimers.clear();
    _saveLanes.flushAll();
    // Assigning an empty notifier unregisters the old one, so a change of area or tab no longer
    // starts a load on a closed controller.
    _growingAreaWorker = QPropertyNotifier();
    _tabWorker = QPropertyNotifier();
}

// --- loading ---

void ClimatePageController::refreshForCurrentGrowingArea()
{
    const std::optional<GrowingAreaModel> area = _innerController ? _innerController->currentGrowingAreaOrNull()
                                                                  : std::nullopt;
    // With no current area the id becomes an empty string, which loadClimateData answers by
    // emptying the page instead of asking the backend.
    currentGrowingAreaId = area ? area->id : QString();
    launch(loadClimateData(currentGrowingAreaId.value()), QStringLiteral("climate zones load"));
}

// The id is taken by value because the coroutine outlives the call that launched it. Results reach
// the page through `zones`, `isLoading` and `loadFailure`, not through a return value.
QCoro::Task<> ClimatePageController::loadClimateData(QString growingAreaId)
{
    if (growingAreaId.isEmpty()) {
        zones = QList<AutomationZoneModel>();
        loadFailure = std::nullopt;
        co_return;
    }
    // Numbers the loads so that only the latest may write its result. If area A starts load 1 and
    // area B then starts load 2, the reply to load 1 finds the counter at 2 and is dropped,
    // whichever reply comes first.
    const int request = ++_loadRequestCounter;
    isLoading = true;
    loadFailure = std::nullopt;
    const auto alive = aliveGuard();
    const AutomationZonesRepository repository = _zonesRepository();
    auto result = co_await repository.retrieveAutomationZones(growingAreaId);
    // alive() has to be tested first: if the controller went away during the wait, reading the
    // counter would touch a destroyed object. A superseded load leaves `isLoading` raised, since
    // the newer load is the one to lower it.
    if (!alive() || request != _loadRequestCounter)
        co_return;
    if (result.isSuccess()) {
        const QList<AutomationZoneModel> list = result.value();
        // The confirmed values are taken from the raw list, before pending edits are laid over it.
        // The other way round, an unsaved edit would count as confirmed and a failed save would
        // roll back to itself.
        _syncPersistedIndicators(list);
        zones = _withPendingEdits(list);
    } else {
        zones = QList<AutomationZoneModel>();
        _persistedIndicators.clear();
        loadFailure = result.failure();
    }
    isLoading = false;
}

// Both maps are rebuilt from nothing, so zones and indicators that the backend no longer lists
// leave no confirmed values behind.
void ClimatePageController::_syncPersistedIndicators(const QList<AutomationZoneModel> &list)
{
    _persistedIndicators.clear();
    _persistedAirCirculations.clear();
    for (const AutomationZoneModel &zone : list) {
        for (const AutomationZoneIndicatorModel &indicator : zone.indicators)
            _persistedIndicators.insert_or_assign(indicatorKey(zone.id, indicator.indicator), indicator);
        if (zone.airCirculation)
            _persistedAirCirculations.insert_or_assign(zone.id, *zone.airCirculation);
    }
}

// --- lists ---

QList<AutomationZoneIndicatorEntry> ClimatePageController::indicatorsByType(AutomationZoneIndicatorType type) const
{
    // Takes at most one row per zone, the first indicator of the type, in the order of the zones.
    // A zone without such an indicator gives no row.
    QList<AutomationZoneIndicatorEntry> entries;
    for (const AutomationZoneModel &zone : zones.value()) {
        for (const AutomationZoneIndicatorModel &indicator : zone.indicators) {
            if (indicator.indicator == type) {
                entries.append({zone.id, zone.name, indicator});
                break;
            }
        }
    }
    return entries;
}

QList<AutomationZoneAirCirculationEntry> ClimatePageController::airCirculationEntries() const
{
    // Unlike indicatorsByType, this gives a row for every zone; the setting in the row is empty
    // when the zone has none.
    QList<AutomationZoneAirCirculationEntry> entries;
    for (const AutomationZoneModel &zone : zones.value())
        entries.append({zone.id, zone.name, zone.airCirculation});
    return entries;
}

// Returns a copy, so changing the result does not change the page. An unknown zone and a known
// zone without this indicator both give nullopt, which callers take as no longer shown.
std::optional<AutomationZoneIndicatorModel> ClimatePageController::findIndicator(AutomationZoneIndicatorType type,
                                                                                 const QString &zoneId) const
{
    for (const AutomationZoneModel &zone : zones.value()) {
        if (zone.id != zoneId)
            continue;
        for (const AutomationZoneIndicatorModel &indicator : zone.indicators) {
            if (indicator.indicator == type)
                return indicator;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// Works on a copy of the list and assigns it back whole, because assigning the property is what
// notifies its observers. If the zone or the indicator is not listed, nothing is assigned and no
// one is notified, so a late reply cannot bring a removed zone back.
void ClimatePageController::_replaceIndicator(const AutomationZoneIndicatorModel &model, const QString &zoneId)
{
    QList<AutomationZoneModel> list = zones.value();
    for (AutomationZoneModel &zone : list) {
        if (zone.id != zoneId)
            continue;
        for (qsizetype i = 0; i < zone.indicators.size(); ++i) {
            if (zone.indicators.at(i).indicator == model.indicator) {
                QList<AutomationZoneIndicatorModel> indicators = zone.indicators;
                indicators[i] = model;
                // The empty air circulation field means no change to it, so the zone keeps its
                // setting.
                zone = zone.copyWith({.indicators = indicators, .airCirculation = std::nullopt});
                zones = list;
                return;
            }
        }
        return;
    }
}

std::optional<AutomationZoneAirCirculationModel> ClimatePageController::_findAirCirculation(const QString &zoneId) const
{
    for (const AutomationZoneModel &zone : zones.value()) {
        if (zone.id == zoneId)
            return zone.airCirculation;
    }
    return std::nullopt;
}

// The counterpart of _replaceIndicator for the zone's one air circulation setting. It also sets a
// setting where the zone had none; only an unlisted zone is left out.
void ClimatePageController::_replaceAirCirculation(const AutomationZoneAirCirculationModel &model, const QString &zoneId)
{
    QList<AutomationZoneModel> list = zones.value();
    for (AutomationZoneModel &zone : list) {
        if (zone.id == zoneId) {
            zone = zone.copyWith({.indicators = std::nullopt, .airCirculation = std::optional(model)});
            zones = list;
            return;
        }
    }
}

// --- the parts of one indicator ---

namespace {

// Works for both reply types. A cancelled request is neither a success nor an error to show, so
// the handlers return early on it without changing the shown or the confirmed values.
bool wasCalledOff(const auto &reply)
{
    return !reply.isSuccess() && reply.failure().kind() == AutomationZoneFailureKind::requestCancelled;
}

// One save of a part of an indicator. It sends the indicator as the page shows it when the
// save goes, with this edit's own fields (so a newer edit of another key of it goes along);
// once the page has gone, the indicator as the edit left it. An indicator the page no longer
// lists is not sent (the reply says cancelled, which changes nothing). It owns its repository.
QCoro::Task<ClimatePageController::IndicatorSave> sendIndicator(QPointer<ClimatePageController> page,
                                                                AutomationZonesRepository repository, QString zoneId,
                                                                ClimateIndicatorPart part, AutomationZoneIndicatorModel edit,
                                                                CancelToken token)
{
    AutomationZoneIndicatorModel sent = edit;
    // The QPointer turns null when the page is destroyed, and a closed page may still exist, so
    // both are tested. In either case `sent` stays the edit itself, which lets the saves flushed
    // by onClose go out.
    if (page && !page->isClosed()) {
        const std::optional<AutomationZoneIndicatorModel> shown = page->findIndicator(edit.indicator, zoneId);
        if (!shown)
            co_return Failure<AutomationZoneFailure>{
                AutomationZoneFailure(AutomationZoneFailureKind::requestCancelled, u"The indicator is no longer shown")};
        // Starts from what is shown and lays only this key's fields over it. If a target edit was
        // made with rates at 2 and 1 and the rates were then changed to 3 and 1, the request
        // carries the edited targets with rates 3 and 1, not the old rates.
        sent = *shown;
        copyClimateIndicatorPart(sent, edit, part);
    }
    auto sending = repository.updateIndicator(zoneId, climateIndicatorUpdateRequest(sent), edit.indicator, std::move(token));
    co_return co_await std::move(sending);
}

// Needs no page, unlike sendIndicator: the edit is the whole setting and no other key writes to
// it, so there is nothing to combine it with.
QCoro::Task<ClimatePageController::AirCirculationSave> sendAirCirculation(AutomationZonesRepository repository,
                                                                          QString zoneId,
                                                                          AutomationZoneAirCirculationModel edit,
                                                                          CancelToken token)
{
    auto sending = repository.updateAirCirculation(zoneId, UpdateAutomationZoneAirCirculationRequest{edit},
                                                   std::move(token));
    co_return co_await std::move(sending);
}

} // namespace

// Keeps a reload from wiping out what the user has typed. If the backend still lists a day target
// of 18 while an edit to 21 waits or is in flight, the returned list shows 21. The other fields
// stay as loaded.
QList<AutomationZoneModel> ClimatePageController::_withPendingEdits(QList<AutomationZoneModel> list) const
{
    // The edit waiting, else the one in flight: what the backend is to hold next.
    const auto pending = [](const auto &lane) {
        using Edit = std::remove_cvref_t<decltype(lane->waitingEdit())>;
        // A key that has not been edited may have no lane at all; it then counts as having no
        // pending edit.
        if (!lane)
            return Edit();
        return lane->waitingEdit() ? lane->waitingEdit() : lane->sendingEdit();
    };
    for (AutomationZoneModel &zone : list) {
        QList<AutomationZoneIndicatorModel> indicators = zone.indicators;
        for (AutomationZoneIndicatorModel &indicator : indicators) {
            if (const auto edit = pending(_saveLanes.find<IndicatorLane>(targetSaveKey(zone.id, indicator.indicator))))
                copyClimateIndicatorPart(indicator, *edit, IndicatorPart::targets);
            if (const auto edit = pending(_saveLanes.find<IndicatorLane>(rateSaveKey(zone.id, indicator.indicator))))
                copyClimateIndicatorPart(indicator, *edit, IndicatorPart::rates);
        }
        AutomationZoneModel::Changes changes{.indicators = indicators, .airCirculation = std::nullopt};
        // The field is filled only when there is a pending edit, so otherwise the loaded air
        // circulation stays.
        if (const auto air = pending(_saveLanes.find<AirCirculationLane>(airCirculationSaveKey(zone.id))))
            changes.airCirculation.emplace(*air);
        zone = zone.copyWith(changes);
    }
    return list;
}

// Gives the lane of one key and builds it on first use. The same lane has to come back each time,
// since it holds the waiting, sending and failed edits of its key. Only targets and rates have
// lanes; detection must not be passed here, as it would be taken for rates.
std::shared_ptr<ClimatePageController::IndicatorLane>
ClimatePageController::_indicatorLane(IndicatorPart part, const QString &zoneId, AutomationZoneIndicatorType type)
{
    const bool targets = part == IndicatorPart::targets;
    const QString key = targets ? targetSaveKey(zoneId, type) : rateSaveKey(zoneId, type);
    return _saveLanes.lane<IndicatorLane>(key, [&] {
        const QPointer<ClimatePageController> page(this);
        IndicatorLane::Road road;
        // These callbacks run long after this call has returned, so they capture copies of the
        // zone id, the part and the repository. Only the outer factory lambda may capture by
        // reference.
        road.sendCancellable = [page, repository = _zonesRepository(), zoneId, part](AutomationZoneIndicatorModel edit,
                                                                                    CancelToken token) {
            return sendIndicator(page, repository, zoneId, part, std::move(edit), std::move(token));
        };
        road.stored = [](const IndicatorSave &reply) { return reply.isSuccess(); };
        // Carries the reply into `zones` and the confirmed values, while the watch below handles
        // just the key's saving state. A closed page gets no update, although its flushed saves
        // may still be answered.
        road.answered = [page, zoneId, part](const AutomationZoneIndicatorModel &sent, const IndicatorSave &reply,
                                             bool newerWaiting) {
            if (!page->isClosed())
                page->_indicatorAnswered(part, zoneId, sent, reply, newerWaiting);
        };
        road.owner = this;
        road.callOffReason = targets ? newTargetReason : newRateReason;
        std::shared_ptr<IndicatorLane> lane = IndicatorLane::create(
            autosaveDelay, std::move(road), targets ? QStringLiteral("climate target save") : QStringLiteral("climate rate save"));
        // The page's own state of the key: saving, and for rates saved or not saved.
        IndicatorLane::Watch watch;
        if (targets) {
            // For targets only the saving state is tracked; a failed target save shows by the
            // values going back.
            watch.started = [this, key](const AutomationZoneIndicatorModel &) { _insertKey(savingTargetKeys, key); };
            watch.answered = [this, key](const AutomationZoneIndicatorModel &, const IndicatorSave &, bool) {
                if (!isClosed())
                    _removeKey(savingTargetKeys, key);
            };
        } else {
            // A new send clears the outcome of the one before, so a key is not shown as saved or
            // failed while it is saving.
            watch.started = [this, key](const AutomationZoneIndicatorModel &) {
                _stopTimer(_rateSavedResetTimers, key);
                _removeKey(savedRateKeys, key);
                _removeKey(failedRateKeys, key);
                _insertKey(savingRateKeys, key);
            };
            watch.answered = [this, key](const AutomationZoneIndicatorModel &, const IndicatorSave &reply, bool) {
                if (!isClosed())
                    _rateAnswered(key, reply);
            };
        }
        lane->watch(this, std::move(watch));
        return lane;
    });
}

// The reply holds the whole indicator although one part was saved. All of it becomes the confirmed
// state, but only the fields that no other save is working on may go onto the page, which
// _mergeReply sorts out.
void ClimatePageController::_indicatorAnswered(IndicatorPart part, const QString &zoneId,
                                               const AutomationZoneIndicatorModel &sent, const IndicatorSave &reply,
                                               bool newerWaiting)
{
    // A request called off by a newer edit changes nothing: that edit owns the fields.
    if (wasCalledOff(reply))
        return;
    const QString iKey = indicatorKey(zoneId, sent.indicator);
    if (reply.isSuccess()) {
        _persistedIndicators.insert_or_assign(iKey, reply.value());
        _replaceIndicator(_mergeReply(reply.value(), part, zoneId, newerWaiting), zoneId);
        return;
    }
    const auto persisted = _persistedIndicators.find(iKey);
    // If no confirmed state is known, the sent edit stands in for it, and the page keeps showing
    // what the user entered.
    const AutomationZoneIndicatorModel confirmed = persisted != _persistedIndicators.end() ? persisted->second : sent;
    _replaceIndicator(_rollBack(confirmed, part, zoneId, newerWaiting), zoneId);
}

// The saving mark goes whatever the reply is. A save that was called off gets neither the saved
// nor the failed mark, as it had no outcome of its own.
void ClimatePageController::_rateAnswered(const QString &key, const IndicatorSave &reply)
{
    _removeKey(savingRateKeys, key);
    if (wasCalledOff(reply))
        return;
    if (reply.isSuccess()) {
        _insertKey(savedRateKeys, key);
        // The saved mark is a passing one and is taken down by this timer. The failed mark has no
        // timer and stays until the next rate edit, retry or send.
        _startTimer(_rateSavedResetTimers, key, savedStateDuration, [this, key] { _removeKey(savedRateKeys, key); });
    } else {
        _insertKey(failedRateKeys, key);
    }
}

// Tells whether the user's value of a part is still on its way to the backend. Detection has no
// lane, so its mark in updatingIndicatorKeys is asked instead.
bool ClimatePageController::_isPartBusy(IndicatorPart part, const QString &zoneId, AutomationZoneIndicatorType type) const
{
    if (part == IndicatorPart::detection)
        return updatingIndicatorKeys.value().contains(indicatorKey(zoneId, type));
    const QString key = part == IndicatorPart::targets ? targetSaveKey(zoneId, type) : rateSaveKey(zoneId, type);
    const std::shared_ptr<IndicatorLane> lane = _saveLanes.find<IndicatorLane>(key);
    return lane && lane->isBusy();
}

// Combines a reply with newer values on the page. Say a target save replies with targets 21 and 17
// and rates 2 and 1 while a rate edit to 3 and 1 is still busy: the result has targets 21 and 17
// from the reply and rates 3 and 1 from the page. Parts that are not busy take the backend's
// values.
AutomationZoneIndicatorModel ClimatePageController::_mergeReply(const AutomationZoneIndicatorModel &reply,
                                                                IndicatorPart part, const QString &zoneId,
                                                                bool newerWaiting) const
{
    const std::optional<AutomationZoneIndicatorModel> shown = findIndicator(reply.indicator, zoneId);
    // With nothing shown there is nothing to keep. The caller's _replaceIndicator will then find
    // no place for the reply and leave the page alone.
    if (!shown)
        return reply;
    AutomationZoneIndicatorModel merged = reply;
    for (const IndicatorPart other : {IndicatorPart::targets, IndicatorPart::rates, IndicatorPart::detection}) {
        // The replying key's own fields stay the user's too when a newer edit of it waits.
        const bool keep = other == part ? newerWaiting : _isPartBusy(other, zoneId, reply.indicator);
        if (keep)
            copyClimateIndicatorPart(merged, *shown, other);
    }
    return merged;
}

// Starts from the shown indicator, not the confirmed one, so a failed save undoes its own part
// only. If rates 5 and 4 fail with 2 and 1 confirmed, the rates return to 2 and 1, while a target
// just typed stays.
AutomationZoneIndicatorModel ClimatePageController::_rollBack(const AutomationZoneIndicatorModel &confirmed,
                                                              IndicatorPart part, const QString &zoneId,
                                                              bool newerWaiting) const
{
    const std::optional<AutomationZoneIndicatorModel> shown = findIndicator(confirmed.indicator, zoneId);
    if (!shown)
        return confirmed;
    AutomationZoneIndicatorModel restored = *shown;
    // A newer edit of the same key is waiting: it owns the fields and will be sent.
    if (newerWaiting)
        return restored;
    copyClimateIndicatorPart(restored, confirmed, part);
    return restored;
}

// --- targets ---

bool ClimatePageController::isIndicatorUpdating(const QString &zoneId, AutomationZoneIndicatorType type) const
{
    return updatingIndicatorKeys.value().contains(indicatorKey(zoneId, type));
}

// Shows the new targets at once and leaves the sending to the lane. An indicator that is no longer
// listed is ignored, so no lane is made for it.
void ClimatePageController::scheduleTargetValuesAutosave(std::optional<double> dayTarget,
                                                         std::optional<double> nightTarget,
                                                         AutomationZoneIndicatorType type, const QString &zoneId)
{
    const std::optional<AutomationZoneIndicatorModel> current = findIndicator(type, zoneId);
    if (!current)
        return;
    AutomationZoneIndicatorModel::Changes targets;
    // The outer optional says that the field is to change and the inner one holds its new value.
    // Passing a plain nullopt would set the outer one and leave the old target in place.
    targets.dayTarget = std::optional<std::optional<double>>(dayTarget); // an absent value clears the target
    targets.nightTarget = std::optional<std::optional<double>>(nightTarget);
    const AutomationZoneIndicatorModel edited = current->copyWith(targets);
    _replaceIndicator(edited, zoneId);
    _indicatorLane(IndicatorPart::targets, zoneId, type)->edit(edited);
}

// Switches detection on or off without a delay. The arguments are taken by value, because they are
// used after the caller may have returned. The page shows the new flag before the backend has
// answered.
QCoro::Task<> ClimatePageController::updateIndicatorEntry(AutomationZoneIndicatorModel indicator,
                                                          bool targetDetectionEnabled, QString zoneId)
{
    const AutomationZoneIndicatorType type = indicator.indicator;
    // The shown indicator is preferred to the argument, which may be older than the latest edits.
    // It is also what the flag returns to if the request fails.
    const AutomationZoneIndicatorModel before = findIndicator(type, zoneId).value_or(indicator);
    AutomationZoneIndicatorModel::Changes flag;
    flag.targetDetectionEnabled = targetDetectionEnabled;
    const AutomationZoneIndicatorModel updated = before.copyWith(flag);
    const QString iKey = indicatorKey(zoneId, type);
    _replaceIndicator(updated, zoneId);
    // While this key is in the set, _isPartBusy reports detection as busy, so a target or rate
    // reply arriving meanwhile does not overwrite the new flag.
    _insertKey(updatingIndicatorKeys, iKey);

    const auto alive = aliveGuard();
    const AutomationZonesRepository repository = _zonesRepository();
    UpdateAutomationZoneIndicatorRequest body = climateIndicatorUpdateRequest(updated);
    auto result = co_await repository.updateIndicator(zoneId, std::move(body), type);
    if (!alive())
        co_return;
    _removeKey(updatingIndicatorKeys, iKey);
    if (result.isSuccess()) {
        const AutomationZoneIndicatorModel reply = result.value();
        _persistedIndicators.insert_or_assign(iKey, reply);
        // False is passed because this request has no lane in which a newer edit could wait.
        // Targets and rates with busy lanes still keep their shown values.
        _replaceIndicator(_mergeReply(reply, IndicatorPart::detection, zoneId, false), zoneId);
    } else if (result.failure().kind() != AutomationZoneFailureKind::requestCancelled) {
        // Only the flag is taken from `before`; targets and rates edited during the request stay.
        // A cancelled request does not get here and leaves the page as it is.
        _replaceIndicator(_rollBack(before, IndicatorPart::detection, zoneId, false), zoneId);
    }
}

// Manual targets need detection off. Nothing is sent if it is off already. Otherwise the request
// that switches it off also carries the targets now shown, since climateIndicatorUpdateRequest
// adds them when the flag is false.
void ClimatePageController::startManualTargetEditing(AutomationZoneIndicatorType type, const QString &zoneId)
{
    const std::optional<AutomationZoneIndicatorModel> current = findIndicator(type, zoneId);
    if (!current || !current->targetDetectionEnabled)
        return;
    launch(updateIndicatorEntry(*current, false, zoneId), QStringLiteral("climate detection off for manual targets"));
}

// --- rates ---

bool ClimatePageController::isRateSaving(const QString &zoneId, AutomationZoneIndicatorType type) const
{
    return savingRateKeys.value().contains(rateSaveKey(zoneId, type));
}

bool ClimatePageController::isRateSaved(const QString &zoneId, AutomationZoneIndicatorType type) const
{
    return savedRateKeys.value().contains(rateSaveKey(zoneId, type));
}

bool ClimatePageController::hasRateSaveError(const QString &zoneId, AutomationZoneIndicatorType type) const
{
    return failedRateKeys.value().contains(rateSaveKey(zoneId, type));
}

// Same path as the target edit, with the key's marks cleared as well. They go when the user edits
// and not when the send starts, because a saved or failed mark would be wrong for the new values
// during the delay.
void ClimatePageController::scheduleRateAutosave(const QString &zoneId, AutomationZoneIndicatorType type,
                                                 double increaseRate, double decreaseRate)
{
    const std::optional<AutomationZoneIndicatorModel> current = findIndicator(type, zoneId);
    if (!current)
        return;
    AutomationZoneIndicatorModel::Changes rates;
    rates.increaseRate = increaseRate;
    rates.decreaseRate = decreaseRate;
    const AutomationZoneIndicatorModel edited = current->copyWith(rates);
    _replaceIndicator(edited, zoneId);
    const QString key = rateSaveKey(zoneId, type);
    // The timer goes together with the mark it was to take down, so it cannot fire later against a
    // newer saved mark.
    _stopTimer(_rateSavedResetTimers, key);
    _removeKey(savedRateKeys, key);
    _removeKey(failedRateKeys, key);
    _indicatorLane(IndicatorPart::rates, zoneId, type)->edit(edited);
}

// Sends the failed rates again without the autosave delay. If 5 and 4 failed and the page went
// back to 2 and 1, the page shows 5 and 4 again and these are sent. With no failed edit the rates
// now shown are sent.
void ClimatePageController::retryRateSave(AutomationZoneIndicatorType type, const QString &zoneId)
{
    const QString key = rateSaveKey(zoneId, type);
    _stopTimer(_rateSavedResetTimers, key);
    _removeKey(savedRateKeys, key);
    _removeKey(failedRateKeys, key);
    const std::shared_ptr<IndicatorLane> lane = _indicatorLane(IndicatorPart::rates, zoneId, type);
    std::optional<AutomationZoneIndicatorModel> current = findIndicator(type, zoneId);
    if (!current)
        return;
    // The failed save rolled the zone back: what goes again is the edit that failed.
    if (const std::optional<AutomationZoneIndicatorModel> &failed = lane->failedEdit()) {
        // Only the rates are taken from the failed edit. Its targets and flag date from when it
        // was made and may be out of date by now.
        copyClimateIndicatorPart(*current, *failed, IndicatorPart::rates);
        _replaceIndicator(*current, zoneId);
    }
    // Whatever the lane still has under way is called off first, so that an older save does not
    // compete with the retry.
    lane->callOff(restartRateReason);
    lane->editNow(*current);
}

// --- air circulation ---

std::shared_ptr<ClimatePageController::AirCirculationLane> ClimatePageController::_airCirculationLane(const QString &zoneId)
{
    const QString key = airCirculationSaveKey(zoneId);
    return _saveLanes.lane<AirCirculationLane>(key, [&] {
        const QPointer<ClimatePageController> page(this);
        AirCirculationLane::Road road;
        road.sendCancellable = [repository = _zonesRepository(), zoneId](AutomationZoneAirCirculationModel edit,
                                                                         CancelToken token) {
            return sendAirCirculation(repository, zoneId, std::move(edit), std::move(token));
        };
        road.stored = [](const AirCirculationSave &reply) { return reply.isSuccess(); };
        road.answered = [page, zoneId](const AutomationZoneAirCirculationModel &, const AirCirculationSave &reply,
                                       bool newerWaiting) {
            if (!page->isClosed())
                page->_airCirculationAnswered(zoneId, reply, newerWaiting);
        };
        road.owner = this;
        road.callOffReason = newAirReason;
        std::shared_ptr<AirCirculationLane> lane =
            AirCirculationLane::create(autosaveDelay, std::move(road), QStringLiteral("climate air circulation save"));
        lane->watch(this, {.started = [this, key](const AutomationZoneAirCirculationModel &) {
                               _insertKey(savingAirCirculationKeys, key);
                           },
                           .answered = [this, key](const AutomationZoneAirCirculationModel &, const AirCirculationSave &,
                                                   bool) {
                               if (!isClosed())
                                   _removeKey(savingAirCirculationKeys, key);
                           }});
        return lane;
    });
}

// A reply that arrives while a newer edit waits still updates the confirmed setting on success,
// but the page keeps the newer edit. If that edit then fails, the page returns to this reply's
// value.
void ClimatePageController::_airCirculationAnswered(const QString &zoneId, const AirCirculationSave &reply,
                                                    bool newerWaiting)
{
    if (wasCalledOff(reply))
        return;
    if (reply.isSuccess()) {
        _persistedAirCirculations.insert_or_assign(zoneId, reply.value());
        if (!newerWaiting)
            _replaceAirCirculation(reply.value(), zoneId);
        return;
    }
    // Without a confirmed state (the zone had none) the edited setting stays.
    if (const auto persisted = _persistedAirCirculations.find(zoneId);
        !newerWaiting && persisted != _persistedAirCirculations.end())
        _replaceAirCirculation(persisted->second, zoneId);
}

bool ClimatePageController::isAirCirculationSaving(const QString &zoneId) const
{
    return savingAirCirculationKeys.value().contains(airCirculationSaveKey(zoneId));
}

void ClimatePageController::scheduleAirCirculationAutosave(const AutomationZoneAirCirculationModel &model,
                                                           const QString &zoneId)
{
    // The edit is put in before the zone is looked up. A zone that had no setting would otherwise
    // look the same as one that is no longer listed, and its first setting would never be saved.
    _replaceAirCirculation(model, zoneId);
    if (_findAirCirculation(zoneId)) // the zone is still listed
        _airCirculationLane(zoneId)->edit(model);
}

// Saves without the autosave delay and lets the caller wait for the outcome. The result is false
// if the zone is not listed, the save fails or gives no reply, or the controller goes away before
// the reply.
QCoro::Task<bool> ClimatePageController::saveAirCirculationNow(QString zoneId, AutomationZoneAirCirculationModel model)
{
    _replaceAirCirculation(model, zoneId);
    if (!_findAirCirculation(zoneId))
        co_return false;
    const std::shared_ptr<AirCirculationLane> lane = _airCirculationLane(zoneId);
    // An autosave of the same zone is called off first, so an older setting cannot follow this
    // one.
    lane->callOff(immediateAirReason);
    const auto alive = aliveGuard();
    auto sending = lane->sendNow(std::move(model));
    const std::optional<AirCirculationSave> reply = co_await std::move(sending);
    if (!alive() || !reply || !reply->isSuccess())
        co_return false;
    // The key counts as saving until the success overlay has closed.
    const QString key = airCirculationSaveKey(zoneId);
    // The lane's watch takes the key out when the reply arrives, so it has to be put back for the
    // time of the overlay.
    _insertKey(savingAirCirculationKeys, key);
    showAnimatedContainer(true);
    // The overlay closes itself after its second on the same clock.
    if (const bool slept = co_await sleepWhileOpen(successOverlayDuration); !slept || !alive())
        co_return true;
    _removeKey(savingAirCirculationKeys, key);
    co_return true;
}

// --- consultation ---

QCoro::Task<> ClimatePageController::requestConsultation()
{
    // A second request while one is running does nothing, so repeated taps send a single request.
    if (isConsultationRequestInProgress.value())
        co_return;
    isConsultationRequestInProgress = true;
    const auto alive = aliveGuard();
    // Lowers the flag on every way out, including an exception. `alive` is declared earlier and so
    // destroyed later, which keeps the reference valid when the guard runs; the test keeps it off
    // a destroyed controller.
    const auto lowerFlag = qScopeGuard([this, &alive] {
        if (alive())
            isConsultationRequestInProgress = false;
    });
    const bool sent = co_await submitConsultationRequest();
    if (!alive())
        co_return;
    if (sent)
        ControlUnitScreens::showConsultationRequestSent(CustomSizeSelection::isMoreThen550());
}

// Reports success as a plain bool and shows nothing itself. No current area, an area with an empty
// id and a failed request all give false.
QCoro::Task<bool> ClimatePageController::submitConsultationRequest()
{
    const std::optional<GrowingAreaModel> area = _innerController ? _innerController->currentGrowingAreaOrNull()
                                                                  : std::nullopt;
    if (!area || area->id.isEmpty())
        co_return false;
    // Built here, so that a request still running when the controller goes owns its repository.
    const GrowingAreasRepository repository;
    const auto result = co_await repository.requestConsultation(area->id);
    co_return result.isSuccess();
}

void ClimatePageController::showClimateHint(const QString &title, const QString &description)
{
    ClimateHint::show(title, description);
}

// --- helpers ---

AutomationZonesRepository ClimatePageController::_zonesRepository() const
{
    // Makes a new repository for each use and returns it by value, so every coroutine and lane
    // holds its own and does not depend on the controller staying alive.
    return AutomationZonesRepository(AutomationZonesProvider(ApiClient::instance().httpClient(), _retryOptions));
}

// Starting a key that already has a timer replaces the old one, so one timer per key is kept.
// `timers` is captured by reference and must outlive its entries; onClose clears the map for that
// reason.
void ClimatePageController::_startTimer(Timers &timers, const QString &key, std::chrono::milliseconds delay,
                                        std::function<void()> action)
{
    // The timer leaves the map before its action runs, so the key no longer counts as
    // waiting once its save starts (both clocks keep a running callback alive).
    timers.insert_or_assign(key, Clock::instance().startSingleShot(delay, [&timers, key, action = std::move(action)] {
                                timers.erase(key);
                                action();
                            }));
}

// Erasing the entry is what stops the timer, as the map holds it. A key without a timer is fine.
void ClimatePageController::_stopTimer(Timers &timers, const QString &key)
{
    timers.erase(key);
}

// The set is copied, changed and assigned back, because observers are notified by the assignment.
// A key already present returns early, with no copy made and no one notified.
void ClimatePageController::_insertKey(QProperty<QSet<QString>> &set, const QString &key)
{
    if (set.value().contains(key))
        return;
    QSet<QString> keys = set.value();
    keys.insert(key);
    set = keys;
}

// The reverse of _insertKey, with the same early return, so callers may remove a key without
// checking for it first.
void ClimatePageController::_removeKey(QProperty<QSet<QString>> &set, const QString &key)
{
    if (!set.value().contains(key))
        return;
    QSet<QString> keys = set.value();
    keys.remove(key);
    set = keys;
}
