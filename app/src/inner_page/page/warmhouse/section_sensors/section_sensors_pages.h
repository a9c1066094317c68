#pragma once

#include "common/models/sensor_model.h"
#include "common/widgets/deferred_rebuild.h"
#include "common/widgets/keyed_rows.h"
#include "platform/state/effect.h"

#include <QWidget>

#include <memory>

class InnerGrowingAreaPageController;
class PlaceholderBars;
class StyledLabel;

// The sensors of the selected section that measure one indicator: the narrow sub-page
// "indicator_sensors" with their values and faults, and "/sectionSensorsSettingsPage", where
// a sensor is detached.

// One sensor with its value (or a dash when it is faulty) and a tap to its chart.
class SectionSensorEntry : public QWidget {
    Q_OBJECT
public:
    SectionSensorEntry(InnerGrowingAreaPageController &controller, const BackendSensor &sensor, const QString &listCode,
                       QWidget *parent = nullptr);

    QString valueText() const { return _valueText; }

private:
    QString _valueText;
};

// What a row of the sensors page shows: the sensor, read against the indicator of the list.
struct SectionSensorItem {
    BackendSensor sensor;
    QString listCode;
    bool operator==(const SectionSensorItem &) const = default;
};

// The rows follow each new list in place, by the sensor's id.
class SectionSensorsPage : public QWidget {
    Q_OBJECT
public:
    explicit SectionSensorsPage(InnerGrowingAreaPageController &controller, QWidget *parent = nullptr);
    ~SectionSensorsPage() override;

private:
    void rebuild();

    InnerGrowingAreaPageController &_controller;
    StyledLabel *_title;
    PlaceholderBars *_skeleton;
    std::unique_ptr<KeyedRows<SectionSensorItem>> _rows;
    DeferredRebuild _rebuild;
    std::unique_ptr<Effect> _effect;
};

class SectionSensorsSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit SectionSensorsSettingsPage(InnerGrowingAreaPageController &controller, QWidget *parent = nullptr);
    ~SectionSensorsSettingsPage() override;

private:
    void rebuild();
    QWidget *detachableSensorRow(const BackendSensor &sensor, QWidget *parent);

    InnerGrowingAreaPageController &_controller;
    StyledLabel *_title;
    std::unique_ptr<KeyedRows<BackendSensor>> _rows;
    DeferredRebuild _rebuild;
    std::unique_ptr<Effect> _effect;
};

// Asks before a sensor is detached; the confirmation closes it and then detaches.
void showDetachSectionSensorDialog(InnerGrowingAreaPageController &controller, const BackendSensor &sensor);
