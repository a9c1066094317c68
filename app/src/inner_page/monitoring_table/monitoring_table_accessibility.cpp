/*
 * Gives Qt's accessibility layer an interface for the two painted grids, picking the wrapper by
 * the class name asked about and then casting the object to that class.
 */
#include "inner_page/monitoring_table/monitoring_table_accessibility.h"

#include "inner_page/monitoring_table/all_stages_table/presentation/all_stages_table_page.h"
#include "inner_page/monitoring_table/all_stages_table/presentation/stages_table_accessible.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/grid/monitoring_grid.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/grid/monitoring_grid_accessible.h"

QAccessibleInterface *monitoringTableAccessible(const QString &className, QObject *object)
{
    // Asked once per class of the object's chain: answer for the class itself only.
    if (className == QLatin1String(MonitoringGrid::staticMetaObject.className()))
        if (auto *grid = qobject_cast<MonitoringGrid *>(object))
            return new MonitoringGridAccessible(grid);
    // An object of a derived class is served when Qt asks again with the base class name.
    if (className == QLatin1String(StagesTable::staticMetaObject.className()))
        if (auto *table = qobject_cast<StagesTable *>(object))
            return new StagesTableAccessible(table);
    // Null lets Qt go on to its other factories and class names.
    return nullptr;
}
