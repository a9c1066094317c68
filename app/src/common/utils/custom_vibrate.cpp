/*
 * Completes without suspending, so a caller that awaits it carries on.
 */
#include "common/utils/custom_vibrate.h"

QCoro::Task<> CustomVibrate::vibrate()
{
    co_return;
}
