#pragma once

#include "charts_for_all_sensors/application/all_sensors_chart_values.h"
#include "common/domain/scada/measurements_repository.h"
#include "common/models/sensors.h"
#include "platform/async/retry.h"
#include "platform/http/cancel_token.h"
#include "platform/controllers/controller.h"

#include <QCoroTask>
#include <QHash>
#include <QMap>
#include <QProperty>
#include <QStringList>
#include <QVariantMap>

#include <map>
#include <memory>
#include <optional>

class ControllerRegistry;

// Everything one indicator's small chart shows, replaced whole when a reply is applied.
struct MarkSeries {
    QList<ChartValue> values;          // in time order
    SeriesGroups groups;               // the same values by series
    QMap<int, int> transitionSeries;   // slot → series that carries a stage transition there
    QMap<int, QString> transitionNames; // slot → stage name
    QList<GreenZonePointValue> greenZones;

    friend bool operator==(const MarkSeries &, const MarkSeries &) = default;
};

// The observables of one indicator. Made by initMark and never removed, so a view bound to
// them stays valid for the controller's life.
struct MarkState {
    QProperty<QString> rangeKey;
    QProperty<bool> isLoading{false};
    QProperty<bool> isValueSelected{false};
    QProperty<QString> selectedStageLabel;
    QProperty<bool> isSelectedAtTransition{false};
    QProperty<DateTime> selectedTime;
    QProperty<MarkSeries> series;
    QProperty<QList<SensorChart>> hoveredSensorValues;
    QProperty<QMap<int, QString>> seriesTitles;
    // The latest request that covered the indicator failed: its chart says so instead of
    // saying that the period has no data.
    QProperty<bool> hasFailed{false};
};

// The list of small charts of the selected section: one all-indicators request over 12
// hours, and a request of one indicator when its range changes. A reply is applied only
// while its request is the latest of its indicator (the all-indicators request counts as
// the latest of all 40).
class ChartForAllSensorsPageController : public Controller {
    Q_OBJECT

public:
    explicit ChartForAllSensorsPageController(std::optional<RetryOptions> retryOptions = std::nullopt);
    ~ChartForAllSensorsPageController() override;

    static const QStringList &rangeKeys();
    // The one registered, or a new one registered now.
    static ChartForAllSensorsPageController *findOrRegister(ControllerRegistry &registry);
    // The one registered, initialised again with `arguments`; or a new one that starts with
    // them, so that its start sends the only all-indicators request of the opening.
    static ChartForAllSensorsPageController *initialiseIn(ControllerRegistry &registry, const QVariantMap &arguments);

    QProperty<QList<Sensors>> sensors;
    QProperty<bool> isLoading{false};
    QProperty<bool> isGrowingAreaReloading{false};
    // The latest all-indicators request failed.
    QProperty<bool> isAllRequestFailed{false};
    bool isInitialized() const { return _initialized; }

    void initialization(const QVariantMap &arguments);
    void initMark(const QString &mark);
    // The indicator's observables; made on first use.
    MarkState &mark(const QString &mark);
    const MarkState *findMark(const QString &mark) const;

    QCoro::Task<> fetchPlotForAllIndicators();
    QCoro::Task<> updateChartsFromHousekindSelector();
    void updateSensors();
    void startGrowingAreaReload();
    QCoro::Task<> selectRangeForMark(QString mark, QString rangeKey);

    QStringList getVisibleMarks() const;
    QStringList getPreloadedVisibleMarks() const;
    bool hasPreloadedVisibleMarks() const { return !getPreloadedVisibleMarks().isEmpty(); }
    bool isManualChart(const QString &mark) const;
    QString rangeKeyOf(const QString &mark) const;
    std::optional<MinMaxRange> axisBounds(const QString &mark) const;

    // --- selection, as the pointer moves over a chart ---
    void setValueSelectedForMark(const QString &mark, int slotIndex, const ChartValue &value);
    void updateHoveredSensorValues(const QString &mark, int slotIndex);
    QList<SensorChart> calculateSensorValuesForMark(const QString &mark, int slotIndex) const;
    int findNearestManualIndex(int slotIndex, const QString &mark) const;
    void resetSensorValues(const QString &mark);
    void clearValueSelection(const QString &mark);
    std::optional<int> activeSeriesId(const QString &mark) const;
    void setActiveSeriesId(const QString &mark, int seriesId) { _activeSeriesId[mark] = seriesId; }
    void setActiveSlotIndex(const QString &mark, std::optional<int> slot);

    // --- values and series (exposed for tests) ---
    QList<ChartValue> mapPlotItemToChartValues(const QString &mark, const QList<MeasurementPlotPoint> &points,
                                               const QList<MeasurementIndicatorLimit> &limits);
    int resolveSensorIdForMark(const QString &mark, const std::optional<QString> &sensorId,
                               const std::optional<QString> &sensorName);
    QString titleForSeries(const QString &mark, int seriesId, std::optional<SourceType> sourceType) const;

protected:
    void onInit() override;
    void onClose() override;

private:
    void setListForMark(const QString &mark, const QList<ChartValue> &values);
    void applyPlotItem(const QString &mark, const MeasurementPlotItem *item);
    void clearMark(const QString &mark);
    void finishAllRequest();
    int resolveSeriesIdForPoint(const QString &mark, const MeasurementPlotPoint &point);
    void registerSeriesTitle(const QString &mark, int seriesId, const std::optional<QString> &title);
    QList<int> resolveSeriesIds(const QString &mark) const;
    const Sensors *chartSensor(const QString &mark, int id) const;
    SensorChart defaultCard(const QString &mark, int seriesId) const;
    std::optional<ChartValue> latestValueOfSeries(const QString &mark, int seriesId) const;
    const QList<ChartValue> *seriesValues(const QString &mark, int seriesId) const;

    MeasurementsRepository _repository;
    CancelToken replaceAllRequestToken();

    // Closing ends the running requests; a newer all-indicators request ends the older one.
    CancelToken _closing;
    CancelToken _allRequestToken;
    std::optional<QVariantMap> _startArguments;
    bool _initialized = false;
    std::map<QString, std::unique_ptr<MarkState>> _marks;
    QHash<QString, MinMaxRange> _axisBounds;
    QHash<QString, QHash<QString, int>> _syntheticIds;
    int _nextSyntheticId = ChartSeriesId::firstSynthetic;
    QHash<QString, int> _activeSeriesId;
    QHash<QString, std::optional<int>> _activeSlotIndex;
    // One counter for every request; each indicator keeps the number of the request that
    // owns it, the all-indicators request its own.
    quint64 _requestCounter = 0;
    quint64 _allRequest = 0;
    bool _allRequestRunning = false;
    QHash<QString, quint64> _markRequest;
};
