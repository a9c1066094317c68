#pragma once

#include "common/models/control_unit_model.h"
#include "common/widgets/controller_view.h"
#include "common/widgets/keyed_rows.h"

#include <QWidget>

#include <memory>

class AddSensorPageController;
class QLabel;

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
