#include "test_main.h"
#include <QApplication>
class AllSensorsChartsViewTest : public QObject {
    Q_OBJECT
};
ZELVANE_TEST_MAIN(AllSensorsChartsViewTest)
#include "all_sensors_charts_view_test.moc"
