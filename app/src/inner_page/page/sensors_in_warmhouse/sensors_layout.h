#pragma once

#include "common/models/sensors.h"
#include "common/widgets/controller_view.h"
#include "common/widgets/keyed_rows.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class InnerGrowingAreaPageController;
class InnerPageController;
class QLabel;
class SensorPageController;

// What a row of the sensors page shows: the sensor, whether it is the highlighted one, and
// whether its missing value reads as "no data" (its device is offline) rather than no network.
struct SensorRowItem {
    Sensors sensor;
    bool highlighted = false;
    bool noData = true;
    bool operator==(const SensorRowItem &) const = default;
};

// "/sensorsPage": the sensors of one indicator in the selected section.
class SensorsLayout : public ControllerView<SensorPageController> {
    Q_OBJECT
public:
    SensorsLayout(SensorPageController &controller, InnerGrowingAreaPageController *inner,
                  InnerPageController *innerPage, QWidget *parent = nullptr);
    ~SensorsLayout() override;

private:
    void rebuild() override;

    QPointer<InnerGrowingAreaPageController> _inner;
    QPointer<InnerPageController> _innerPage;
    QLabel *_title;
    QWidget *_skeleton;
    std::unique_ptr<KeyedRows<SensorRowItem, int>> _rows;
    // Without the inner page these stay null: no charts card and no add button.
    QWidget *_chartsCard = nullptr;
    QWidget *_chartsSkeleton = nullptr;
    QWidget *_addButton = nullptr;
    QWidget *_addSkeleton = nullptr;
};
