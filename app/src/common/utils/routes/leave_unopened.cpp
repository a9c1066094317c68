#include "common/utils/routes/leave_unopened.h"

#include "platform/navigation/navigator.h"

#include <QTimer>
#include <QWidget>

void leaveUnopened(QWidget *page, const QString &route)
{
    QTimer::singleShot(0, page, [route] {
        Navigator *navigator = Navigator::instance();
        if (navigator && navigator->currentRoute() == route)
            navigator->back();
    });
}
