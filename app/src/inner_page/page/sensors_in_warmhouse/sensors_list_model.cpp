#include "inner_page/page/sensors_in_warmhouse/sensors_list_model.h"

void SensorsListModel::replace(const QList<Sensors> &sensors)
{
    list = sensors;
    revision = revision.value() + 1;
}

bool SensorsListModel::removeBySensorId(const QString &sensorId)
{
    QList<Sensors> sensors = list.value();
    const qsizetype removed = sensors.removeIf([&](const Sensors &sensor) { return sensor.sensorId == sensorId; });
    if (removed == 0)
        return false;
    list = sensors;
    revision = revision.value() + 1;
    return true;
}
