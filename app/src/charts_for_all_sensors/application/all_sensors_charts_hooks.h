#pragma once

#include "common/models/measurement_model.h"
#include "common/models/section_model.h"
#include "common/models/sensors.h"

#include <QHash>
#include <QList>

#include <functional>
#include <optional>

class QWidget;

// What the charts of all indicators read of the inner page, and the pieces of its header
// they show. The composition root installs them; a hook that is not installed reads as no
// section, no latest values, no sensors and no header piece.
struct AllSensorsChartsHooks {
    std::function<std::optional<SectionModel>()> selectedSection;
    // The latest measurement of each indicator of the selected section.
    std::function<QHash<QString, MeasurementLastItem>()> latestMeasurements;
    // The chart sensors of the growing area.
    std::function<QList<Sensors>()> sensors;
    // The inner page's growing-area picker (of the given width) and section selector.
    std::function<QWidget *(int width, QWidget *parent)> buildGrowingAreaPicker;
    std::function<QWidget *(QWidget *parent)> buildSectionSelector;

    static AllSensorsChartsHooks &installed();
};
