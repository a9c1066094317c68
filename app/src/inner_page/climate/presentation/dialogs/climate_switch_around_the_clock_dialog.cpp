/*
 * Asks for confirmation and runs the caller's coroutine only after a yes. The dialog's buttons and
 * the waiting coroutine share one flag: confirming sets it and closes the route, cancelling only
 * closes the route. The coroutine reads the flag once the entry's result has arrived, so closing
 * without a confirmation counts as a no.
 */
#include "inner_page/climate/presentation/dialogs/climate_switch_around_the_clock_dialog.h"

#include "common/pop_ups/confirmation_dialogs.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "platform/navigation/pending_result.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/translations/translations.h"

#include <memory>

QCoro::Task<> showClimateSwitchAroundTheClockDialog(std::function<QCoro::Task<>()> onConfirm)
{
    const auto confirmed = std::make_shared<bool>(false);
    OverlayEntry *entry = showKitDialog(
        [confirmed]() -> DialogFrame * {
            TwoButtonDialogParams params{
                .onCancel = [] { DialogFrame::closeTopmostRoute(); },
                .onConfirm =
                    [confirmed] {
                        *confirmed = true;
                        // The flag is set before the route closes, so the coroutine finds it set
                        // however soon the closing resumes it.
                        DialogFrame::closeTopmostRoute();
                    },
                .cancelLabel = translate(QStringLiteral("cancel_choose_step_dialog")),
                .confirmLabel = translate(QStringLiteral("switch_climate_mode")),
                .title = translate(QStringLiteral("switch_to_around_the_clock_question")),
                .description = translate(QStringLiteral("switch_to_around_the_clock_warning_description")),
            };
            return new PurpleButtonCustomDialog(params);
        },
        false);
    if (!entry)
        co_return;
    // The dialog is gone before the save starts, so its success overlay shows on the page.
    const PendingResult closed = entry->result();
    co_await closed;
    if (*confirmed && onConfirm)
        co_await onConfirm();
}
