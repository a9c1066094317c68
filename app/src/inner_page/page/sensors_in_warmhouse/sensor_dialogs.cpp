/*
 * Opens the three overlays of the sensor settings: a guide sheet, a delete question and a
 * reconnect question. Each function builds the content, shows it and returns the overlay entry to
 * the caller. The two questions pass confirmation on to the settings controller and mirror one of
 * its properties as the dialog's loading state, first through the parameters and then through a
 * notifier. Callbacks may outlive the controller, the dialog or the entry, so they hold these
 * through QPointer and do nothing once the target is gone.
 */
#include "inner_page/page/sensors_in_warmhouse/sensor_dialogs.h"

#include "common/pop_ups/bottom_sheets/bottom_sheets.h"
#include "common/pop_ups/confirmation_dialogs.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/guide_sheets/bottom_sheet_text_cards.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_pieces.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_settings_page_controller.h"
#include "platform/async/launch.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPropertyNotifier>
#include <QVBoxLayout>

namespace {

// Keeps a property notifier alive exactly as long as the widget it updates.
class NotifierHolder : public QObject {
public:
    explicit NotifierHolder(QObject *parent)
        : QObject(parent)
    {
    }
    // Destroying a QPropertyNotifier ends its subscription, so the value returned by addNotifier
    // has to be stored. As a child of the dialog, the holder is deleted with it and the callback
    // stops.
    QPropertyNotifier notifier;
};

} // namespace

namespace SensorDialogs {

// Builds the column from top to bottom with explicit spacings, then hands the finished widget to
// the bottom sheet. The content has no parent until then.
OverlayEntry *showSettingsGuide()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("sensorSettingsGuide"));
    auto *column = new QVBoxLayout(content);
    // The guide cards keep 20 on either side themselves; the texts and the button get the same.
    column->setContentsMargins(0, 24, 0, 24);
    column->setSpacing(0);
    auto *header = new StyledLabel(translate(QStringLiteral("sensor_settings_guide_header")),
                                   KitText::style(KitColors::black, 20, 400), content);
    header->setWordWrap(true);
    header->setContentsMargins(20, 0, 20, 0);
    column->addWidget(header);
    column->addSpacing(8);
    auto *description = new StyledLabel(translate(QStringLiteral("sensor_settings_guide_description")),
                                        KitText::style(KitColors::secondaryText, 14, 300), content);
    description->setWordWrap(true);
    description->setContentsMargins(20, 0, 20, 0);
    column->addWidget(description);
    column->addSpacing(20);
    auto *reconnect = new BottomSheetSettingsGuideCard(translate(QStringLiteral("sensor_settings_guide_reconnect_header")),
                                                       translate(QStringLiteral("sensor_settings_guide_reconnect_description")),
                                                       new UpdateSmallIcon, content);
    reconnect->setObjectName(QStringLiteral("guideReconnect"));
    column->addWidget(reconnect);
    column->addSpacing(16);
    auto *remove = new BottomSheetSettingsGuideCard(translate(QStringLiteral("sensor_settings_guide_delete_header")),
                                                    translate(QStringLiteral("sensor_settings_guide_delete_description")),
                                                    new DeleteSmallIcon, content);
    remove->setObjectName(QStringLiteral("guideDelete"));
    column->addWidget(remove);
    // The stretch takes up spare height and pushes the button to the bottom, while the fixed 24
    // keeps a gap even when no height is spare.
    column->addStretch(1);
    column->addSpacing(24);
    // The button needs the entry before the sheet exists, so its callback shares a holder that is
    // filled in when the sheet is shown. The QPointer inside does not own the entry and turns null
    // when the entry is deleted.
    auto entry = std::make_shared<QPointer<OverlayEntry>>();
    auto *ok = new WhiteButton({.onPressed = [entry] {
                                    if (*entry)
                                        (*entry)->close();
                                },
                                .label = translate(QStringLiteral("ok"))},
                               content);
    ok->setObjectName(QStringLiteral("guideOk"));
    ok->setMinimumHeight(48);
    auto *okRow = new QHBoxLayout;
    okRow->setContentsMargins(20, 0, 20, 0);
    okRow->addWidget(ok);
    column->addLayout(okRow);
    *entry = showCustomBottomSheet(content, 0.64);
    return *entry;
}

// Confirming starts the deletion but does not close the dialog from here; meanwhile the dialog
// shows the controller's isDeleting state.
OverlayEntry *showDeleteDialog(SensorSettingsPageController &controller, const Sensors &sensor)
{
    // The dialog may still be open when the controller is destroyed, so the callbacks check this
    // pointer before using it.
    const QPointer<SensorSettingsPageController> owner(&controller);
    TwoButtonDialogParams params{
        .onCancel = [] { DialogFrame::closeTopmostRoute(); },
        .onConfirm =
            [owner, sensor] {
                // The sensor is captured by value, so the deletion does not depend on the caller's
                // reference, which may be gone by the time the button is pressed.
                if (owner)
                    launch(owner->deleteSensor(sensor), QStringLiteral("SensorSettingsPageController.deleteSensor"));
            },
        .cancelLabel = translate(QStringLiteral("cancel_choose_step_dialog")),
        .confirmLabel = translate(QStringLiteral("delete")),
        .title = translate(QStringLiteral("delete_sensor")) + u'?',
        .description = translate(QStringLiteral("are_you_sure_about_deleting_sensor"),
                                 {{QStringLiteral("sensorName"), sensor.title},
                                  {QStringLiteral("warmhouseName"), controller.growingAreaName()}}),
        .isLoading = controller.isDeleting.value(),
    };
    // The builder below fills this local by reference, so it has to run before showKitDialog
    // returns. The check after the call covers the case where no dialog was made.
    QPointer<AlertButtonCustomDialog> dialog;
    OverlayEntry *entry = showKitDialog([params, &dialog]() -> DialogFrame * {
        dialog = new AlertButtonCustomDialog(params);
        dialog->setObjectName(QStringLiteral("deleteSensorDialog"));
        return dialog;
    });
    if (dialog) {
        // The parameters carried the loading state at opening time, and the notifier reports later
        // changes. Both pointers are checked because either object can go first.
        const QPointer<AlertButtonCustomDialog> shown = dialog;
        (new NotifierHolder(dialog))->notifier = controller.isDeleting.addNotifier([shown, owner] {
            if (shown && owner)
                shown->setLoading(owner->isDeleting.value());
        });
    }
    return entry;
}

// Cancelling and the close button both close this very entry. Confirming only tells the
// controller, and the dialog then waits with its loading state until something closes it.
OverlayEntry *showReconnectDialog(SensorSettingsPageController &controller, const Sensors &sensor)
{
    const QPointer<SensorSettingsPageController> owner(&controller);
    QStringList points;
    // Builds the translation keys ending in 1, 2 and 3, so the three texts must exist under those
    // numbers.
    for (int point = 1; point <= 3; ++point)
        points.append(translate(QStringLiteral("reconnect_device_descriptionPoint_") + QString::number(point)));
    // The list has a gap of 8 under each point and insets of 27 and 18. It is one widget
    // travelling inside the copied parameters, so it can serve a single dialog and the builder
    // must not run twice.
    auto *steps = new BulletPointList(points, 8, 27, 18);
    // Filled after the dialog is shown, since the close callback has to be part of the parameters
    // that create it.
    auto entryHolder = std::make_shared<QPointer<OverlayEntry>>();
    const auto close = [entryHolder] {
        if (*entryHolder)
            (*entryHolder)->close();
    };
    QPointer<PurpleButtonCustomDialogAddionalText> dialog;
    TwoButtonDialogParams params{
        .onCancel = close,
        .onConfirm =
            [owner] {
                if (owner)
                    owner->confirmReconnect();
            },
        .cancelLabel = translate(QStringLiteral("cancel_choose_step_dialog")),
        .confirmLabel = translate(QStringLiteral("reconnect_system_submit")),
        .title = translate(QStringLiteral("reconnect_system_submit")) + u' ' + sensor.title + u'?',
        .description = translate(QStringLiteral("reconnect_device_description")),
        // A reconnection asked for on this page is still awaited: a second dialog waits too.
        .isLoading = controller.isReconnectRequested.value(),
        .onClose = close,
        .steps = steps,
    };
    *entryHolder = showKitDialog([params, &dialog]() -> DialogFrame * {
        dialog = new PurpleButtonCustomDialogAddionalText(params);
        dialog->setObjectName(QStringLiteral("reconnectSensorDialog"));
        return dialog;
    });
    if (*entryHolder) {
        // Listening to the entry itself catches a close by any route, not just the two buttons.
        // The entry is also the context object, so the connection ends with it.
        QObject::connect(*entryHolder, &OverlayEntry::closed, *entryHolder, [owner](const QVariant &) {
            if (owner)
                owner->afterReconnectDialogClosed();
        });
    }
    if (dialog) {
        // Later changes of isReconnectRequested reach the dialog here, as with isDeleting in the
        // delete question.
        const QPointer<PurpleButtonCustomDialogAddionalText> shown = dialog;
        (new NotifierHolder(dialog))->notifier = controller.isReconnectRequested.addNotifier([shown, owner] {
            if (shown && owner)
                shown->setLoading(owner->isReconnectRequested.value());
        });
    }
    return *entryHolder;
}

} // namespace SensorDialogs
