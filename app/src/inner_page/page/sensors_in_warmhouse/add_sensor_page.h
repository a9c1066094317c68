#pragma once

#include "common/models/control_unit_model.h"
#include "common/models/sensors.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/controller_view.h"
#include "common/widgets/deferred_rebuild.h"
#include "common/widgets/keyed_rows.h"
#include "platform/navigation/page_on.h"
#include "platform/state/effect.h"

#include <QColor>
#include <QPointer>
#include <QPropertyNotifier>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class AddSensorPageController;
class ConnectionWithDataPageController;
class CupertinoLoader;
class InnerGrowingAreaPageController;
class InnerPageController;
class QLabel;
class QStackedLayout;
class QVariantAnimation;
class QVBoxLayout;
class SensorPageController;
class SensorProblemsGuidePageController;
class SensorSettingsPageController;

// "/addSensorPage": the free sensor elements of the unit, ticked and attached in one go.
class AddSensorPage : public ControllerView<AddSensorPageController> {
    Q_OBJECT
public:
    explicit AddSensorPage(AddSensorPageController &controller, QWidget *parent = nullptr);
    ~AddSensorPage() override;

private:
    void rebuild() override;

    QLabel *_description;
    QWidget *_loading;
    QLabel *_empty;
    std::unique_ptr<KeyedRows<AvailableControlUnitSensor>> _rows;
    QWidget *_bottom;
    class BlackButton *_attach;
};
