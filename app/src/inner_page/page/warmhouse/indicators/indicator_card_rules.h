#pragma once

#include "common/converters/date_time.h"
#include "common/models/measurement_model.h"
#include "common/models/sensor_model.h"
#include "common/models/sensors.h"

#include <QList>
#include <QString>

#include <optional>

// What the indicators tab shows for one indicator: the value block of a desktop card, the
// kind of a mobile row, the "updated" label, the sensor matrix and the entries of the
// section-sensor list. Pure functions of the controller's values, so the views only draw.
class IndicatorCardRules {
public:
    IndicatorCardRules() = delete;

    static constexpr int matrixCells = 24;

    enum class Tone { black, red, orange, grey };
    enum class SecondLine { none, issue, updated, noData };

    struct ValueBlockInput {
        QString code;
        bool hasValue = false;
        std::optional<double> value;
        QString unitSymbol; // trimmed
        std::optional<MeasurementLastItem> lastMeasurement;
        bool isControlUnitOffline = false;
        int sensorCount = 0;
    };

    // The sensor matrix's three inputs; the rest of its cells are normal.
    struct MatrixInput {
        int warnings = 0;
        int errors = 0;
        int crosses = 0;
        friend bool operator==(const MatrixInput &, const MatrixInput &) = default;
    };

    struct ValueBlock {
        QString mainText;
        Tone tone = Tone::grey;
        int fontSize = 20;
        std::optional<MatrixInput> matrix; // absent: no matrix
        SecondLine secondLine = SecondLine::none;
        // The sensor status whose issue the card names ("error", "invalid_value", "warning").
        std::optional<QString> issueStatus;
        friend bool operator==(const ValueBlock &, const ValueBlock &) = default;
    };

    // The cells of the 24-cell matrix, in the order they are laid out.
    struct MatrixFill {
        int crosses = 0;
        int warnings = 0;
        int errors = 0;
        int normals = 0;
        friend bool operator==(const MatrixFill &, const MatrixFill &) = default;
    };

    enum class RowKind { formula, automatic, manual };

    struct RowInput {
        QString code;
        bool isFormulaBased = false;
        std::optional<MeasurementLastItem> lastMeasurement;
        QList<Sensors> sensorsByDisplayName;
        QList<BackendSensor> sectionSensors;
        double averageValue = 0;
        bool allSensorsOffline = true;
        bool isControlUnitOffline = false;
    };

    struct Row {
        RowKind kind = RowKind::manual;
        bool hasValue = false;         // formula rows
        double value = 0;              // the shown value
        std::optional<QString> overrideText;
        bool isError = false;          // the value in red
        bool showMatrix = false;       // automatic rows: the matrix left of the value
        bool operator==(const Row &) const = default;
    };

    struct SensorEntry {
        QString valueText;
        bool isRed = false;
        std::optional<QString> issueStatus;
    };

    // "—" alone, or "— " and the unit symbol.
    static QString dashText(const QString &unitSymbol);
    static ValueBlock valueBlock(const ValueBlockInput &input);
    // The translated age of the measurement: just now, minutes, hours, yesterday, the date.
    static QString updatedLabel(const std::optional<MeasurementLastItem> &lastMeasurement, const DateTime &now);
    // The width of the control-unit block and the charts button.
    static int blockWidth(bool controlUnitShown, int windowWidth, int available);
    // Whether the desktop block shows its control-unit part.
    static bool showsControlUnitPart(bool online, bool hasUnit, bool isEmployee);
    static MatrixFill matrixFill(const MatrixInput &input);
    // The sensors a card marks when the unit is offline.
    static int sensorCount(const std::optional<MeasurementLastItem> &lastMeasurement,
                           const QList<BackendSensor> &sectionSensors, const QList<Sensors> &sensorsByDisplayName);
    static bool hasSensors(const std::optional<MeasurementLastItem> &lastMeasurement,
                           const QList<BackendSensor> &sectionSensors, const QList<Sensors> &sensorsByDisplayName);
    static bool allSensorsHaveErrorStatus(const std::optional<MeasurementLastItem> &lastMeasurement);
    // "common" (false) for absent, empty, "normal" or "ok"; anything else is an error.
    static bool isErrorStatus(const std::optional<QString> &status);
    static Row row(const RowInput &input);
    static SensorEntry sectionSensorEntry(const BackendSensor &sensor, const QString &listCode);
    // The sensor's own measurement status says something is wrong.
    static bool isMeasurementError(const BackendSensor &sensor);
};
