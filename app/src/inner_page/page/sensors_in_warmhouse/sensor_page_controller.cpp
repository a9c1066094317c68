/*
 * Takes the indicator code and sensor list from the route arguments and opens the settings and
 * problems pages. The list lives in a shared model created with the controller, so it exists
 * before onInit fills it.
 */
#include "inner_page/page/sensors_in_warmhouse/sensor_page_controller.h"

#include "common/utils/routes/route_names.h"
#include "inner_page/page/sensors_in_warmhouse/sensors_log.h"
#include "platform/navigation/navigator.h"

SensorPageController::SensorPageController()
    : sensors(std::make_shared<SensorsListModel>())
{
}

void SensorPageController::onInit()
{
    Navigator *navigator = Navigator::instance();
    const QVariantMap arguments = navigator ? navigator->arguments() : QVariantMap();
    const QVariant mark = arguments.value(markDisplayKey);
    if (mark.typeId() == QMetaType::QString)
        markDisplay = mark.toString();
    // The exact type is required, so a generic variant list is refused with a warning. A missing
    // argument quietly leaves the list empty.
    const QVariant list = arguments.value(sensorsKey);
    if (list.canConvert<QList<Sensors>>() && list.metaType() == QMetaType::fromType<QList<Sensors>>())
        sensors->replace(list.value<QList<Sensors>>());
    else if (list.isValid())
        qCWarning(lcSensors) << "SensorPageController: the sensors argument is not a list of sensors";
}

void SensorPageController::toSettingsPage()
{
    // Passes the shared model, not a copy, so both pages work on one list.
    if (Navigator *navigator = Navigator::instance())
        navigator->toNamed(RouteName::sensorSettingsPage,
                           {{sensorsKey, QVariant::fromValue(sensors)}, {typeKey, markDisplay.value()}});
}

void SensorPageController::toProblemsGuidePage()
{
    if (Navigator *navigator = Navigator::instance())
        navigator->toNamed(RouteName::sensorProblemsGuidePage);
}

// Tabs 0 to 2 keep their number and tab 4 becomes item 3. Others, such as 3 or -1, fall back to 0.
int SensorPageController::bottomItemForTab(int tab)
{
    if (tab >= 0 && tab <= 2)
        return tab;
    return tab == 4 ? 3 : 0;
}

int SensorPageController::tabForBottomItem(int item)
{
    return item == 3 ? 4 : item;
}
