/*
 * Pushes one update result into whichever task screens have a controller in the registry. Detail
 * controllers receive the whole result and handle it themselves, while the two list controllers
 * get the saved task first and then the copy, if there is one.
 */
#include "inner_page/page/tasks_for_employee/application/sync_updated_task_use_case.h"

#include "common/domain/tasks/tasks_repository.h"
#include "inner_page/page/tasks_for_employee/application/journal_page_controller.h"
#include "inner_page/page/tasks_for_employee/day_task_detail/application/day_task_detail_page_controller.h"
#include "inner_page/page/tasks_for_employee/task_detail/task_detail_page_controller.h"
#include "inner_page/page/tasks_for_employee/task_for_day/application/task_for_day_page_controller.h"
#include "platform/controllers/controller_registry.h"

void SyncUpdatedTaskUseCase::call(const TaskUpdateResult &result) const
{
    ControllerRegistry &registry = ControllerRegistry::instance();
    // Registration is tested before each find, so a screen that is not open is skipped.
    if (registry.isRegistered<TaskDetailPageController>())
        registry.find<TaskDetailPageController>()->applyUpdateResult(result);
    if (registry.isRegistered<DayTaskDetailPageController>())
        registry.find<DayTaskDetailPageController>()->applyUpdateResult(result);
    if (registry.isRegistered<TaskForDayPageController>()) {
        TaskForDayPageController *day = registry.find<TaskForDayPageController>();
        day->updateTask(result.task);
        if (result.copiedTask)
            day->addTask(*result.copiedTask);
    }
    // This return ends the whole method, so a step for another screen has to go above it.
    if (!registry.isRegistered<JournalPageController>())
        return;
    JournalPageController *journal = registry.find<JournalPageController>();
    journal->updateTask(result.task);
    if (result.copiedTask)
        journal->addTask(*result.copiedTask);
}
