/*
 * Builds the stay-or-leave dialogs and decides when a screen being left needs one.
 * leaveSavingFirst chooses between leaving, waiting, asking and saving; its asking branch goes
 * through askBeforeLeavingUnsaved, which wraps both callbacks so that the dialog closes before
 * they run. The dialog classes differ in their translation keys alone.
 */
#include "common/pop_ups/savings/close_page_data_did_not_save.h"

#include "common/pop_ups/shows/show_kit_dialog.h"
#include "platform/translations/translations.h"

ClosePageDataDidNotSave::ClosePageDataDidNotSave(std::function<void()> onStay, std::function<void()> onLeave,
                                                 QWidget *parent)
    : ClosePageDataDidNotSave(std::move(onStay), std::move(onLeave), QStringLiteral("unsaved_changes_title"),
                              QStringLiteral("unsaved_changes_description"), parent)
{
}

// Takes translation keys, not finished text: both go through translate here.
ClosePageDataDidNotSave::ClosePageDataDidNotSave(std::function<void()> onStay, std::function<void()> onLeave,
                                                 const QString &titleKey, const QString &descriptionKey,
                                                 QWidget *parent)
    : PurpleButtonCustomDialog({.onCancel = std::move(onStay),
                                .onConfirm = std::move(onLeave),
                                .cancelLabel = translate(QStringLiteral("stay_leave_dialog")),
                                .confirmLabel = translate(QStringLiteral("close_leave_dialog")),
                                .title = translate(titleKey),
                                .description = translate(descriptionKey)},
                               parent)
{
}

ClosePageDataDidNotSaveCreate::ClosePageDataDidNotSaveCreate(std::function<void()> onStay,
                                                             std::function<void()> onLeave, QWidget *parent)
    : ClosePageDataDidNotSave(std::move(onStay), std::move(onLeave), QStringLiteral("exit_creation_title"),
                              QStringLiteral("new_task_data_will_not_be_saved_description"), parent)
{
}

void askBeforeLeavingUnsaved(std::function<void()> onStay, std::function<void()> onLeave)
{
    showKitDialog(
        [onStay = std::move(onStay), onLeave = std::move(onLeave)]() -> DialogFrame * {
            return new ClosePageDataDidNotSave(
                [onStay] {
                    // Closed before the callback runs: a route opened by onStay would otherwise be
                    // the topmost one and be closed in the dialog's place. The leave handler keeps
                    // the same order.
                    DialogFrame::closeTopmostRoute();
                    if (onStay)
                        onStay();
                },
                [onLeave] {
                    DialogFrame::closeTopmostRoute();
                    if (onLeave)
                        onLeave();
                });
        },
        false);
}

void leaveSavingFirst(LeavingASavingScreen screen)
{
    // The order of the checks matters. With unsent false the screen leaves at once even if
    // saveFailed is set, and a running save wins over an earlier failure: unsent, saving and
    // saveFailed all true runs whileSaving and asks nothing. leave and save are called without a
    // check, so the caller must set both.
    if (!screen.unsent) {
        screen.leave();
        return;
    }
    if (screen.saving) {
        if (screen.whileSaving)
            screen.whileSaving();
        return;
    }
    if (screen.saveFailed) {
        askBeforeLeavingUnsaved(std::move(screen.stay), screen.drop ? std::move(screen.drop) : std::move(screen.leave));
        return;
    }
    screen.save();
}
