#pragma once

#include "inner_page/page/tasks_for_employee/add_task/application/add_task_page_controller.h"

// Opens the editor in the side sheet "addTask" on the right: an editor already registered
// is deleted first (one at a time), the new one registered, and deleted again when the
// sheet goes. A tap beside the sheet leaves the editor as its close action does.
// `anchored` false: the sheet covers the window rather than the inner page's content.
AddTaskPageController *showAddTaskSheet(AddTaskArguments arguments, bool anchored = true, bool fullScreen = false);
