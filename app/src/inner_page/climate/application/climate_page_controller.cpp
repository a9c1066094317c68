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
    return zoneId + u':' + enumWire(type);
}

QString ClimatePageController::targetSaveKey(const QString &zoneId, AutomationZoneIndicatorType type)
{
    return indicatorKey(zoneId, type) + QStringLiteral(":targets");
}

QString ClimatePageController::rateSaveKey(const QString &zoneId, AutomationZoneIndicatorType type)
{
    return indicatorKey(zoneId, type) + QStringLiteral(":rates");
}

QString ClimatePageController::airCirculationSaveKey(const QString &zoneId)
{
    return zoneId + QStringLiteral(":air_circulation");
}

// --- lifecycle ---

void ClimatePageController::onInit()
{
    ControllerRegistry &registry = ControllerRegistry::instance();
    _innerController = registry.find<InnerGrowingAreaPageController>();
    if (registry.isRegistered<InnerPageController>())
        _innerPageController = registry.find<InnerPageController>();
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
    // Every timer ends with the controller, the saved-state ones too: none may call back
    // into a closed controller.
    _targetAutosaveTimers.clear();
    _rateAutosaveTimers.clear();
    _airCirculationAutosaveTimers.clear();
    _rateSavedResetTimers.clear();
    for (Tokens *tokens : {&_targetCancelTokens, &_rateCancelTokens, &_airCirculationCancelTokens}) {
        for (auto &[key, token] : *tokens)
            token.cancel(closedReason);
    }
    _growingAreaWorker = QPropertyNotifier();
    _tabWorker = QPropertyNotifier();
}

// --- loading ---

void ClimatePageController::refreshForCurrentGrowingArea()
{
    const std::optional<GrowingAreaModel> area = _innerController ? _innerController->currentGrowingAreaOrNull()
                                                                  : std::nullopt;
    currentGrowingAreaId = area ? area->id : QString();
    launch(loadClimateData(currentGrowingAreaId.value()), QStringLiteral("climate zones load"));
}

QCoro::Task<> ClimatePageController::loadClimateData(QString growingAreaId)
{
    if (growingAreaId.isEmpty()) {
        zones = QList<AutomationZoneModel>();
        loadFailure = std::nullopt;
        co_return;
    }
    const int request = ++_loadRequestCounter;
    isLoading = true;
    loadFailure = std::nullopt;
    const auto alive = aliveGuard();
    const AutomationZonesRepository repository = _zonesRepository();
    auto result = co_await repository.retrieveAutomationZones(growingAreaId);
    if (!alive() || request != _loadRequestCounter)
        co_return;
    if (result.isSuccess()) {
        const QList<AutomationZoneModel> list = result.value();
        zones = list;
        _syncPersistedIndicators(list);
    } else {
        zones = QList<AutomationZoneModel>();
        _persistedIndicators.clear();
        loadFailure = result.failure();
    }
    isLoading = false;
}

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
    QList<AutomationZoneAirCirculationEntry> entries;
    for (const AutomationZoneModel &zone : zones.value())
        entries.append({zone.id, zone.name, zone.airCirculation});
    return entries;
}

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

bool ClimatePageController::_isPartBusy(IndicatorPart part, const QString &zoneId, AutomationZoneIndicatorType type) const
{
    switch (part) {
    case IndicatorPart::targets: {
        const QString key = targetSaveKey(zoneId, type);
        return _targetAutosaveTimers.contains(key) || savingTargetKeys.value().contains(key);
    }
    case IndicatorPart::rates: {
        const QString key = rateSaveKey(zoneId, type);
        return _rateAutosaveTimers.contains(key) || savingRateKeys.value().contains(key);
    }
    case IndicatorPart::detection:
        break;
    }
    return updatingIndicatorKeys.value().contains(indicatorKey(zoneId, type));
}

namespace {

void copyPart(AutomationZoneIndicatorModel &to, const AutomationZoneIndicatorModel &from, int part)
{
    switch (part) {
    case 0:
        to.dayTarget = from.dayTarget;
        to.nightTarget = from.nightTarget;
        return;
    case 1:
        to.increaseRate = from.increaseRate;
        to.decreaseRate = from.decreaseRate;
        return;
    default:
        to.targetDetectionEnabled = from.targetDetectionEnabled;
    }
}

} // namespace

AutomationZoneIndicatorModel ClimatePageController::_mergeReply(const AutomationZoneIndicatorModel &reply,
                                                                IndicatorPart part, const QString &zoneId) const
{
    const std::optional<AutomationZoneIndicatorModel> shown = findIndicator(reply.indicator, zoneId);
    if (!shown)
        return reply;
    AutomationZoneIndicatorModel merged = reply;
    for (const IndicatorPart other : {IndicatorPart::targets, IndicatorPart::rates, IndicatorPart::detection}) {
        // The replying key's own fields stay the user's too when a newer edit of it waits.
        const bool keep = other == part ? (part == IndicatorPart::targets
                                               ? _targetAutosaveTimers.contains(targetSaveKey(zoneId, reply.indicator))
                                               : part == IndicatorPart::rates
                                                     && _rateAutosaveTimers.contains(rateSaveKey(zoneId, reply.indicator)))
                                        : _isPartBusy(other, zoneId, reply.indicator);
        if (keep)
            copyPart(merged, *shown, int(other));
    }
    return merged;
}

AutomationZoneIndicatorModel ClimatePageController::_rollBack(const AutomationZoneIndicatorModel &confirmed,
                                                              IndicatorPart part, const QString &zoneId) const
{
    const std::optional<AutomationZoneIndicatorModel> shown = findIndicator(confirmed.indicator, zoneId);
    if (!shown)
        return confirmed;
    AutomationZoneIndicatorModel restored = *shown;
    // A newer edit of the same key is waiting: it owns the fields and will be sent.
    if ((part == IndicatorPart::targets && _targetAutosaveTimers.contains(targetSaveKey(zoneId, confirmed.indicator)))
        || (part == IndicatorPart::rates && _rateAutosaveTimers.contains(rateSaveKey(zoneId, confirmed.indicator))))
        return restored;
    copyPart(restored, confirmed, int(part));
    return restored;
}

UpdateAutomationZoneIndicatorRequest ClimatePageController::_updateBody(const AutomationZoneIndicatorModel &model)
{
    UpdateAutomationZoneIndicatorRequest body;
    // With detection on the backend takes the targets from the maps and stages.
    if (!model.targetDetectionEnabled) {
        body.dayTarget = model.dayTarget;
        body.nightTarget = model.nightTarget;
    }
    body.increaseRate = model.increaseRate;
    body.decreaseRate = model.decreaseRate;
    body.targetDetectionEnabled = model.targetDetectionEnabled;
    return body;
}

// --- targets ---

bool ClimatePageController::isIndicatorUpdating(const QString &zoneId, AutomationZoneIndicatorType type) const
{
    return updatingIndicatorKeys.value().contains(indicatorKey(zoneId, type));
}

void ClimatePageController::scheduleTargetValuesAutosave(std::optional<double> dayTarget,
                                                         std::optional<double> nightTarget,
                                                         AutomationZoneIndicatorType type, const QString &zoneId)
{
    const std::optional<AutomationZoneIndicatorModel> current = findIndicator(type, zoneId);
    if (!current)
        return;
    AutomationZoneIndicatorModel::Changes targets;
    targets.dayTarget = std::optional<std::optional<double>>(dayTarget); // an absent value clears the target
    targets.nightTarget = std::optional<std::optional<double>>(nightTarget);
    _replaceIndicator(current->copyWith(targets), zoneId);
    const QString key = targetSaveKey(zoneId, type);
    _cancelToken(_targetCancelTokens, key, newTargetReason);
    _startTimer(_targetAutosaveTimers, key, autosaveDelay, [this, type, zoneId] {
        launch(_saveTargetValues(type, zoneId), QStringLiteral("climate target save"));
    });
}

QCoro::Task<> ClimatePageController::_saveTargetValues(AutomationZoneIndicatorType type, QString zoneId)
{
    PartSaveKeys keys{_targetCancelTokens, savingTargetKeys, targetSaveKey(zoneId, type), restartTargetReason};
    co_await _saveIndicatorPart(type, zoneId, IndicatorPart::targets, std::move(keys));
}

QCoro::Task<ClimatePageController::PartSave> ClimatePageController::_saveIndicatorPart(
    AutomationZoneIndicatorType type, QString zoneId, IndicatorPart part, PartSaveKeys keys)
{
    const std::optional<AutomationZoneIndicatorModel> current = findIndicator(type, zoneId);
    if (!current)
        co_return PartSave::notSent;
    const QString iKey = indicatorKey(zoneId, type);
    const auto persisted = _persistedIndicators.find(iKey);
    const AutomationZoneIndicatorModel confirmed = persisted != _persistedIndicators.end() ? persisted->second : *current;

    _cancelToken(keys.tokens, keys.key, keys.restartReason);
    const CancelToken token;
    keys.tokens.insert_or_assign(keys.key, token);
    _insertKey(keys.saving, keys.key);

    const auto alive = aliveGuard();
    const AutomationZonesRepository repository = _zonesRepository();
    UpdateAutomationZoneIndicatorRequest body = _updateBody(*current);
    std::optional<CancelToken> requestToken = token;
    auto result = co_await repository.updateIndicator(zoneId, std::move(body), type, std::move(requestToken));
    if (!alive())
        co_return PartSave::cancelled;
    _removeKey(keys.saving, keys.key);
    if (result.isSuccess()) {
        const AutomationZoneIndicatorModel reply = result.value();
        _persistedIndicators.insert_or_assign(iKey, reply);
        _replaceIndicator(_mergeReply(reply, part, zoneId), zoneId);
        co_return PartSave::saved;
    }
    if (result.failure().kind() == AutomationZoneFailureKind::requestCancelled)
        co_return PartSave::cancelled;
    _replaceIndicator(_rollBack(confirmed, part, zoneId), zoneId);
    co_return PartSave::failed;
}

QCoro::Task<> ClimatePageController::updateIndicatorEntry(AutomationZoneIndicatorModel indicator,
                                                          bool targetDetectionEnabled, QString zoneId)
{
    const AutomationZoneIndicatorType type = indicator.indicator;
    const AutomationZoneIndicatorModel before = findIndicator(type, zoneId).value_or(indicator);
    AutomationZoneIndicatorModel::Changes flag;
    flag.targetDetectionEnabled = targetDetectionEnabled;
    const AutomationZoneIndicatorModel updated = before.copyWith(flag);
    const QString iKey = indicatorKey(zoneId, type);
    _replaceIndicator(updated, zoneId);
    _insertKey(updatingIndicatorKeys, iKey);

    const auto alive = aliveGuard();
    const AutomationZonesRepository repository = _zonesRepository();
    UpdateAutomationZoneIndicatorRequest body = _updateBody(updated);
    auto result = co_await repository.updateIndicator(zoneId, std::move(body), type);
    if (!alive())
        co_return;
    _removeKey(updatingIndicatorKeys, iKey);
    if (result.isSuccess()) {
        const AutomationZoneIndicatorModel reply = result.value();
        _persistedIndicators.insert_or_assign(iKey, reply);
        _replaceIndicator(_mergeReply(reply, IndicatorPart::detection, zoneId), zoneId);
    } else if (result.failure().kind() != AutomationZoneFailureKind::requestCancelled) {
        _replaceIndicator(_rollBack(before, IndicatorPart::detection, zoneId), zoneId);
    }
}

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

void ClimatePageController::scheduleRateAutosave(const QString &zoneId, AutomationZoneIndicatorType type,
                                                 double increaseRate, double decreaseRate)
{
    const std::optional<AutomationZoneIndicatorModel> current = findIndicator(type, zoneId);
    if (!current)
        return;
    AutomationZoneIndicatorModel::Changes rates;
    rates.increaseRate = increaseRate;
    rates.decreaseRate = decreaseRate;
    _replaceIndicator(current->copyWith(rates), zoneId);
    const QString key = rateSaveKey(zoneId, type);
    _cancelToken(_rateCancelTokens, key, newRateReason);
    _stopTimer(_rateSavedResetTimers, key);
    _removeKey(savedRateKeys, key);
    _removeKey(failedRateKeys, key);
    _failedRates.erase(key);
    _startTimer(_rateAutosaveTimers, key, autosaveDelay, [this, type, zoneId] {
        launch(_saveRates(type, zoneId), QStringLiteral("climate rate save"));
    });
}

void ClimatePageController::retryRateSave(AutomationZoneIndicatorType type, const QString &zoneId)
{
    const QString key = rateSaveKey(zoneId, type);
    _stopTimer(_rateAutosaveTimers, key);
    _stopTimer(_rateSavedResetTimers, key);
    _removeKey(savedRateKeys, key);
    _removeKey(failedRateKeys, key);
    // The failed save rolled the zone back: what goes again is the edit that failed.
    if (const auto failed = _failedRates.find(key); failed != _failedRates.end()) {
        if (const std::optional<AutomationZoneIndicatorModel> current = findIndicator(type, zoneId)) {
            AutomationZoneIndicatorModel::Changes rates;
            rates.increaseRate = failed->second.first;
            rates.decreaseRate = failed->second.second;
            _replaceIndicator(current->copyWith(rates), zoneId);
        }
        _failedRates.erase(failed);
    }
    launch(_saveRates(type, zoneId), QStringLiteral("climate rate retry"));
}

QCoro::Task<> ClimatePageController::_saveRates(AutomationZoneIndicatorType type, QString zoneId)
{
    const QString key = rateSaveKey(zoneId, type);
    const std::optional<AutomationZoneIndicatorModel> sent = findIndicator(type, zoneId);
    if (!sent)
        co_return;
    _stopTimer(_rateSavedResetTimers, key);
    _removeKey(savedRateKeys, key);
    _removeKey(failedRateKeys, key);
    const auto alive = aliveGuard();
    PartSaveKeys keys{_rateCancelTokens, savingRateKeys, key, restartRateReason};
    const PartSave outcome = co_await _saveIndicatorPart(type, zoneId, IndicatorPart::rates, std::move(keys));
    if (!alive())
        co_return;
    if (outcome == PartSave::saved) {
        _failedRates.erase(key);
        _insertKey(savedRateKeys, key);
        _startTimer(_rateSavedResetTimers, key, savedStateDuration, [this, key] { _removeKey(savedRateKeys, key); });
    } else if (outcome == PartSave::failed) {
        _failedRates.insert_or_assign(key, std::pair{sent->increaseRate, sent->decreaseRate});
        _insertKey(failedRateKeys, key);
    }
}

// --- air circulation ---

bool ClimatePageController::isAirCirculationSaving(const QString &zoneId) const
{
    return savingAirCirculationKeys.value().contains(airCirculationSaveKey(zoneId));
}

void ClimatePageController::scheduleAirCirculationAutosave(const AutomationZoneAirCirculationModel &model,
                                                           const QString &zoneId)
{
    _replaceAirCirculation(model, zoneId);
    const QString key = airCirculationSaveKey(zoneId);
    _cancelToken(_airCirculationCancelTokens, key, newAirReason);
    _startTimer(_airCirculationAutosaveTimers, key, autosaveDelay, [this, zoneId] {
        launch(_saveAirCirculation(zoneId, false), QStringLiteral("climate air circulation save"));
    });
}

QCoro::Task<bool> ClimatePageController::saveAirCirculationNow(QString zoneId, AutomationZoneAirCirculationModel model)
{
    _replaceAirCirculation(model, zoneId);
    const QString key = airCirculationSaveKey(zoneId);
    _stopTimer(_airCirculationAutosaveTimers, key);
    _cancelToken(_airCirculationCancelTokens, key, immediateAirReason);
    co_return co_await _saveAirCirculation(zoneId, true);
}

QCoro::Task<bool> ClimatePageController::_saveAirCirculation(QString zoneId, bool showSuccessFeedback)
{
    const std::optional<AutomationZoneAirCirculationModel> current = _findAirCirculation(zoneId);
    if (!current)
        co_return false;
    const QString key = airCirculationSaveKey(zoneId);
    const auto persisted = _persistedAirCirculations.find(zoneId);
    const std::optional<AutomationZoneAirCirculationModel> confirmed =
        persisted != _persistedAirCirculations.end() ? std::optional(persisted->second) : std::nullopt;

    _cancelToken(_airCirculationCancelTokens, key, restartAirReason);
    const CancelToken token;
    _airCirculationCancelTokens.insert_or_assign(key, token);
    _insertKey(savingAirCirculationKeys, key);

    const auto alive = aliveGuard();
    const AutomationZonesRepository repository = _zonesRepository();
    UpdateAutomationZoneAirCirculationRequest body{*current};
    std::optional<CancelToken> requestToken = token;
    auto result = co_await repository.updateAirCirculation(zoneId, std::move(body), std::move(requestToken));
    if (!alive())
        co_return false;
    if (result.isSuccess()) {
        const AutomationZoneAirCirculationModel reply = result.value();
        _persistedAirCirculations.insert_or_assign(zoneId, reply);
        _replaceAirCirculation(reply, zoneId);
        if (showSuccessFeedback) {
            showAnimatedContainer(true);
            // The overlay closes itself after its second on the same clock.
            if (const bool slept = co_await sleepWhileOpen(successOverlayDuration); !slept || !alive())
                co_return true;
        }
        _removeKey(savingAirCirculationKeys, key);
        co_return true;
    }
    if (result.failure().kind() != AutomationZoneFailureKind::requestCancelled && confirmed)
        _replaceAirCirculation(*confirmed, zoneId);
    _removeKey(savingAirCirculationKeys, key);
    co_return false;
}

// --- consultation ---

QCoro::Task<> ClimatePageController::requestConsultation()
{
    if (isConsultationRequestInProgress.value())
        co_return;
    isConsultationRequestInProgress = true;
    const auto alive = aliveGuard();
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
    return AutomationZonesRepository(AutomationZonesProvider(ApiClient::instance().httpClient(), _retryOptions));
}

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

void ClimatePageController::_stopTimer(Timers &timers, const QString &key)
{
    timers.erase(key);
}

void ClimatePageController::_cancelToken(Tokens &tokens, const QString &key, const QString &reason)
{
    if (const auto it = tokens.find(key); it != tokens.end())
        it->second.cancel(reason);
}

void ClimatePageController::_insertKey(QProperty<QSet<QString>> &set, const QString &key)
{
    if (set.value().contains(key))
        return;
    QSet<QString> keys = set.value();
    keys.insert(key);
    set = keys;
}

void ClimatePageController::_removeKey(QProperty<QSet<QString>> &set, const QString &key)
{
    if (!set.value().contains(key))
        return;
    QSet<QString> keys = set.value();
    keys.remove(key);
    set = keys;
}
