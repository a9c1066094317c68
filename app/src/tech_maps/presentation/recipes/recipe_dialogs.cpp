/*
 * Builds two delete confirmations on showKitDialog. Each passes a builder that fills
 * TwoButtonDialogParams, and each keeps the overlay entry behind a shared pointer, because the
 * button callbacks need the entry that only the return of showKitDialog provides. The recipe
 * dialog waits for a coroutine and shares its progress between the callbacks through that state.
 * The tank dialog runs a plain callback and needs just the entry.
 */
#include "tech_maps/presentation/recipes/recipe_dialogs.h"

#include "common/pop_ups/confirmation_dialogs.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "platform/async/launch.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/translations/translations.h"

#include <QPointer>

#include <memory>

namespace {

// Shared by the button callbacks and the running delete, so it lives on if the dialog is closed
// while the delete is still under way. Both QPointers turn null when their object is destroyed,
// hence the tests before each use.
struct DeleteDialogState {
    QPointer<OverlayEntry> entry;
    QPointer<TwoButtonDialog> dialog;
    bool deleting = false;

    void close() const
    {
        if (entry && !entry->isClosed())
            entry->close();
    }
};

QCoro::Task<> runDelete(std::shared_ptr<DeleteDialogState> state, std::function<QCoro::Task<bool>()> remove)
{
    state->deleting = true;
    if (state->dialog)
        state->dialog->setLoading(true);
    // The bool result is dropped: a delete that returns false closes the dialog just as one that
    // returns true does. An exception instead ends the loading state, leaves the dialog open and
    // passes on to the caller.
    try {
        auto removing = remove();
        co_await std::move(removing);
    } catch (...) {
        state->deleting = false;
        if (state->dialog)
            state->dialog->setLoading(false);
        throw;
    }
    state->deleting = false;
    state->close();
}

} // namespace

OverlayEntry *showDeleteRecipeDialog(const QString &sectionVarietyName, const QString &growingAreaName,
                                     std::function<QCoro::Task<bool>()> remove, std::function<void()> cancel)
{
    auto state = std::make_shared<DeleteDialogState>();
    const Translations::Parameters names{{QStringLiteral("sectionVarietyName"), sectionVarietyName},
                                         {QStringLiteral("growingAreaName"), growingAreaName}};
    state->entry = showKitDialog([state, names, remove, cancel] {
        TwoButtonDialogParams params;
        params.title = translate(QStringLiteral("delete_decipe_title"), names);
        params.description = translate(QStringLiteral("delete_decipe_description"), names);
        params.cancelLabel = translate(QStringLiteral("cancel_choose_step_dialog"));
        params.confirmLabel = translate(QStringLiteral("delete"));
        params.onConfirm = [state, remove] {
            if (state->deleting)
                return;
            launch(runDelete(state, remove), QStringLiteral("deleting a recipe"));
        };
        params.onCancel = [state, cancel] {
            if (cancel)
                cancel();
            // If cancelling has already let the delete finish, the entry is closed by now and the
            // isClosed test makes this call a no-op. While the delete still runs, closing is left
            // to runDelete.
            if (!state->deleting)
                state->close();
        };
        params.onClose = [state] { state->close(); };
        auto *dialog = new AlertButtonCustomDialog(std::move(params));
        dialog->setObjectName(QStringLiteral("deleteRecipeDialog"));
        state->dialog = dialog;
        return dialog;
    });
    return state->entry;
}

OverlayEntry *showDeleteTankDialog(const QString &tankName, const QString &stageName, std::function<void()> remove)
{
    // Allocated before the dialog exists and filled when showKitDialog returns, so the close
    // lambda looks at the entry when a button is pressed, not when the dialog is built.
    auto entry = std::make_shared<QPointer<OverlayEntry>>();
    *entry = showKitDialog([entry, tankName, stageName, remove] {
        TwoButtonDialogParams params;
        params.title = translate(QStringLiteral("delete_tank_header"), {{QStringLiteral("name"), tankName}});
        params.description = translate(QStringLiteral("delete_tank_description"),
                                       {{QStringLiteral("name"), tankName}, {QStringLiteral("stageName"), stageName}});
        params.cancelLabel = translate(QStringLiteral("cancel_choose_step_dialog"));
        params.confirmLabel = translate(QStringLiteral("delete"));
        const auto close = [entry] {
            if (*entry && !(*entry)->isClosed())
                (*entry)->close();
        };
        params.onCancel = close;
        params.onClose = close;
        params.onConfirm = [close, remove] {
            close();
            if (remove)
                remove();
        };
        auto *dialog = new AlertButtonCustomDialog(std::move(params));
        dialog->setObjectName(QStringLiteral("deleteTankDialog"));
        return dialog;
    });
    return *entry;
}
