#include "inner_page/page/tasks_for_employee/task_detail/task_detail_dialogs.h"

#include "common/pop_ups/confirmation_dialogs.h"
#include "common/pop_ups/dialog_frame.h"
#include "common/pop_ups/one_button_dialogs.h"
#include "common/pop_ups/shows/layer_closer.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "inner_page/page/tasks_for_employee/task_detail/task_detail_page_controller.h"
#include "platform/async/launch.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/state/view_effect.h"
#include "platform/translations/translations.h"

namespace TaskDetailDialogs {

OverlayEntry *showCopyDialog(std::function<void()> onCopy)
{
    const LayerCloser close;
    OverlayEntry *entry = showKitDialog([close, onCopy]() -> DialogFrame * {
        auto *dialog = new OneButtonCustomDialogWithDoneButton({.onPressed =
                                                                    [close, onCopy] {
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
    *close.entry = entry;
    return entry;
}

OverlayEntry *showDeleteDialog(TaskDetailPageController &controller, const QString &cropName)
{
    QPointer<TaskDetailPageController> owner(&controller);
    const LayerCloser close;
    OverlayEntry *entry = showKitDialog([owner, close, cropName]() -> DialogFrame * {
        auto *dialog = new AlertButtonCustomDialog(
            {.onCancel =
                 [owner, close] {
                     if (owner)
                         owner->cancelDeleteTaskRequest();
                     close();
                 },
             .onConfirm =
                 [owner, close] {
                     if (owner && !owner->isSaving.value())
                         launch(owner->deleteTask(close), QStringLiteral("task detail delete"));
                 },
             .cancelLabel = translate(QStringLiteral("cancel_choose_step_dialog")),
             .confirmLabel = translate(QStringLiteral("delete")),
             .title = translate(QStringLiteral("delete_task")) + QStringLiteral("?"),
             .description = translate(QStringLiteral("delete_task_body"), {{QStringLiteral("varietyName"), cropName}}),
             .isLoading = owner && owner->isSaving.value(),
             .onClose = close,
             .cancelLoading = false});
        dialog->setObjectName(QStringLiteral("DeleteTaskDialog"));
        new ViewEffect(dialog, [owner, dialog] {
            if (owner)
                dialog->setLoading(owner->isSaving.value());
        });
        return dialog;
    });
    *close.entry = entry;
    return entry;
}

} // namespace TaskDetailDialogs
