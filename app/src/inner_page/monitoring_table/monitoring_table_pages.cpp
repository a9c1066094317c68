/*
 * Ties the registration to the concrete MonitoringTableController type, so that callers need only
 * pass a mode.
 */
#include "inner_page/monitoring_table/monitoring_table_pages.h"

#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_table_controller.h"

ControllerRegistration monitoringTableController(ControllerRegistration::Mode mode)
{
    return ControllerRegistration::of<MonitoringTableController>(mode);
}
