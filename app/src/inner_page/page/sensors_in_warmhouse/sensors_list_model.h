#pragma once

#include "common/models/sensors.h"

#include <QList>
#include <QMetaType>
#include <QProperty>

#include <memory>

// The sensors of one indicator as the sensors page shows them. The page hands this very
// object to the settings page, so a change made while either is open shows on both.
class SensorsListModel {
public:
    QProperty<QList<Sensors>> list;
    // Moves on with every replacement, equal lists included; views that must redraw on each
    // one read it with the list.
    QProperty<quint64> revision{0};

    // Replaces the list and tells the views even when the new list equals the old one.
    void replace(const QList<Sensors> &sensors);
    // Drops the sensor whose backend id is given; false when none has it.
    bool removeBySensorId(const QString &sensorId);
};

using SharedSensorsList = std::shared_ptr<SensorsListModel>;
Q_DECLARE_METATYPE(SharedSensorsList)
