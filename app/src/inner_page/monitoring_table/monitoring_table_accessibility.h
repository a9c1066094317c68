#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// The accessible faces of the monitoring tab's painted grids (the monitoring grid and the
// all-stages grid), in the form QAccessible::installFactory takes; none for other objects.
QAccessibleInterface *monitoringTableAccessible(const QString &className, QObject *object);
