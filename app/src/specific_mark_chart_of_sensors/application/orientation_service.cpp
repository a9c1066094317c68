/*
 * Keeps the last requested list of screen orientations in one process-wide value: each set
 * replaces the whole list and logs it, and reads return a copy.
 */
#include "specific_mark_chart_of_sensors/application/orientation_service.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcOrientation, "zelvane.orientation", QtInfoMsg)

namespace {

QStringList &current()
{
    // Built on the first call, so it starts as an empty list.
    static QStringList orientations;
    return orientations;
}

} // namespace

void OrientationService::setPreferredOrientations(const QStringList &orientations)
{
    current() = orientations;
    qCInfo(lcOrientation).noquote() << "Preferred orientations:" << orientations.join(QStringLiteral(", "));
}

QStringList OrientationService::preferredOrientations()
{
    return current();
}
