#pragma once

#include "inner_page/page/sensors_in_warmhouse/sensor_pieces.h"
#include "common/models/sensors.h"

#include <QString>
#include <QWidget>

#include <functional>

class InnerGrowingAreaPageController;

struct SensorContainerLook {
    bool showDivider = true;
    // The sensors page's highlighted sensor: a grey background and no divider.
    bool highlighted = false;
    // Asked whether the sensor's device is offline; without it the no-data box shows.
    InnerGrowingAreaPageController *inner = nullptr;
};

// One sensor of the sensors page: its name, an issue when its status names one, and its
// value (or the error box); a tap opens its chart.
class SensorContainer : public QWidget {
    Q_OBJECT
public:
    SensorContainer(const Sensors &sensor, SensorContainerLook look, std::function<void()> onTap,
                    QWidget *parent = nullptr);

    bool showsNoDataBox() const { return _errorBox && _errorBox->showsNoData(); }
    bool showsNoNetworkBox() const { return _errorBox && !_errorBox->showsNoData(); }
    bool isHighlighted() const { return _highlighted; }
    QString valueText() const { return _valueText; }

    // The rules of the right-hand side.
    static bool showsErrorBox(const Sensors &sensor) { return !sensor.value || sensor.isError; }
    static bool isMeasurementError(const std::optional<QString> &measurementStatus);

private:
    ErrorBoxSelection *_errorBox = nullptr;
    bool _highlighted;
    QString _valueText;
};
