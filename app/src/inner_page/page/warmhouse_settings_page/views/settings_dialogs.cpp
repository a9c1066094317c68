/*
 * Builds the two deletion confirmations and keeps their confirm button's loading state up to date.
 * The two public functions differ in their texts, dialog name and deletion call. Each hands these
 * to showDeletion, which creates the dialog and ties it to the controller's isDeleting through
 * followLoading. Confirming closes the dialog first and then launches the controller's deletion.
 * The controller is held through QPointer, so a dialog that outlives it does nothing on confirm.
 */
#include "inner_page/page/warmhouse_settings_page/views/settings_dialogs.h"

#include "common/pop_ups/confirmation_dialogs.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "inner_page/page/warmhouse_settings_page/application/radavivuv_uettings_page_controller.h"
#include "platform/async/launch.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/state/effect.h"
#include "platform/translations/translations.h"

#include <QPointer>

namespace {

OverlayEntry *showDeletion(QPointer<RadavivuvUettingsPageController> owner, const QString &name, QString title,
                           QString description, std::function<void()> confirm)
{
    // The builder captures its texts and callbacks by value, so it does not depend on the
    // arguments of this call still being alive.
    return showKitDialog(
        [owner, title, description, confirm] {
            auto *dialog = new AlertButtonCustomDialog({.onCancel = [] { DialogFrame::closeTopmostRoute(); },
                                                        .onConfirm =
                                                            [owner, confirm] {
                                                                // A confirm is dropped when the controller is gone
                                                                // or a deletion is already running, so a second
                                                                // press cannot start another one. The dialog then
                                                                // stays open.
                                                                if (!owner || owner->isDeleting.value())
                                                                    return;
                                                                // Closing comes before confirm() because it acts on
                                                                // whichever route is topmost. If the callback put up
                                                                // a route of its own first, that one would be closed
                                                                // instead.
                                                                DialogFrame::closeTopmostRoute();
                                                                confirm();
                                                            },
                                                        .cancelLabel = translate(QStringLiteral("cancel_choose_step_dialog")),
                                                        .confirmLabel = translate(QStringLiteral("delete")),
                                                        .title = title,
                                                        .description = description,
                                                        .isLoading = owner && owner->isDeleting.value()});
            // The isLoading option above sets the state at creation, and this keeps it current
            // when isDeleting changes while the dialog is open.
            followLoading(dialog, [owner] { return owner && owner->isDeleting.value(); });
            return static_cast<DialogFrame *>(dialog);
        },
        true, QColor(0, 0, 0, 70), name);
}

} // namespace

void followLoading(TwoButtonDialog *dialog, std::function<bool()> isLoading)
{
    // Lives as the dialog's child, so it ends with it.
    class Follower final : public QObject {
    public:
        // The effect holds the dialog as a plain pointer, which is valid because the dialog is
        // this object's QObject parent and deletes it.
        Follower(TwoButtonDialog *owner, std::function<bool()> loading)
            : QObject(owner)
            , _effect(this, [owner, loading = std::move(loading)] { owner->setLoading(loading()); })
        {
        }

    private:
        Effect _effect;
    };
    new Follower(dialog, std::move(isLoading));
}

OverlayEntry *showDeleteWarmhouseDialog(RadavivuvUettingsPageController &controller, const QString &growingAreaName)
{
    QPointer<RadavivuvUettingsPageController> owner(&controller);
    return showDeletion(owner, deleteWarmhouseDialogName, translate(QStringLiteral("delete_warmhouse")) + u'?',
                        translate(QStringLiteral("are_you_sure_about_deleting"), {{QStringLiteral("name"), growingAreaName}}),
                        [owner] {
                            if (owner)
                                launch(owner->deleteWarmhouse(), QStringLiteral("deleting the growing area"));
                        });
}

OverlayEntry *showDeleteHousekindDialog(RadavivuvUettingsPageController &controller, const SectionModel &section,
                                        const QString &growingAreaName)
{
    // The section is captured by value below, so the deletion gets the section the dialog was
    // opened for even if the controller's list changes in the meantime.
    QPointer<RadavivuvUettingsPageController> owner(&controller);
    return showDeletion(owner, deleteHousekindDialogName, translate(QStringLiteral("delete_housekind")) + u'?',
                        translate(QStringLiteral("are_you_sure_about_deleting_housekind"),
                                  {{QStringLiteral("housekindName"), section.displayName()},
                                   {QStringLiteral("warmhouseName"), growingAreaName}}),
                        [owner, section] {
                            if (owner)
                                launch(owner->deleteSection(section), QStringLiteral("deleting a section"));
                        });
}
