#pragma once

#include "common/domain/scada/automation_zone_failure.h"
#include "common/domain/scada/automation_zones_repository.h"
#include "common/models/automation_zone_model.h"
#include "inner_page/climate/application/climate_indicator_parts.h"
#include "platform/async/retry.h"
#include "platform/async/save_lane.h"
#include "platform/controllers/controller.h"

#include <QList>
#include <QProperty>
#include <QSet>
#include <QString>

#include <chrono>
#include <map>
#include <memory>
#include <optional>

class ClockTimer;
class ControllerRegistry;
class GrowingAreasRepository;
class InnerGrowingAreaPageController;
class InnerPageController;

// One indicator of one zone, as the climate page lists them by type.
struct AutomationZoneIndicatorEntry {
    QString zoneId;
    QString zoneName;
    AutomationZoneIndicatorModel indicator;
};

// One zone's air circulation (absent when the zone has none).
struct AutomationZoneAirCirculationEntry {
    QString zoneId;
    QString zoneName;
    std::optional<AutomationZoneAirCirculationModel> airCirculation;
};

// The climate tab (tab 5 of the inner page): the automation zones of the open growing area
// and every edit of them. An edit shows at once and is saved per key after a quiet spell of
// 700 ms; a newer edit of the same key calls the running request off; a failed save puts back
// what the backend last confirmed. Each key saves through a save lane of the controller's, so
// what waits when the page goes is sent then, and a request in flight runs to its reply.
//
// The targets, the rates and the detection switch of one indicator are three keys that each
// send the indicator's whole body. A reply of one key is taken as the new confirmed state,
// but the fields of another key still waiting or in flight stay as the user left them; a
// failure puts back only the failed key's own fields. Otherwise a slow reply of one key
// would silently undo a newer edit of another.
class ClimatePageController : public Controller {
    Q_OBJECT
public:
    static constexpr int climateTab = 5;
    static constexpr std::chrono::milliseconds autosaveDelay{700};
    static constexpr std::chrono::milliseconds savedStateDuration{2000};
    static constexpr std::chrono::milliseconds successOverlayDuration{1000};

    // The tab's one instance: the registered one, else a new one registered now (linked to
    // the route that is current, the inner page).
    static ClimatePageController *findOrRegister(ControllerRegistry &registry);

    explicit ClimatePageController(std::optional<RetryOptions> retryOptions = std::nullopt);
    ~ClimatePageController() override;

    // --- what the screens read ---
    QProperty<QString> currentGrowingAreaId;
    QProperty<bool> isLoading{false};
    QProperty<QList<AutomationZoneModel>> zones;
    QProperty<QSet<QString>> updatingIndicatorKeys;
    QProperty<QSet<QString>> savingTargetKeys;
    QProperty<QSet<QString>> savingRateKeys;
    QProperty<QSet<QString>> savingAirCirculationKeys;
    QProperty<QSet<QString>> savedRateKeys;
    QProperty<QSet<QString>> failedRateKeys;
    QProperty<bool> isConsultationRequestInProgress{false};
    QProperty<std::optional<AutomationZoneFailure>> loadFailure;

    // --- loading ---
    void refreshForCurrentGrowingArea();
    QCoro::Task<> loadClimateData(QString growingAreaId);

    // --- lists ---
    QList<AutomationZoneIndicatorEntry> indicatorsByType(AutomationZoneIndicatorType type) const;
    QList<AutomationZoneAirCirculationEntry> airCirculationEntries() const;
    std::optional<AutomationZoneIndicatorModel> findIndicator(AutomationZoneIndicatorType type,
                                                              const QString &zoneId) const;

    // --- targets and the detection switch ---
    bool isIndicatorUpdating(const QString &zoneId, AutomationZoneIndicatorType type) const;
    void scheduleTargetValuesAutosave(std::optional<double> dayTarget, std::optional<double> nightTarget,
                                      AutomationZoneIndicatorType type, const QString &zoneId);
    QCoro::Task<> updateIndicatorEntry(AutomationZoneIndicatorModel indicator, bool targetDetectionEnabled,
                                       QString zoneId);
    void startManualTargetEditing(AutomationZoneIndicatorType type, const QString &zoneId);

    // --- rates ---
    void scheduleRateAutosave(const QString &zoneId, AutomationZoneIndicatorType type, double increaseRate,
                              double decreaseRate);
    void retryRateSave(AutomationZoneIndicatorType type, const QString &zoneId);
    bool isRateSaving(const QString &zoneId, AutomationZoneIndicatorType type) const;
    bool isRateSaved(const QString &zoneId, AutomationZoneIndicatorType type) const;
    bool hasRateSaveError(const QString &zoneId, AutomationZoneIndicatorType type) const;

    // --- air circulation (the card that edits it comes later) ---
    bool isAirCirculationSaving(const QString &zoneId) const;
    void scheduleAirCirculationAutosave(const AutomationZoneAirCirculationModel &model, const QString &zoneId);
    // Saves at once and shows the success overlay; true (after the overlay closed) when the
    // backend accepted it.
    QCoro::Task<bool> saveAirCirculationNow(QString zoneId, AutomationZoneAirCirculationModel model);

    // --- consultation ---
    // Single flight: ignored while a request runs; a sent request is confirmed to the user.
    QCoro::Task<> requestConsultation();
    QCoro::Task<bool> submitConsultationRequest();

    // The hint pop-up of the climate page (texts already translated).
    void showClimateHint(const QString &title, const QString &description);

    // The keys, as the screens and tests name them.
    static QString indicatorKey(const QString &zoneId, AutomationZoneIndicatorType type);
    static QString targetSaveKey(const QString &zoneId, AutomationZoneIndicatorType type);
    static QString rateSaveKey(const QString &zoneId, AutomationZoneIndicatorType type);
    static QString airCirculationSaveKey(const QString &zoneId);

    // Why a request in flight was called off.
    static inline const QString newTargetReason = QStringLiteral("New target autosave requested");
    static inline const QString newRateReason = QStringLiteral("New rate autosave requested");
    static inline const QString restartRateReason = QStringLiteral("Restart rate autosave");
    static inline const QString newAirReason = QStringLiteral("New air circulation autosave requested");
    static inline const QString immediateAirReason = QStringLiteral("Immediate air circulation save requested");

    using IndicatorSave = Result<AutomationZoneIndicatorModel, AutomationZoneFailure>;
    using AirCirculationSave = Result<AutomationZoneAirCirculationModel, AutomationZoneFailure>;
    // An edit is the indicator (or the air circulation) as the edit left it.
    using IndicatorLane = SaveLane<AutomationZoneIndicatorModel, IndicatorSave>;
    using AirCirculationLane = SaveLane<AutomationZoneAirCirculationModel, AirCirculationSave>;

protected:
    void onInit() override;
    void onClose() override;

private:
    using IndicatorPart = ClimateIndicatorPart;

    using Timers = std::map<QString, std::unique_ptr<ClockTimer>>;

    // The lane of the targets or the rates of one indicator, and of a zone's air circulation
    // (made when missing).
    std::shared_ptr<IndicatorLane> _indicatorLane(IndicatorPart part, const QString &zoneId,
                                                  AutomationZoneIndicatorType type);
    std::shared_ptr<AirCirculationLane> _airCirculationLane(const QString &zoneId);
    void _indicatorAnswered(IndicatorPart part, const QString &zoneId, const AutomationZoneIndicatorModel &sent,
                            const IndicatorSave &reply, bool newerWaiting);
    void _airCirculationAnswered(const QString &zoneId, const AirCirculationSave &reply, bool newerWaiting);
    void _rateAnswered(const QString &key, const IndicatorSave &reply);

    void _syncPersistedIndicators(const QList<AutomationZoneModel> &list);
    // Loaded zones with the edits still on their way laid over them: a load never undoes
    // what was typed and is yet to be sent or answered.
    QList<AutomationZoneModel> _withPendingEdits(QList<AutomationZoneModel> list) const;
    void _replaceIndicator(const AutomationZoneIndicatorModel &model, const QString &zoneId);
    std::optional<AutomationZoneAirCirculationModel> _findAirCirculation(const QString &zoneId) const;
    void _replaceAirCirculation(const AutomationZoneAirCirculationModel &model, const QString &zoneId);

    // Whether another key of the indicator still waits or runs, so its fields must stay.
    bool _isPartBusy(IndicatorPart part, const QString &zoneId, AutomationZoneIndicatorType type) const;
    // The reply of `part`, keeping the shown fields of the indicator's other busy parts (and
    // its own when a newer edit of it waits).
    AutomationZoneIndicatorModel _mergeReply(const AutomationZoneIndicatorModel &reply, IndicatorPart part,
                                            const QString &zoneId, bool newerWaiting) const;
    // The shown indicator with only `part`'s fields put back from `confirmed`.
    AutomationZoneIndicatorModel _rollBack(const AutomationZoneIndicatorModel &confirmed, IndicatorPart part,
                                          const QString &zoneId, bool newerWaiting) const;

    AutomationZonesRepository _zonesRepository() const;
    void _startTimer(Timers &timers, const QString &key, std::chrono::milliseconds delay, std::function<void()> action);
    static void _stopTimer(Timers &timers, const QString &key);
    static void _insertKey(QProperty<QSet<QString>> &set, const QString &key);
    static void _removeKey(QProperty<QSet<QString>> &set, const QString &key);

    RetryOptions _retryOptions;
    InnerGrowingAreaPageController *_innerController = nullptr;
    InnerPageController *_innerPageController = nullptr;

    std::map<QString, AutomationZoneIndicatorModel> _persistedIndicators;
    std::map<QString, AutomationZoneAirCirculationModel> _persistedAirCirculations;
    // One lane per target, rate and air-circulation key. Closing lets them go: what waits is
    // sent then, and each lane lives on until its last reply.
    SaveLanes _saveLanes;
    Timers _rateSavedResetTimers;
    int _loadRequestCounter = 0;

    QPropertyNotifier _growingAreaWorker;
    QPropertyNotifier _tabWorker;
};
