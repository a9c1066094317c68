/*
 * Reduces Qt's application states to two: active means resumed, while inactive, hidden and
 * suspended all mean paused.
 */
#include "common/application/app_lifecycle_state.h"

AppLifecycleState appLifecycleStateFor(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive:
        return AppLifecycleState::resumed;
    case Qt::ApplicationInactive:
    case Qt::ApplicationHidden:
    case Qt::ApplicationSuspended:
        break;
    }
    return AppLifecycleState::paused;
}
