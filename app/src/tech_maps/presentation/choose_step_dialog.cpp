/*
 * Builds and shows the dialog that confirms a stage or skips the choice, and words its text.
 * Confirming launches the controller's move to the next page, cancelling stops the request and
 * closes the dialog. The controller's updating flag drives the loading state throughout, and the
 * callbacks hold the controller weakly because it may go before the dialog does.
 */
#include "tech_maps/presentation/choose_step_dialog.h"

#include "common/pop_ups/confirmation_dialogs.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "platform/async/launch.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/state/effect.h"
#include "platform/translations/translations.h"
#include "tech_maps/application/choose_step_controller.h"

#include <QPointer>

namespace {

// Keeps the dialog's loading state in step with the controller's updating flag for as
// long as the dialog lives.
class UpdatingFollower final : public QObject {
public:
    // Being a child of the dialog, the follower dies with it, so the effect can hold the dialog as
    // a plain pointer; the controller has its own lifetime and is tested on each run.
    UpdatingFollower(TwoButtonDialog *dialog, QPointer<ChooseStepController> owner)
        : QObject(dialog)
        , _effect(this, [dialog, owner] {
            if (owner)
                dialog->setLoading(owner->isStageUpdating.value());
        })
    {
    }

private:
    Effect _effect;
};

DialogFrame *buildChooseStepDialog(QPointer<ChooseStepController> owner, const StageModel &stage, const QString &title,
                                   bool skip)
{
    auto *dialog = new PurpleButtonCustomDialog(
        {.onCancel =
             [owner] {
                 // Only the request depends on the controller; the dialog closes even when the
                 // controller is already gone.
                 if (owner)
                     owner->cancelChooseStepRequest();
                 DialogFrame::closeTopmostRoute();
             },
         .onConfirm =
             [owner, stage] {
                 // The flag is read at the moment of the tap, so a second confirmation during an
                 // update starts nothing. The stage was captured by value and does not depend on
                 // the caller's object.
                 if (owner && !owner->isStageUpdating.value())
                     launch(owner->moveToHouseKindPage(stage), QStringLiteral("confirming the stage"));
             },
         .cancelLabel = translate(QStringLiteral("cancel_choose_step_dialog")),
         .confirmLabel = translate(skip ? QStringLiteral("skip") : QStringLiteral("choose_choose_step_dialog")),
         .title = translate(skip ? QStringLiteral("skip_stage_dialog_header") : QStringLiteral("header_choose_step_dialog")),
         .description = chooseStepDescription(stage, title, skip),
         .isLoading = owner && owner->isStageUpdating.value(),
         .cancelLoading = false});
    new UpdatingFollower(dialog, owner);
    return dialog;
}

} // namespace

QString chooseStepDescription(const StageModel &stage, const QString &techmapTitle, bool skip)
{
    // The skip text names only the map, so the stage is not read here.
    if (skip)
        return translate(QStringLiteral("skip_stage_dialog_description"), {{QStringLiteral("techmapTitle"), techmapTitle}});
    const QString stageName =
        stage.type == StageType::initial ? translate(QStringLiteral("preparation_for_work_header")) : stage.name;
    return translate(QStringLiteral("description_choose_step_dialog"),
                     {{QStringLiteral("stageName"), stageName}, {QStringLiteral("techmapTitle"), techmapTitle}});
}

OverlayEntry *showChooseStepDialog(ChooseStepController &controller, const StageModel &stage,
                                   const QString &techmapTitle, bool skip)
{
    // The builder and the callbacks copy this guarded pointer, since capturing the reference would
    // dangle if the controller were destroyed first.
    QPointer<ChooseStepController> owner(&controller);
    return showKitDialog([owner, stage, techmapTitle, skip] { return buildChooseStepDialog(owner, stage, techmapTitle, skip); },
                         true, QColor(0, 0, 0, 70), chooseStepDialogName);
}
