/*
 * Looks the route up in the navigator's stack before choosing how to close; without a navigator
 * nothing closes.
 */
#include "wizard/warmhouse_navigation.h"

#include "platform/navigation/navigator.h"

void closeRoutesUntil(const QString &routeName)
{
    Navigator *navigator = Navigator::instance();
    if (!navigator)
        return;
    if (navigator->stack().contains(routeName))
        navigator->until([routeName](const QString &name) { return name == routeName; });
    else
        navigator->back();
}
