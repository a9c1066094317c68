#pragma once

#include "common/models/measurement_model.h"
#include "common/models/ordered_map.h"
#include "common/models/sensor_model.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The rules by which the indicators tab turns the backend's latest values into one value
// per indicator, and the status counts of its sensor matrix. Pure functions, so the
// controller's loads and the manual value input share them and tests can take them alone.
class LastMeasurementRules {
public:
    LastMeasurementRules() = delete;

    // Per-sensor status counts of one indicator's value.
    struct MatrixCounts {
        int errorCrosses = 0;
        int errorDots = 0;
        int warningDots = 0;
        int normalDots = 0;

        friend bool operator==(const MatrixCounts &, const MatrixCounts &) = default;
    };

    // The values of one reply grouped by indicator (groups in order of first appearance)
    // and the one value chosen per indicator.
    struct Grouped {
        OrderedMap<QList<MeasurementLastItem>> all;
        QHash<QString, MeasurementLastItem> latest;
    };

    // Whether an item enters the maps: every item on a wide window; on a narrow one sensor
    // and calculated values, and others only with per-sensor values.
    static bool shouldAccumulate(const MeasurementLastItem &item, bool wide);
    // The first item, replaced by a later one when the current has no time or the later is
    // strictly later; an empty item for an empty list.
    static MeasurementLastItem pickLatest(const QList<MeasurementLastItem> &items);
    // Groups a reply: items without a code or refused by shouldAccumulate are skipped.
    static Grouped group(const QList<MeasurementLastItem> &items, bool wide);
    // A value derived from the sensors of one indicator that have a value: their mean, "error"
    // when any measurement status is other than empty/"normal"/"ok"; absent when none has one.
    static std::optional<MeasurementLastItem> seedFromSectionSensors(const QList<BackendSensor> &sensors,
                                                                     const QString &indicator);
    // Absent without a value or without per-sensor values.
    static std::optional<MatrixCounts> matrixCounts(const std::optional<MeasurementLastItem> &effective);
};
