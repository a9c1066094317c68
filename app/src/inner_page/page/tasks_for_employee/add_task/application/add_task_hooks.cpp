/*
 * Holds the one shared set of hooks, created on first use.
 */
#include "inner_page/page/tasks_for_employee/add_task/application/add_task_hooks.h"

AddTaskHooks &AddTaskHooks::installed()
{
    static AddTaskHooks hooks;
    return hooks;
}
