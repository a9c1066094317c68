#include "inner_page/page/tasks_for_employee/day_task_detail/presentation/day_task_detail_dialogs.h"

#include "common/pop_ups/confirmation_dialogs.h"
#include "common/pop_ups/dialog_card.h"
#include "common/pop_ups/dialog_frame.h"
#include "common/pop_ups/shows/layer_closer.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "inner_page/page/tasks_for_employee/application/additional_user_data_cache_controller.h"
#include "common/widgets/staff/select_executor_dialog_body.h"
#include "inner_page/page/tasks_for_employee/day_task_detail/application/day_task_detail_page_controller.h"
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
    QPointer<DayTaskDetailPageController> owner(&controller);
    const LayerCloser close;
    OverlayEntry *entry = showKitDialog([owner, close, name, params]() -> DialogFrame * {
        TwoButtonDialogParams given = params(close);
        given.onClose = close;
        auto *dialog = new Dialog(given);
        dialog->setObjectName(name);
        new ViewEffect(dialog, [owner, dialog] {
            if (owner)
                dialog->setLoading(owner->buttonLoader.value());
        });
        return dialog;
    });
    *close.entry = entry;
    return entry;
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
                        if (!owner || !owner->buttonLoader.value())
                            close();
                    },
                .onConfirm =
                    [owner] {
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
    const LayerCloser close;
    OverlayEntry *entry = showKitDialog([owner, close]() -> DialogFrame * {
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
    *close.entry = entry;
    return entry;
}

OverlayEntry *showDeleteDialog(DayTaskDetailPageController &controller, const QString &varietyName)
{
    QPointer<DayTaskDetailPageController> owner(&controller);
    return showFollowingBusy<AlertButtonCustomDialog>(
        controller, QStringLiteral("DeleteDayTaskDialog"), [owner, varietyName](const LayerCloser &close) {
            return TwoButtonDialogParams{
                .onCancel =
                    [owner, close] {
                        if (owner)
                            owner->cancelDeleteTaskRequest();
                        close();
                    },
                .onConfirm =
                    [owner, close] {
                        if (owner && !owner->buttonLoader.value())
                            launch(owner->deleteTask(close), QStringLiteral("day task delete date"));
                    },
                .cancelLabel = translate(QStringLiteral("cancel_choose_step_dialog")),
                .confirmLabel = translate(QStringLiteral("delete")),
                .title = translate(QStringLiteral("delete_task")) + QStringLiteral("?"),
                .description = translate(QStringLiteral("delete_task_body"), {{QStringLiteral("varietyName"), varietyName}}),
                .isLoading = owner && owner->buttonLoader.value(),
                .onClose = {},
                .cancelLoading = false};
        });
}

OverlayEntry *showExecutorPicker(DayTaskDetailPageController &controller, TaskForDayPageController &dayTasks)
{
    QPointer<DayTaskDetailPageController> owner(&controller);
    QPointer<TaskForDayPageController> list(&dayTasks);
    const LayerCloser close;
    OverlayEntry *entry = showKitDialog([owner, list, close]() -> DialogFrame * {
        DialogFrame::Options options;
        options.width = 500;
        options.fillsHeight = false;
        options.onClose = close;
        auto *frame = new DialogFrame(options);
        frame->setObjectName(QStringLiteral("SelectExecutorDialog"));
        SelectExecutorDialogBody::Actions actions;
        actions.onMemberTap = [list](const Me &user) {
            if (list)
                list->selectedExecutor = user;
        };
        actions.onCancel = close;
        actions.onConfirm = [owner, list, close] {
            if (!owner || !list || !list->selectedExecutor.value())
                return;
            const Me chosen = *list->selectedExecutor.value();
            if (chosen.id == owner->dayTask().assigneeId().value_or(QString())) {
                close();
                return;
            }
            launch(
                [](QPointer<DayTaskDetailPageController> detail, Me user, LayerCloser closer) -> QCoro::Task<> {
                    auto changing = detail->changeExecutor(std::move(user));
                    const bool changed = co_await std::move(changing);
                    if (changed)
                        closer();
                }(owner, chosen, close),
                QStringLiteral("day task change executor"));
        };
        actions.cancelText = translate(QStringLiteral("cancel_choose_step_dialog"));
        actions.confirmText = translate(QStringLiteral("select_amount_of_greenhouses"));
        auto *body = new SelectExecutorDialogBody(list ? &list->executorPicker.executorSearchController : nullptr, std::move(actions));
        frame->card()->body()->addWidget(body);
        new ViewEffect(body, [owner, list, body] {
            if (!list)
                return;
            SelectExecutorDialogBody::State state;
            for (const Me &user : list->executorPicker.executorCandidates())
                state.members.append(RoleCompanyEntry{.type = {}, .user = user, .profile = {}});
            const std::optional<Me> selected = list->selectedExecutor.value();
            state.isSelected = [selected](const Me &user) { return selected && selected->id == user.id; };
            state.isLoading = list->executorPicker.isFetchCompanyLoading.value();
            state.isBusy = owner && owner->buttonLoader.value();
            body->update(state);
        });
        return frame;
    });
    *close.entry = entry;
    return entry;
}

QString executorName(const DayTaskDetailPageController &controller)
{
    const std::optional<QString> assignee = controller.dayTask().assigneeId();
    ControllerRegistry &registry = ControllerRegistry::instance();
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
