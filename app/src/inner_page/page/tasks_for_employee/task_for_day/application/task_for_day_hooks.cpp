/*
 * Holds the one hooks object, made on first use.
 */
#include "inner_page/page/tasks_for_employee/task_for_day/application/task_for_day_hooks.h"

TaskForDayHooks &TaskForDayHooks::installed()
{
    static TaskForDayHooks hooks;
    return hooks;
}
