/*
 * Turns a backend sensor into the flat record the charts use, deriving a numeric id and an error
 * flag on the way.
 */
#include "common/models/sensors.h"

#include "common/models/sensor_model.h"

#include <QHash>

Sensors Sensors::fromBackendSensor(const BackendSensor &sensor)
{
    Sensors chartSensor;
    chartSensor.id = idOf(sensor.id);
    // A sensor without a measurement and one whose measurement has no value both end up without a
    // value here.
    chartSensor.value = sensor.measurement ? sensor.measurement->value : std::nullopt;
    chartSensor.title = sensor.name;
    chartSensor.indicatorCode = sensor.indicator;
    chartSensor.sensorId = sensor.id;
    chartSensor.status = sensor.status;
    if (sensor.measurement)
        chartSensor.measurementStatus = sensor.measurement->status;
    // Judged by the sensor's own status; the measurement's status is only carried along.
    chartSensor.isError = isErrorStatus(sensor.status);
    return chartSensor;
}

bool Sensors::isErrorStatus(const QString &status)
{
    const QString normalised = status.trimmed().toLower();
    return !(normalised.isEmpty() || normalised == u"ok" || normalised == u"normal");
}

// The mask clears the sign bit, so the id is never negative.
int Sensors::idOf(const QString &sensorId)
{
    // qHash with a fixed seed: equal texts give equal numbers, in this run and the next.
    return int(qHash(sensorId, 0) & 0x7fffffff);
}
