/*
 * Opens the task editor in a side sheet and ties the lifetime of its controller to that sheet. The
 * registry owns the controller, while the form and the callbacks only refer to it. The old
 * controller is removed, the new one registered, and then the form is built on it, in that order,
 * because the registry is looked up by type.
 */
#include "inner_page/page/tasks_for_employee/add_task/presentation/add_task_sheet.h"

#include "common/widgets/side_sheets/side_sheets.h"
#include "inner_page/page/tasks_for_employee/add_task/presentation/add_task_page.h"
#include "inner_page/page/tasks_for_employee/application/task_sheets.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"

AddTaskPageController *showAddTaskSheet(AddTaskArguments arguments, bool anchored, bool fullScreen)
{
    ControllerRegistry &registry = ControllerRegistry::instance();
    if (registry.isRegistered<AddTaskPageController>())
        registry.remove<AddTaskPageController>({}, Removal::Forced);
    // Has to be set before the arguments are moved into the controller.
    arguments.sideSheet = true;
    AddTaskPageController *controller = registry.put(std::make_unique<AddTaskPageController>(std::move(arguments)));
    QPointer<AddTaskPageController> owner(controller);
    SideSheetOptions options;
    options.direction = SideSheetDirection::right;
    options.isFullScreen = fullScreen;
    options.onOverlayTap = [owner] {
        if (owner)
            owner->back();
    };
    // Unanchored, the whole window is the sheet's target instead of the inner page's content.
    if (!anchored) {
        if (const Navigator *navigator = Navigator::instance())
            options.anchor = navigator->view();
    }
    // Built without a parent, so the form's width test receives null here rather than a page.
    auto *content = new AddTaskPageContent(*controller);
    launch(showCustomSideSheetWithControllerDeleteEvent(
               content,
               [owner] {
                   ControllerRegistry &controllers = ControllerRegistry::instance();
                   // Only this sheet's editor: a newer one may have replaced it meanwhile.
                   if (owner && controllers.isRegistered<AddTaskPageController>()
                       && controllers.find<AddTaskPageController>() == owner.data())
                       controllers.remove<AddTaskPageController>({}, Removal::Forced);
               },
               TaskSheets::addTaskId, options),
           QStringLiteral("task editor sheet"));
    // The caller does not own this pointer; it dangles once the sheet has gone or another editor
    // is opened, so hold it in a QPointer if it is kept.
    return controller;
}
