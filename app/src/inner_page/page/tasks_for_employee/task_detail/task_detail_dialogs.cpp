/*
 * Builds the two confirmations of the task detail and connects their buttons to what follows. The
 * copy dialog knows just a callback, while the delete dialog works on the controller, which owns
 * the request and the busy state. Both return the overlay layer, so the caller can close it or see
 * that it is still open.
 */
#include "inner_page/page/tasks_for_employee/task_detail/task_detail_dialogs.h"

#include "common/pop_ups/dialog_frame.h"
#include "common/pop_ups/one_button_dialogs.h"
#include "common/pop_ups/shows/layer_closer.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "inner_page/page/tasks_for_employee/presentation/task_dialogs.h"
#include "inner_page/page/tasks_for_employee/task_detail/task_detail_page_controller.h"
#include "platform/async/launch.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/translations/translations.h"

namespace TaskDetailDialogs {

OverlayEntry *showCopyDialog(std::function<void()> onCopy)
{
    return showClosableKitDialog([onCopy](const LayerCloser &close) -> DialogFrame * {
        auto *dialog = new OneButtonCustomDialogWithDoneButton({.onPressed =
                                                                    [close, onCopy] {
                                                                        // The dialog goes first, so the editor that onCopy
                                                                        // opens does not come up together with it.
                                                                        close();
                                                                        if (onCopy)
                                                                            onCopy();
                                                                    },
                                                                .buttonLabel = translate(QStringLiteral("copy"))},
                                                               translate(QStringLiteral("go_to_change")),
                                                               translate(QStringLiteral("make_copy_title")),
                                                               translate(QStringLiteral("make_copy_body")));
        dialog->setObjectName(QStringLiteral("CopyTaskDialog"));
        return dialog;
    });
}

// cropName may be empty: the controller passes an empty name for a task without a listed section.
OverlayEntry *showDeleteDialog(TaskDetailPageController &controller, const QString &cropName)
{
    QPointer<TaskDetailPageController> owner(&controller);
    return TaskDialogs::showDeleteTaskDialog(
        controller, {.objectName = QStringLiteral("DeleteTaskDialog"),
                     .varietyName = cropName,
                     .isBusy = [owner] { return owner->isSaving.value(); },
                     .onCancel = [owner] { owner->cancelDeleteTaskRequest(); },
                     .onDelete = [owner](const LayerCloser &close) {
                         // The closer is handed over as the success callback, so the dialog stays
                         // open while the request runs and closes here just when the task is gone.
                         // After a failure the controller closes the layer itself.
                         launch(owner->deleteTask(close), QStringLiteral("task detail delete"));
                     }});
}

} // namespace TaskDetailDialogs
