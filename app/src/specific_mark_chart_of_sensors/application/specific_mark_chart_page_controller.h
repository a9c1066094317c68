#pragma once

#include "common/converters/date_time.h"
#include "common/domain/scada/measurements_repository.h"
#include "common/models/measurement_model.h"
#include "common/models/section_model.h"
#include "common/models/sensors.h"
#include "platform/async/retry.h"
#include "platform/controllers/controller.h"
#include "platform/http/cancel_token.h"

#include <QCoroTask>
#include <QHash>
#include <QMap>
#include <QProperty>
#include <QStringList>
#include <QVariantMap>

#include <optional>
#include <utility>

class ControllerRegistry;

// Points by series id, series in the order of their first point.
using PointSeries = QList<std::pair<int, QList<MeasurementPlotPoint>>>;

// Where one range key puts the chart: the requested window and the step (minutes).
struct IndicatorChartRange {
    DateTime start;
    DateTime end;
    int stepMinutes = 1;
};

// The chart of one indicator of one section: its request per range, the series by source,
// the slot grid the painters and the pointer share, the value-axis bounds and the
// selection. One instance at a time: the narrow route's or the wide overlay's.
class SpecificMarkChartPageController : public Controller {
    Q_OBJECT

public:
    explicit SpecificMarkChartPageController(std::optional<RetryOptions> retryOptions = std::nullopt);
    ~SpecificMarkChartPageController() override;

    static SpecificMarkChartPageController *findOrRegister(ControllerRegistry &registry);
    static const QStringList &rangeKeys();
    static constexpr int firstSyntheticSeriesId = 1000000;

    // --- arguments ---
    QString mark;
    std::optional<SectionModel> section;
    std::optional<Sensors> selectedSensor;
    QProperty<QList<Sensors>> sensors;
    std::optional<QList<SourceType>> sourceTypes;
    std::optional<QList<QString>> sensorIds;
    bool hasSectionSensors = false;
    std::optional<DateTime> focusDate;
    std::optional<QString> monitoringParameterKey;
    bool allowMonitoringManualEdit = false;
    std::optional<QString> chartKind;
    bool isManual = false;
    bool isInitialized = false;

    // --- chart state ---
    QProperty<QString> title;
    QProperty<QString> selectedRange;
    QProperty<bool> isChartLoading{false};
    QProperty<bool> hasLoadError{false};
    QProperty<bool> isChartEmpty{false};
    QProperty<std::optional<MeasurementPlotItem>> plotItem;
    QProperty<QList<MeasurementPlotPoint>> chartValueList;
    QProperty<PointSeries> groupedData;
    QProperty<QMap<int, QString>> seriesTitles;
    QProperty<QMap<int, QString>> stageTransitionNames;
    std::optional<DateTime> rangeStart;
    std::optional<DateTime> rangeEnd;
    std::optional<DateTime> displayStart;
    std::optional<DateTime> displayEnd;
    int stepMinutes = 1;
    double maxValueVertical = 0;
    double minValueVertical = 0;
    double maxValueHorizontal = 0;
    double minValueHorizontal = 0;
    std::optional<QList<int>> validIndexes;

    // --- selection ---
    std::optional<int> activeIndex;
    std::optional<int> activeSensorId;
    QProperty<bool> isValueSelected{false};
    QProperty<int> revision{0};
    QProperty<QMap<int, MeasurementPlotPoint>> selectedPoints;
    QProperty<DateTime> selectedTime;
    QProperty<QString> selectedStageLabel;
    QProperty<bool> isStageTransitionSelected{false};

    // --- operations ---
    void initialization(const QVariantMap &arguments);
    QCoro::Task<> fetchPlotForCurrentIndicator();
    // Ignored while a request runs.
    void selectRange(const QString &key);
    void setList(const QList<MeasurementPlotPoint> &points);
    int getPointSensorId(const std::optional<MeasurementPlotPoint> &point);
    QString seriesTitleForId(int seriesId, std::optional<SourceType> sourceType = std::nullopt) const;
    void updateSensorsWithManualData(const QList<MeasurementPlotPoint> &points);
    int getHorizontalSlotCount() const;
    int buildIndexForTime(const DateTime &time) const;
    int getPointIndex(const MeasurementPlotPoint &point) const { return buildIndexForTime(point.measuredAt); }
    const PointSeries &visibleGroupedData() const { return _groupedCache; }
    const QList<MeasurementPlotPoint> &visibleChartValueList() const { return _valuesCache; }
    const QList<MeasurementPlotPoint> *seriesPoints(int seriesId) const;
    void setSensorValue(std::optional<int> seriesId, std::optional<int> slot);
    void closeSelectedValue();
    int findNearestManualIndex(int slot);
    bool canEditMonitoringValue() const;
    // A one-sensor chart: the bubble, no card column.
    bool isOneSensorChart() const { return selectedSensor.has_value(); }

    static bool isErrorStatus(const std::optional<QString> &status);
    // The window, step and axis end of a range key; "now" is the area's wall clock.
    static IndicatorChartRange plotRange(const QString &key, const std::optional<DateTime> &focusDate,
                                         const DateTime &now);
    static DateTime displayEndFor(const DateTime &time, const QString &key);
    // Upper and lower value bound of the axis over the values and the limits.
    static std::pair<double, double> resolveVerticalBounds(const QList<MeasurementPlotPoint> &points,
                                                           const QList<MeasurementIndicatorLimit> &limits);

protected:
    void onInit() override;
    void onClose() override;

private:
    void clearChartState();
    int resolveSensorIdText(const std::optional<QString> &text, const std::optional<QString> &sensorName,
                            bool registerTitle);
    void registerTitle(int seriesId, const QString &title);
    QList<QString> requestSensorIds() const;
    void updateSensorValuesAtIndex(int slot);
    QString buildTitle() const;

    MeasurementsRepository _repository;
    QHash<QString, int> _syntheticSeriesIds;
    int _nextSyntheticSeriesId = firstSyntheticSeriesId;
    // Only the latest request's reply is applied; a new request or closing cancels the one
    // before it.
    quint64 _generation = 0;
    std::optional<CancelToken> _requestToken;
    // Plain copies of groupedData / chartValueList, read on every pointer move without
    // binding the reader to the properties.
    PointSeries _groupedCache;
    QList<MeasurementPlotPoint> _valuesCache;
};
