/*
 * Canned data for sensor tests: request paths, JSON payloads as the backend sends them, and
 * ready-made model objects. The paths, the area and the section share the ids "ga1" and "s1", so
 * changing an id in one place breaks the match with the others. The functions keep no state, so
 * each call builds a fresh value that a test may alter freely.
 */
#pragma once

#include "backend_fixture.h"

#include "common/models/growing_area_model.h"
#include "common/models/section_model.h"
#include "common/models/sensors.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// Growing area "ga1" with section "s1" and its sensors on the wire.
namespace sensors_fixture {

inline const QString availablePath = QStringLiteral("/scada/api/v1/growing-areas/ga1/available-sensors");
inline const QString areaSensorsPath = QStringLiteral("/scada/api/v1/growing-areas/ga1/sensors");
inline const QString batchPath = QStringLiteral("/scada/api/v1/sections/s1/sensors/batch");
inline const QString sectionSensorsPath = QStringLiteral("/scada/api/v1/sections/s1/sensors");

inline QJsonObject available(const QString &device, const QString &element)
{
    return {{"device_id", device},
            {"device_name", QStringLiteral("Device ") + device},
            {"device_element_id", element},
            {"device_element_name", QStringLiteral("Element ") + element}};
}

// Ids count from zero in list order: the names {"A", "B"} give "old0" and "old1". Each entry gets
// the same indicator, and an empty list gives an empty array.
inline QJsonArray summaries(const QStringList &names)
{
    QJsonArray list;
    for (int i = 0; i < names.size(); ++i)
        list.append(QJsonObject{{"id", QStringLiteral("old") + QString::number(i)},
                                {"name", names[i]},
                                {"indicator", "air_temperature"}});
    return list;
}

// The batch reply: the sensors it was sent, with ids.
inline FakeReply echoBatch(const RecordedRequest &request)
{
    QJsonArray created;
    int id = 0;
    // The count restarts with each request and is raised before use, so the first sensor of any
    // batch gets "new1". The "new" prefix keeps these ids apart from the "old" ones in summaries.
    for (const QJsonValue &item : request.json().toArray()) {
        QJsonObject sensor = item.toObject();
        sensor.insert("id", QStringLiteral("new") + QString::number(++id));
        sensor.insert("status", "ok");
        created.append(sensor);
    }
    return FakeReply::json(201, created);
}

inline GrowingAreaModel area()
{
    GrowingAreaModel model;
    model.id = QStringLiteral("ga1");
    model.name = QStringLiteral("North Greenhouse");
    return model;
}

inline SectionModel section()
{
    SectionModel model;
    model.id = QStringLiteral("s1");
    model.growingAreaId = QStringLiteral("ga1");
    model.name = QStringLiteral("Tomatoes");
    return model;
}

inline Sensors sensor(const QString &sensorId, const QString &name, std::optional<double> value,
                      std::optional<QString> status = std::nullopt, const QString &indicator = QStringLiteral("air_temperature"))
{
    Sensors sensor;
    // The model carries both the string id and the id derived from it, so both must come from the
    // same argument.
    sensor.id = Sensors::idOf(sensorId);
    sensor.sensorId = sensorId;
    sensor.title = name;
    sensor.value = value;
    sensor.indicatorCode = indicator;
    sensor.status = status;
    // The null check comes first, so a sensor without a status is never dereferenced and counts as
    // no error.
    sensor.isError = status && Sensors::isErrorStatus(*status);
    return sensor;
}

} // namespace sensors_fixture
