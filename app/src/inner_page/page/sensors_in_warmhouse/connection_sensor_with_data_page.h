#pragma once

#include "inner_page/page/sensors_in_warmhouse/sensor_pieces.h"
#include "common/widgets/controller_view.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class ConnectionWithDataPageController;
class InnerGrowingAreaPageController;

// "/connectionPage": the check of a found sensor's data before it is connected.
class ConnectionSensorWithDataPage : public ControllerView<ConnectionWithDataPageController> {
    Q_OBJECT
public:
    explicit ConnectionSensorWithDataPage(ConnectionWithDataPageController &controller, QWidget *parent = nullptr);

    // The section wheel's rows: a name longer than 20 characters at 0.7 of the size.
    static QList<qreal> sectionRowScales(const QStringList &names);

private:
    void rebuild() override;
    // Scrolls the page down by `points` in 100 ms, unless it is at its end already.
    void moveDown(int points);

    QPointer<InnerGrowingAreaPageController> _inner;
    class QScrollArea *_scroll;
    SensorSelectionField *_areaField;
    SensorSelectionField *_sectionField;
    SensorSelectionField *_lightField;
    SensorSelectionField *_lampField;
    QWidget *_lightBlock;
    QWidget *_lampBlock;
    class BlackButton *_connect;
};
