/*
 * Defers closing by one event-loop turn; if the page is destroyed first, nothing runs.
 */
#include "common/utils/routes/leave_unopened.h"

#include "platform/navigation/navigator.h"

#include <QTimer>
#include <QWidget>

void leaveUnopened(QWidget *page, const QString &route)
{
    QTimer::singleShot(0, page, [route] {
        if (Navigator *navigator = Navigator::instance())
            navigator->closePage(route);
    });
}
