#pragma once

#include "common/converters/date_time.h"
#include "common/models/sensor_model.h"
#include "common/models/growing_area_model.h"
#include "common/models/section_model.h"
#include "common/models/sensors.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// What the chart of one indicator reads of the inner page, the main menu and the monitoring
// table, installed by the composition root. An absent hook reads as "nothing there".
struct SpecificMarkChartHooks {
    // --- the inner page ---
    std::function<std::optional<GrowingAreaModel>()> currentGrowingArea;
    std::function<std::optional<SectionModel>()> selectedSection;
    // The inner page's chart sensors (every indicator).
    std::function<QList<Sensors>()> chartSensors;
    // The source tag the last chart opener set ("inner_sensor_page" or "warmhouse_page").
    std::function<QString()> navigationChartTag;
    std::function<bool()> isChartOverlayVisible;
    // Removes the wide chart overlay, which deletes the chart's controller.
    std::function<void()> removeChartOverlay;

    // --- sensor settings of the section ---
    // Starts loading the section's sensors of `indicator`; completes when they are there.
    std::function<QCoro::Task<>(QString indicator)> loadSectionSensors;
    std::function<QList<BackendSensor>()> sectionSensors;
    std::function<bool()> isSectionSensorsLoading;
    std::function<QString()> sectionSensorsTitleWithUnit;
    std::function<QString()> growingAreaName;
    // The inner page's detach (guarded, with its overlays); true when the sensor is gone.
    std::function<QCoro::Task<bool>(QString sensorId)> detachSectionSensor;
    std::function<void()> openSupport;

    // --- the main menu ---
    // The selected role may manage sensors (owner or admin). False when unknown.
    std::function<bool()> canManageSensors;

    // --- the monitoring table ---
    std::function<bool()> isMonitoringTableRegistered;
    std::function<void(const QString &parameterKey, const QDate &day)> clearFocusedChartCell;
    // The table's dialog for a value entered by hand; resolves true when it was saved.
    // Without it the manual-value button stays hidden.
    std::function<QCoro::Task<bool>(QString parameterKey, DateTime day)> openManualValueDialog;

    static SpecificMarkChartHooks &installed();
};
