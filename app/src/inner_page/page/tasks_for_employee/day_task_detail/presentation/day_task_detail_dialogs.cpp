/*
 * Puts the detail controller's changes behind dialogs: each show function wires the confirming
 * button to one of the controller's coroutines, started with launch, and returns the layer it
 * opened. The controller's buttonLoader is the shared state, read on every tap or redraw that
 * depends on it rather than copied once. The executor picker works with two controllers: the day
 * list holds the search field, the staff and the current selection, while the detail controller
 * carries out the change. executorName stands apart and only reads the user cache.
 */
#include "inner_page/page/tasks_for_employee/day_task_detail/presentation/day_task_detail_dialogs.h"

#include "common/pop_ups/confirmation_dialogs.h"
#include "common/pop_ups/dialog_frame.h"
#include "common/pop_ups/shows/layer_closer.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "inner_page/page/tasks_for_employee/application/additional_user_data_cache_controller.h"
#include "common/widgets/staff/select_executor_dialog_body.h"
#include "inner_page/page/tasks_for_employee/day_task_detail/application/day_task_detail_page_controller.h"
#include "inner_page/page/tasks_for_employee/presentation/task_dialogs.h"
#include "inner_page/page/tasks_for_employee/task_for_day/application/task_for_day_page_controller.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/state/view_effect.h"
#include "platform/translations/translations.h"

namespace {

// A two-button dialog that follows the detail's busy flag.
template<typename Dialog>
OverlayEntry *showFollowingBusy(DayTaskDetailPageController &controller, const QString &name,
                                std::function<TwoButtonDialogParams(const LayerCloser &)> params)
{
    // The layer can outlive the controller, so the closures hold a QPointer, which turns null when
    // the controller is destroyed, instead of the reference.
    QPointer<DayTaskDetailPageController> owner(&controller);
    return showClosableKitDialog([owner, name, params](const LayerCloser &close) -> DialogFrame * {
        TwoButtonDialogParams given = params(close);
        // Set here for both uses of the closer, so `params` needs to fill in only the buttons, the
        // texts and the first loading state.
        given.onClose = close;
        auto *dialog = new Dialog(given);
        dialog->setObjectName(name);
        // The effect is made with the dialog as its parent and goes with it, which keeps the raw
        // `dialog` pointer inside it valid. It reads buttonLoader itself, so the dialog follows
        // the flag after it has been built.
        new ViewEffect(dialog, [owner, dialog] {
            if (owner)
                dialog->setLoading(owner->buttonLoader.value());
        });
        return dialog;
    });
}

} // namespace

namespace DayTaskDetailDialogs {

OverlayEntry *showRescheduleDialog(DayTaskDetailPageController &controller)
{
    QPointer<DayTaskDetailPageController> owner(&controller);
    return showFollowingBusy<PurpleButtonCustomDialog>(
        controller, QStringLiteral("RescheduleTaskDialog"), [owner](const LayerCloser &close) {
            return TwoButtonDialogParams{
                .onCancel =
                    [owner, close] {
                        // Cancel does nothing while a change is running, so the dialog stays until
                        // its outcome is known. Once the controller is gone there is nothing to
                        // wait for and the dialog can close.
                        if (!owner || !owner->buttonLoader.value())
                            close();
                    },
                .onConfirm =
                    [owner] {
                        // A second tap during the request starts no further postponement. The
                        // dialog is not closed here; it stays up to show the loading state.
                        if (owner && !owner->buttonLoader.value())
                            launch(owner->moveToNextDay(), QStringLiteral("day task moveToNextDay"));
                    },
                .cancelLabel = translate(QStringLiteral("cancel_choose_step_dialog")),
                .confirmLabel = translate(QStringLiteral("postpone")),
                .title = translate(QStringLiteral("postpone_task")),
                .description = translate(QStringLiteral("confirm_postpone_task")),
                .isLoading = owner && owner->buttonLoader.value()};
        });
}

OverlayEntry *showReturnToWorkDialog(DayTaskDetailPageController &controller)
{
    QPointer<DayTaskDetailPageController> owner(&controller);
    return showClosableKitDialog([owner](const LayerCloser &close) -> DialogFrame * {
        // Built without showFollowingBusy: it is closed before toggleDone puts the busy flag on,
        // so both loading values can stay false.
        auto *dialog = new PurpleButtonCustomDialog(
            {.onCancel = close,
             .onConfirm =
                 [owner, close] {
                     close();
                     if (owner)
                         launch(owner->toggleDone(), QStringLiteral("day task return to work"));
                 },
             .cancelLabel = translate(QStringLiteral("cancel_choose_step_dialog")),
             .confirmLabel = translate(QStringLiteral("return_action")),
             .title = translate(QStringLiteral("confirm_return_to_work")),
             .description = translate(QStringLiteral("confirm_return_task")),
             .isLoading = false,
             .onClose = close,
             .cancelLoading = false});
        dialog->setObjectName(QStringLiteral("ReturnTaskToWorkDialog"));
        return dialog;
    });
}

OverlayEntry *showDeleteDialog(DayTaskDetailPageController &controller, const QString &varietyName)
{
    QPointer<DayTaskDetailPageController> owner(&controller);
    return TaskDialogs::showDeleteTaskDialog(
        controller, {.objectName = QStringLiteral("DeleteDayTaskDialog"),
                     .varietyName = varietyName,
                     .isBusy = [owner] { return owner->buttonLoader.value(); },
                     .onCancel = [owner] { owner->cancelDeleteTaskRequest(); },
                     .onDelete = [owner](const LayerCloser &close) {
                         // The closer travels into the coroutine instead of being called here. The
                         // dialog thus stays up while the request runs, and its Cancel can still
                         // reach cancelDeleteTaskRequest.
                         launch(owner->deleteTask(close), QStringLiteral("day task delete date"));
                     }});
}

// Both controllers are held weakly, as the day list may be removed while the picker is open;
// without it a tap, a confirmation or a redraw has nothing to work on and does nothing.
OverlayEntry *showExecutorPicker(DayTaskDetailPageController &controller, TaskForDayPageController &dayTasks)
{
    QPointer<DayTaskDetailPageController> owner(&controller);
    QPointer<TaskForDayPageController> list(&dayTasks);
    return TaskDialogs::showExecutorDialog(QStringLiteral("SelectExecutorDialog"), [owner, list](const LayerCloser &close) {
        TaskDialogs::ExecutorDialogParts parts;
        parts.search = list ? &list->executorPicker.executorSearchController : nullptr;
        // A tap only records the choice in the day list's selectedExecutor. The tick appears
        // because `state` below reads the same property; the backend hears of it on confirmation.
        parts.actions.onMemberTap = [list](const Me &user) {
            if (list)
                list->selectedExecutor = user;
        };
        parts.actions.onCancel = close;
        parts.actions.onConfirm = [owner, list, close] {
            if (!owner || !list || !list->selectedExecutor.value())
                return;
            const Me chosen = *list->selectedExecutor.value();
            // Choosing the present executor closes the picker without a request. A missing
            // assignee counts as an empty id, so any person with a non-empty id is a real change
            // for an unassigned deadline.
            if (chosen.id == owner->dayTask().assigneeId().value_or(QString())) {
                close();
                return;
            }
            // The lambda takes its values as parameters and captures nothing: parameters are
            // copied into the coroutine's frame, while captures would live in the temporary lambda
            // object, which is gone once this statement ends and the coroutine may still be
            // waiting.
            launch(
                [](QPointer<DayTaskDetailPageController> detail, Me user, LayerCloser closer) -> QCoro::Task<> {
                    auto changing = detail->changeExecutor(std::move(user));
                    const bool changed = co_await std::move(changing);
                    // The picker closes only when the backend took the new executor; otherwise it
                    // stays open for another try. After the wait only the copied closer is used,
                    // not `detail`, which may be gone by then.
                    if (changed)
                        closer();
                }(owner, chosen, close),
                QStringLiteral("day task change executor"));
        };
        // Read afresh for each state of the dialog: the staff list, the one ticked person and the
        // busy flag come from the controllers and are not kept in the dialog.
        parts.state = [owner, list]() -> std::optional<SelectExecutorDialogBody::State> {
            if (!list)
                return std::nullopt;
            SelectExecutorDialogBody::State state = TaskDialogs::executorListOf(list->executorPicker);
            state.isSelected = TaskDialogs::ticksOne(list->selectedExecutor.value());
            state.isBusy = owner && owner->buttonLoader.value();
            return state;
        };
        return parts;
    });
}

QString executorName(const DayTaskDetailPageController &controller)
{
    const std::optional<QString> assignee = controller.dayTask().assigneeId();
    ControllerRegistry &registry = ControllerRegistry::instance();
    // The cache is optional, so it is looked up only when registered. A cached user with an empty
    // name counts as unknown: assignee "u7" with the name "" gives "u7", and an empty or missing
    // assignee gives the dash.
    if (assignee && registry.isRegistered<AdditionalUserDataCacheController>()) {
        const auto users = registry.find<AdditionalUserDataCacheController>()->usersById.value();
        const auto found = users.constFind(*assignee);
        if (found != users.cend() && found->name && !found->name->isEmpty())
            return *found->name;
    }
    if (assignee && !assignee->isEmpty())
        return *assignee;
    return QStringLiteral("—");
}

} // namespace DayTaskDetailDialogs
