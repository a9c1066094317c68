#pragma once

#include "common/models/measurement_model.h"
#include "common/models/ordered_map.h"
#include "common/models/sensor_model.h"
#include "common/models/sensors.h"
#include "common/widgets/text/text_editing_controller.h"
#include "inner_page/page/warmhouse/application/inner_page_repositories.h"
#include "inner_page/page/warmhouse/application/last_measurement_rules.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QProperty>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class InnerGrowingAreaPageController;

// What the indicators tab shows of the selected section: which indicators in what order
// (the marks) and which weather indicators, the latest values, the sensors of one indicator,
// and the manual entry of a value. Part of the page controller; the latest-value and
// section-sensor requests carry counters of their own, and only the newest reply applies.
class InnerPageIndicators {
public:
    InnerPageIndicators(InnerGrowingAreaPageController &page, InnerPageRepositories repositories);

    // --- latest values of the selected section ---
    QProperty<QHash<QString, MeasurementLastItem>> lastMeasurementByIndicator;
    QProperty<QHash<QString, MeasurementLastItem>> seededLastMeasurementByIndicator;
    QProperty<OrderedMap<QList<MeasurementLastItem>>> lastMeasurementsByIndicator;
    QProperty<QHash<QString, QList<BackendSensor>>> sectionSensorsByIndicator;
    // The legacy sensor list: always empty in this system.
    QProperty<QList<Sensors>> sensors;

    // --- the sensors of the current indicator (the "indicator_sensors" sub-page's) ---
    QProperty<QString> currentIndicator;
    QProperty<QList<BackendSensor>> sectionSensors;
    QProperty<bool> isSectionSensorsLoading{false};
    QProperty<bool> isDetachingSectionSensor{false};

    // --- marks and weather indicators ---
    QProperty<QStringList> allMarks;
    QProperty<QStringList> disabledMarks;
    QProperty<QStringList> visibleMarks;
    QProperty<QStringList> meteoIndicators;

    // --- manual value input ---
    QProperty<bool> isManualInputDialogOpen{false};
    QProperty<bool> isManualValueSending{false};
    TextEditingController manualInputController;

    // --- latest values ---
    QCoro::Task<> fetchLastMeasurementsForSelectedSectionIfNeeded();
    bool shouldAccumulateLastMeasurement(const MeasurementLastItem &item) const;
    void seedLastMeasurementFromSectionSensors(const QList<BackendSensor> &sensors, const QString &indicator);
    void clearSeededLastMeasurement(const QString &indicator);
    std::optional<MeasurementLastItem> getEffectiveLastMeasurementByIndicator(const QString &indicator) const;
    QList<BackendSensor> getSectionSensorsForIndicator(const QString &indicator) const;
    std::optional<LastMeasurementRules::MatrixCounts> matrixCounts(const QString &indicator) const;
    QCoro::Task<> updateIndicatorsLastValues();

    // --- sensors of an indicator ---
    QCoro::Task<> fetchSectionSensorsForCurrentIndicator();
    // The selected section's sensors of an indicator; empty without a section or on failure.
    QCoro::Task<QList<BackendSensor>> retrieveSectionSensors(QString indicator);
    QCoro::Task<bool> detachSectionSensor(QString sensorId);
    QString sectionSensorsIndicatorTitle() const;
    QString sectionSensorsIndicatorTitleWithUnit() const;
    // The legacy sensor API, answered by constants (its list is always empty).
    QList<Sensors> getListOfSensorsByDisplayName(const QString &) const { return {}; }
    double getAverageSensorValue(const QString &) const { return 0; }
    bool areAllSensorsWithMarkOffline(const QString &) const { return true; }
    // Whether the sensor's device sends nothing: true without a backend id, else unless the
    // legacy list holds the sensor with a value and without an error.
    bool isAllSensorInDeviceOffline(const Sensors &sensor) const;

    // --- marks and weather ---
    QCoro::Task<> loadMarksSettings(QString growingAreaId);
    QCoro::Task<> updateMarksOrder(QString growingAreaId, QStringList marks);
    void updateDisabledMarks(const QStringList &marks);
    QCoro::Task<> fetchMeteoIndicators();
    void setEnabledMeteoIndicators(const QStringList &codes) { meteoIndicators = codes; }
    // Registered codes by stored position (missing: default), else by default; no duplicates.
    static QStringList sortMarks(const QStringList &registered, const QList<QVariantMap> &stored);

    // --- manual value ---
    QCoro::Task<> userSensorDataInput(QString indicator);
    QCoro::Task<> postManualSensorState(QString indicator);
    void upsertLastMeasurement(const MeasurementLastItem &item);
    // The typed text as a number: trimmed, "," as ".", C locale, finite only.
    static std::optional<double> parseManualValue(const QString &text);

private:
    void _clearLastMeasurements();

    InnerGrowingAreaPageController &_page;
    InnerPageRepositories _repositories;
    quint64 _lastMeasurementsRequestCounter = 0;
    quint64 _sectionSensorsRequestCounter = 0;
};
