#pragma once

#include "common/models/sensors.h"
#include "common/widgets/controller_view.h"
#include "common/widgets/keyed_rows.h"

#include <QWidget>

#include <memory>

class QLabel;
class SensorSettingsPageController;

// "/sensorSettingsPage": reconnect and delete per sensor, the guide on the first visit.
class SensorSettingsPage : public ControllerView<SensorSettingsPageController> {
    Q_OBJECT
public:
    explicit SensorSettingsPage(SensorSettingsPageController &controller, QWidget *parent = nullptr);
    ~SensorSettingsPage() override;

    // What a row shows: the sensor, and whether the window is wide enough for its issue.
    struct RowItem {
        Sensors sensor;
        bool wide = false;
        bool operator==(const RowItem &) const = default;
    };

private:
    void rebuild() override;
    QWidget *sensorRow(const RowItem &item, QWidget *parent);

    QLabel *_title = nullptr;
    std::unique_ptr<KeyedRows<RowItem, int>> _rows;
};
