/*
 * Opens the dialog for typing an indicator value by hand and remembers its overlay entry so that
 * closeOpen can close it later. The dialog edits the input controller held by the page's
 * indicators, and its confirm launches the send from there. The sending flag ties the two
 * together: it sets the button's first state, a follower passes on later changes, and a confirm is
 * ignored while it is set.
 */
#include "inner_page/page/warmhouse/pop_ups/user_input_data.h"

#include "common/models/indicator.h"
#include "common/pop_ups/input_dialogs.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "platform/async/launch.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/translations/translations.h"

#include <QPointer>
#include <QPropertyNotifier>

namespace {

// One slot shared by open and closeOpen. The QPointer turns null when the entry is destroyed by
// other means, so closeOpen never touches a dead one.
QPointer<OverlayEntry> &openUserInputDialog()
{
    static QPointer<OverlayEntry> entry;
    return entry;
}

// Keeps the dialog's button in step with the sending flag while the dialog lives.
class SendingFollower : public QObject {
public:
    SendingFollower(CustomDialogWithUserDataUnput *dialog, InnerGrowingAreaPageController &controller)
        : QObject(dialog)
    {
        const QPointer<CustomDialogWithUserDataUnput> guard(dialog);
        const QPointer<InnerGrowingAreaPageController> owner(&controller);
        // A notifier reports changes only, so the starting state comes from params.isLoading in
        // open(). The returned object has to be kept: destroying it ends the subscription, which
        // happens together with the dialog that owns this follower.
        _notifier = controller.indicators().isManualValueSending.addNotifier([guard, owner] {
            if (guard && owner)
                guard->setLoading(owner->indicators().isManualValueSending.value());
        });
    }

private:
    QPropertyNotifier _notifier;
};

} // namespace

QString UserInputData::title(const QString &indicator)
{
    return IndicatorHelper::getTitle(indicator) + QStringLiteral(" (") + IndicatorHelper::getSymbolNoSpace(indicator)
        + u')';
}

OverlayEntry *UserInputData::open(InnerGrowingAreaPageController &controller, const QString &indicator)
{
    const QPointer<InnerGrowingAreaPageController> owner(&controller);
    // Both names are copied at opening, so the sentence keeps naming the area and section that
    // were selected then.
    const QString areaName = controller.currentGrowingAreaNameOrEmpty();
    const QString sectionName = controller.selectedSection.value() ? controller.selectedSection.value()->displayName() : QString();
    OverlayEntry *entry = showKitDialog([owner, indicator, areaName, sectionName]() -> DialogFrame * {
        CustomDialogWithUserDataUnput::Params params;
        params.onDone = [owner, indicator] {
            if (owner && !owner->indicators().isManualValueSending.value())
                launch(owner->indicators().postManualSensorState(indicator), QStringLiteral("UserInputData.postManualSensorState"));
        };
        params.doneLabel = translate(QStringLiteral("add"));
        params.title = title(indicator);
        params.description = translate(QStringLiteral("user_input_data_body"),
                                       {{QStringLiteral("markTitle"), IndicatorHelper::getTitle(indicator)},
                                        {QStringLiteral("warmhouseTitle"), areaName},
                                        {QStringLiteral("housekindTitle"), sectionName}});
        params.unitLabel = IndicatorHelper::getSymbol(indicator);
        params.isLoading = owner && owner->indicators().isManualValueSending.value();
        params.controller = owner ? &owner->indicators().manualInputController : nullptr;
        auto *dialog = new CustomDialogWithUserDataUnput(std::move(params));
        if (owner)
            new SendingFollower(dialog, *owner);
        return dialog;
    });
    // Only the latest dialog is remembered, and a null result clears the slot.
    openUserInputDialog() = entry;
    return entry;
}

void UserInputData::closeOpen()
{
    if (OverlayEntry *entry = openUserInputDialog()) {
        // Cleared before closing, so a call that comes back here during close() finds nothing left
        // to close.
        openUserInputDialog() = nullptr;
        entry->close();
    }
}
