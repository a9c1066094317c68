/*
 * Builds the executor picker and the delete question that several task pages share. Each page
 * hands in its behaviour as callbacks, the dialog is built inside a kit layer that supplies its
 * closer, and an effect owned by the dialog's widget keeps the shown state up to date. A dialog
 * can outlive the page that opened it, so the delete question checks a guarded pointer to its
 * owner before it calls back, while the executor picker leaves that check to the page's `state`
 * callback.
 */
#include "inner_page/page/tasks_for_employee/presentation/task_dialogs.h"

#include "common/pop_ups/confirmation_dialogs.h"
#include "common/pop_ups/dialog_card.h"
#include "common/pop_ups/dialog_frame.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "inner_page/page/tasks_for_employee/application/executor_picker_state.h"
#include "platform/state/view_effect.h"
#include "platform/translations/translations.h"

#include <QPointer>
#include <QVBoxLayout>

namespace TaskDialogs {

OverlayEntry *showExecutorDialog(const QString &objectName,
                                 const std::function<ExecutorDialogParts(const LayerCloser &close)> &parts)
{
    return showClosableKitDialog([objectName, parts](const LayerCloser &close) -> DialogFrame * {
        DialogFrame::Options options;
        options.width = 500;
        options.fillsHeight = false;
        options.onClose = close;
        auto *frame = new DialogFrame(options);
        frame->setObjectName(objectName);
        // The page gets the closer before it makes its actions, so those can close the dialog
        // themselves. The two button texts set next replace whatever the page put there.
        ExecutorDialogParts given = parts(close);
        given.actions.cancelText = translate(QStringLiteral("cancel_choose_step_dialog"));
        given.actions.confirmText = translate(QStringLiteral("select_amount_of_greenhouses"));
        auto *body = new SelectExecutorDialogBody(given.search, std::move(given.actions));
        frame->card()->body()->addWidget(body);
        // The list follows the staff, the marks and the search.
        new ViewEffect(body, [state = std::move(given.state), body] {
            // An empty result leaves the last list on show instead of clearing it.
            if (const std::optional<SelectExecutorDialogBody::State> shown = state())
                body->update(*shown);
        });
        return frame;
    });
}

SelectExecutorDialogBody::State executorListOf(const ExecutorPickerState &picker)
{
    SelectExecutorDialogBody::State state;
    for (const Me &user : picker.executorCandidates())
        state.members.append(RoleCompanyEntry{.type = {}, .user = user, .profile = {}});
    state.isLoading = picker.isFetchCompanyLoading.value();
    return state;
}

// The choice is copied into the returned function, so a later change of the chosen person needs a
// new function. People are matched by id, and with nobody chosen it returns false for each user.
std::function<bool(const Me &)> ticksOne(const std::optional<Me> &chosen)
{
    return [chosen](const Me &user) { return chosen && chosen->id == user.id; };
}

OverlayEntry *showDeleteTaskDialog(QObject &owner, DeleteTaskQuestion question)
{
    const QPointer<QObject> alive(&owner);
    return showClosableKitDialog([alive, question](const LayerCloser &close) -> DialogFrame * {
        auto *dialog = new AlertButtonCustomDialog(
            {.onCancel =
                 [alive, onCancel = question.onCancel, close] {
                     // Without its owner the cancel still closes the dialog; only the page's part
                     // is skipped.
                     if (alive)
                         onCancel();
                     close();
                 },
             .onConfirm =
                 [alive, isBusy = question.isBusy, onDelete = question.onDelete, close] {
                     // Confirming does not close the dialog here: the closer goes to `onDelete`,
                     // which decides when to use it. The busy check is made at the tap, whatever
                     // the button shows by then.
                     if (alive && !isBusy())
                         onDelete(close);
                 },
             .cancelLabel = translate(QStringLiteral("cancel_choose_step_dialog")),
             .confirmLabel = translate(QStringLiteral("delete")),
             .title = translate(QStringLiteral("delete_task")) + QStringLiteral("?"),
             .description = translate(QStringLiteral("delete_task_body"), {{QStringLiteral("varietyName"), question.varietyName}}),
             .isLoading = alive && question.isBusy(),
             .onClose = close,
             .cancelLoading = false});
        dialog->setObjectName(question.objectName);
        // Follows `isBusy` after the first value given in the options. Once the owner is gone the
        // button keeps its last look, as the callback may no longer be called.
        new ViewEffect(dialog, [alive, isBusy = question.isBusy, dialog] {
            if (alive)
                dialog->setLoading(isBusy());
        });
        return dialog;
    });
}

} // namespace TaskDialogs
