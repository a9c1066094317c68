#pragma once

#include "common/models/growing_area_model.h"
#include "common/models/measurement_model.h"
#include "common/models/section_model.h"
#include "common/models/sensors.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// The chart of one indicator: the arguments of "/groupSensorChartPage" on narrow windows,
// and what the wide chart overlay's controller is initialised with. The map holds the
// application's own objects (it never leaves memory); only the source types and the focus
// date become texts.
struct SpecificChartNavigationArgs {
    GrowingAreaModel growingArea = {};
    std::optional<SectionModel> section = {};
    QString mark = {};
    std::optional<Sensors> sensor = {};
    std::optional<QList<Sensors>> sensors = {};
    std::optional<QList<SourceType>> sourceTypes = {};
    std::optional<QList<QString>> sensorIds = {};
    bool hasSectionSensors = false;
    std::optional<QDateTime> focusDate = {};
    std::optional<QString> monitoringParameterKey = {};
    bool allowMonitoringManualEdit = false;

    // Always the eleven keys; an absent value is a null QVariant.
    QVariantMap toMap() const;
    // A GrowingAreaModel under "growingArea" and a non-empty mark.
    static bool canParse(const QVariantMap &map);
    // Call canParse first; throws std::invalid_argument without a growing area.
    static SpecificChartNavigationArgs fromMap(const QVariantMap &map);
    // A list of SourceType values or of their names (trimmed); unknown ones are dropped, an
    // empty result or a value that is no list is absent.
    static std::optional<QList<SourceType>> parseSourceTypes(const QVariant &value);

    static inline const QStringList keys{
        QStringLiteral("growingArea"), QStringLiteral("section"),    QStringLiteral("mark"),
        QStringLiteral("sensor"),      QStringLiteral("sensors"),    QStringLiteral("sourceTypes"),
        QStringLiteral("sensorIds"),   QStringLiteral("hasSectionSensors"), QStringLiteral("focusDate"),
        QStringLiteral("monitoringParameterKey"), QStringLiteral("allowMonitoringManualEdit")};
};
