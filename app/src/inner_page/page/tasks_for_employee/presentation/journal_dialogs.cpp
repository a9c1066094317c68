/*
 * Opens the journal's stage picker, executor filter and generate confirmation, and carries what
 * the user chooses back into the page controllers. The controller is read as an overlay is built,
 * and later taps reach it through guarded pointers, so a controller deleted meanwhile turns them
 * into no-ops. Both executor overloads run one template, which ties the dialog's buttons and its
 * closing to the controller's executor picker. The stage picker also keeps the controller's open
 * flag in step with the overlay, including when no overlay could be shown.
 */
#include "inner_page/page/tasks_for_employee/presentation/journal_dialogs.h"

#include "common/pop_ups/confirmation_dialogs.h"
#include "common/pop_ups/dialog_frame.h"
#include "common/pop_ups/shows/layer_closer.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/custom_vibrate.h"
#include "common/widgets/dropdowns/cupertino_picker_dialog.h"
#include "common/widgets/dropdowns/custom_dropdown.h"
#include "common/widgets/dropdowns/wheel_picker.h"
#include "inner_page/page/tasks_for_employee/application/journal_page_controller.h"
#include "inner_page/page/tasks_for_employee/presentation/task_dialogs.h"
#include "common/widgets/staff/select_executor_dialog_body.h"
#include "inner_page/page/tasks_for_employee/task_for_day/application/task_for_day_page_controller.h"
#include "platform/async/launch.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QVBoxLayout>

#include <memory>

namespace {

// Both controllers offer the same executor-filter operations.
template<typename C>
OverlayEntry *showExecutorFilterDialog(C &journal)
{
    // The callbacks below run long after this function has returned, so they hold a QPointer,
    // which turns null when the controller is deleted, and not the reference.
    QPointer<C> owner(&journal);
    OverlayEntry *entry = TaskDialogs::showExecutorDialog(QStringLiteral("SelectExecutorDialogFilter"), [owner](const LayerCloser &close) {
        TaskDialogs::ExecutorDialogParts parts;
        parts.search = owner ? &owner->executorPicker.executorSearchController : nullptr;
        parts.actions.onMemberTap = [owner](const Me &user) {
            launch(CustomVibrate::vibrate(), QStringLiteral("vibrate"));
            if (owner)
                owner->executorPicker.togglePendingExecutor(user);
        };
        // Both buttons tell the controller first and close afterwards, so its cancel or choose
        // step is done before the entry's closed signal leads to executorDialogClosed().
        parts.actions.onCancel = [owner, close] {
            if (owner)
                owner->cancelExecutorSelection();
            close();
        };
        parts.actions.onConfirm = [owner, close] {
            if (owner)
                owner->chooseExecutor();
            close();
        };
        // A function and not a value: each call reads the picker again, so the marks can follow
        // togglePendingExecutor(). Without a controller there is no state to show.
        parts.state = [owner]() -> std::optional<SelectExecutorDialogBody::State> {
            if (!owner)
                return std::nullopt;
            SelectExecutorDialogBody::State state = TaskDialogs::executorListOf(owner->executorPicker);
            // The list is copied into the test, so isSelected answers from the choice as it stood
            // at this call and needs no controller afterwards.
            const QList<Me> pending = owner->executorPicker.pendingExecutors.value();
            state.isSelected = [pending](const Me &user) { return pending.contains(user); };
            return state;
        };
        return parts;
    });
    // Without an entry no closed signal will ever come, so the picker is told here that its dialog
    // is over.
    if (!entry) {
        journal.executorPicker.executorDialogClosed();
        return nullptr;
    }
    QObject::connect(entry, &OverlayEntry::closed, [owner] {
        if (owner)
            owner->executorPicker.executorDialogClosed();
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
    });
    return entry;
}

} // namespace

namespace JournalDialogs {

// Takes the choices and the current stage once, so that positions shown in the drop-down or on the
// wheel keep meaning the same stages while it is open. The drop-down hands over a choice as it is
// tapped; the wheel only notes its position, which is applied by the first callback given to the
// picker.
void openStagePicker(JournalPageController &journal, QWidget *anchor)
{
    QPointer<JournalPageController> owner(&journal);
    const QList<SectionStageSelection> choices = journal.stageChoices();
    if (choices.isEmpty()) {
        // Nothing to choose: the field does not stay in its open look.
        journal.setStepPickerOpen(false);
        return;
    }
    journal.setStepPickerOpen(true);
    const auto closed = [owner] {
        if (owner)
            owner->setStepPickerOpen(false);
    };
    const std::optional<SectionStageSelection> current = journal.selectedStage.value();
    if (CustomSizeSelection::isMoreThen550()) {
        DropdownOptions options;
        options.dialogWidth = 350;
        options.onDismissed = closed;
        OverlayEntry *menu = buildCustomDropdownDialogBuilder<SectionStageSelection>(
            anchor, [current](const SectionStageSelection &choice) { return current && choice == *current; },
            [choices](int i) { return choices.at(i); }, int(choices.size()),
            [choices](int i) { return choices.at(i).label(); },
            [owner](const SectionStageSelection &choice) {
                if (owner)
                    owner->updateSelectedStep(choice);
                if (QWidget *focused = QApplication::focusWidget())
                    focused->clearFocus();
            },
            options);
        // A menu that was not made cannot report its dismissal, so the open flag is cleared by
        // hand.
        if (!menu)
            closed();
        return;
    }
    QStringList titles;
    // The wheel starts on the current stage: with three choices and the third selected, start is
    // 2. With no selection, or one that is no longer among the choices, it stays 0.
    int start = 0;
    for (int i = 0; i < choices.size(); ++i) {
        titles.append(choices[i].label());
        if (current && choices[i] == *current)
            start = i;
    }
    // Shared by the wheel, which writes it, and the confirming callback, which reads it. It begins
    // at `start`, so confirming an unturned wheel picks the stage it opened on.
    auto noted = std::make_shared<int>(start);
    auto *wheel = new WheelPicker(titles, start, [noted](int index) { *noted = index; });
    OverlayEntry *picker = showCustomCupertinoPickerDialog(
        wheel,
        [owner, choices, noted] {
            if (!owner)
                return;
            owner->setStepPickerOpen(false);
            owner->updateSelectedStep(choices.at(*noted));
        },
        closed);
    if (!picker)
        closed();
}

OverlayEntry *showExecutorDialog(JournalPageController &journal)
{
    return showExecutorFilterDialog(journal);
}

OverlayEntry *showExecutorDialog(TaskForDayPageController &dayTasks)
{
    return showExecutorFilterDialog(dayTasks);
}

// Asks before generating. The loading look is read once, as the dialog is built, and does not
// follow a later change of isGeneratingTasks.
OverlayEntry *showGenerateDialog(JournalPageController &journal)
{
    QPointer<JournalPageController> owner(&journal);
    return showClosableKitDialog([owner](const LayerCloser &close) -> DialogFrame * {
        auto *dialog = new PurpleButtonCustomDialog(
            {.onCancel = close,
             .onConfirm =
                 [owner, close] {
                     // The flag is tested again at the tap, since a generation may have begun
                     // after the dialog was built; the dialog then stays open and no second one
                     // starts.
                     if (!owner || owner->isGeneratingTasks.value())
                         return;
                     // The dialog goes first; the generation shows its own overlay.
                     close();
                     launch(owner->generateTasksFromTechmap(), QStringLiteral("generateTasksFromTechmap"));
                 },
             .cancelLabel = translate(QStringLiteral("cancel_choose_step_dialog")),
             .confirmLabel = translate(QStringLiteral("generate_tasks_start")),
             .title = translate(QStringLiteral("generate_tasks_title")),
             .description = translate(QStringLiteral("generate_tasks_body")),
             .isLoading = owner && owner->isGeneratingTasks.value(),
             .onClose = close,
             .cancelLoading = false});
        dialog->setObjectName(QStringLiteral("GenerateTasksFromTechmapDialog"));
        return dialog;
    });
}

} // namespace JournalDialogs
