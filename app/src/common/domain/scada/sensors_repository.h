/*
 * Declares the sensor calls as coroutines that give either records or a SensorBackendFailure,
 * built on a provider held by value. The list calls go through one static parser.
 */
#pragma once

#include "common/data/result.h"
#include "common/domain/scada/sensor_backend_failure.h"
#include "common/domain/scada/sensors_provider.h"
#include "common/models/sensor_model.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// Sensors as results; never throws.
class SensorsRepository {
public:
    explicit SensorsRepository(SensorsProvider provider);

    template<typename T>
    using Outcome = QCoro::Task<Result<T, SensorBackendFailure>>;

    Outcome<QList<BackendSensor>> retrieveSensorsSection(QString indicator, QString sectionId) const;
    // The id comes first here, whereas retrieveSensorsSection takes the indicator first. Both are
    // QString, so the compiler won't notice swapped arguments.
    Outcome<QList<BackendSensorSummary>> retrieveSensorsGrowingArea(QString growingAreaId, QString indicator) const;
    // The created sensors; only 201 is a success.
    Outcome<QList<BackendSensor>> createSensorsBatch(QList<CreateSensorBatchItem> items, QString sectionId) const;
    // Succeeds on 200 and 204 alike and carries no value.
    Outcome<void> deleteSensor(QString sensorId) const;

    // Static and independent of the provider: it needs only a body, a status and a reader.
    template<typename Reader>
    static auto _parseListResponse(const std::optional<QJsonValue> &body, Reader reader, int status,
                                   int expectedStatusCode = 200)
        -> Result<QList<decltype(reader(QJsonObject()))>, SensorBackendFailure>;
    static QJsonObject _asMap(const QJsonValue &value);

private:
    SensorsProvider _provider;
};
