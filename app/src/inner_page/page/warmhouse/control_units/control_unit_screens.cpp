/*
 * Puts the control-unit screens on display: an opener frames its widget as a kit dialog, a pushed
 * page, a bottom sheet or an overlay, and those with a `wide` flag choose between two of these.
 * New screens receive the controller by reference, while the callbacks that act on it later hold a
 * QPointer and do nothing once it is gone. The detach request runs through
 * controller.controlUnits(): the dialog starts it, mirrors its progress on the button and cancels
 * it on closing. The helpers in the unnamed namespace supply the sheet, the chip and the dialogs
 * that the openers share.
 */
#include "inner_page/page/warmhouse/control_units/control_unit_screens.h"

#include "common/pop_ups/bottom_sheets/bottom_sheets.h"
#include "common/pop_ups/confirmation_dialogs.h"
#include "common/pop_ups/custom_dialog_header_text.h"
#include "common/pop_ups/one_button_dialogs.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/pop_ups/support/link_openers.h"
#include "common/pop_ups/web_overlay_dialog_barrier.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/containers/tinted_container.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_paint.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/warmhouse/control_units/control_unit_attach_screens.h"
#include "inner_page/page/warmhouse/control_units/control_unit_views.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/state/effect.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// An alpha of 138 out of 255 is 0.541, which gives the 54 %.
const QColor attachBarrier(0, 0, 0, 138); // 54 %

// A sheet of the narrow confirmations: title, the body and a white "go".
class ConfirmationSheet : public QWidget {
public:
    // `middle` may be null. Otherwise the sheet adopts it, so the caller hands over a widget
    // without a parent, and the second 12 px gap is added only along with it.
    ConfirmationSheet(const QString &title, double titleSize, QWidget *middle, const QString &text)
    {
        auto *column = new QVBoxLayout(this);
        // The sheet draws the grab handle above.
        column->setContentsMargins(20, 2, 20, 20);
        column->setSpacing(0);
        auto *heading = new StyledLabel(title, KitText::style(KitColors::black, titleSize, 400), this);
        heading->setWordWrap(true);
        column->addWidget(heading);
        column->addSpacing(12);
        if (middle) {
            middle->setParent(this);
            column->addWidget(middle, 0, Qt::AlignLeft);
            column->addSpacing(12);
        }
        auto *body = new StyledLabel(text, KitText::style(KitColors::black, 16, 300), this);
        body->setWordWrap(true);
        column->addWidget(body);
        column->addSpacing(24);
        // The navigator is looked up on the press, not when the sheet is built, and a press
        // without one does nothing.
        auto *go = new WhiteButton(ButtonOptions{.onPressed = [] {
                                                     if (Navigator *navigator = Navigator::instance())
                                                         navigator->back();
                                                 },
                                                 .label = translate(QStringLiteral("go"))},
                                   this);
        go->setFixedHeight(48);
        column->addWidget(go);
        // The sheet's height is set from outside as a fraction, so any height left over collects
        // here and the texts stay at the top.
        column->addStretch(1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        KitPaint::flatFill(painter, KitColors::page);
        // The rectangle reaches 10 px below the widget, as much as the corner radius. On a sheet
        // 300 px high it ends at 310, so the lower curves are clipped away and only the top
        // corners look round.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0, 0, 0, 10), 10, 10);
    }
};

// The grey chip picturing the add-sensor button.
QWidget *sensorChip()
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto *plus = new QLabel(content);
    plus->setPixmap(KitIcon{QStringLiteral(":/assets/icons/plus-lg.svg"), KitColors::black}.pixmap(QSize(18, 18)));
    row->addWidget(plus);
    row->addWidget(new StyledLabel(translate(QStringLiteral("sensor")), KitText::style(KitColors::black, 14, 300), content));
    // Returned without a parent, since the ConfirmationSheet constructor sets it. No tap handler
    // is passed: the chip is a picture, not a button.
    return new TintedContainer(content, TintedContainer::Look{.fill = KitColors::inactive, .radius = 8,
                                                              .padding = QMargins(16, 8, 16, 8)});
}

void showOneButtonConfirmation(const QString &title, const QString &description, bool small)
{
    const auto close = [] { DialogFrame::closeTopmostRoute(); };
    // The builder holds copies of the texts, so it does not depend on the caller's strings.
    // `small` changes only the button variant; header and closing are the same.
    showKitDialog([title, description, small, close]() -> DialogFrame * {
        OneButtonDialogParams params{.onPressed = close, .buttonLabel = translate(QStringLiteral("go"))};
        auto *header = new CustomDialogHeaderText(title, description);
        if (small)
            return new OneButtonCustomDialogWithWhiteSmallButton(params, header);
        return new OneButtonCustomDialogWithWhiteButton(params, header);
    });
}

// The detach confirmation: the confirming button loads while the request runs, and the
// request is cancelled whenever the dialog goes away.
class DetachControlUnitDialog : public AlertButtonCustomDialog {
public:
    DetachControlUnitDialog(InnerGrowingAreaPageController &controller, TwoButtonDialogParams params)
        : AlertButtonCustomDialog(std::move(params))
    {
        // The signal is read inside the effect, so the button's loading state follows the
        // controller and nobody has to tell the dialog that the request began or ended.
        _effect = std::make_unique<Effect>(this, [this, &controller] { setLoading(controller.controlUnits().isDetachingControlUnit.value()); });
    }

private:
    // Owned by the dialog and destroyed before its base class, so the effect cannot call
    // setLoading on a dialog that is already gone.
    std::unique_ptr<Effect> _effect;
};

} // namespace

namespace ControlUnitScreens {

void openSelectionStep(InnerGrowingAreaPageController &controller, bool wide)
{
    Navigator *navigator = Navigator::instance();
    if (!navigator)
        return;
    const QPointer<InnerGrowingAreaPageController> owner(&controller);
    if (wide) {
        // This dialog and the page below carry different names, so code that looks a step up by
        // name has to know which form was opened.
        showKitDialog([&controller]() -> DialogFrame * { return new ControlUnitSelectionDialog(controller); }, true,
                      attachBarrier, selectionDialogName);
        return;
    }
    // The page factory tests the controller when it runs. It has to return a widget in any case,
    // so a controller that is gone yields an empty one.
    navigator->toPage({.name = selectionPageName,
                       .page = [owner]() -> QWidget * { return owner ? new ControlUnitSelectionPage(*owner) : new QWidget; }});
}

void openZoneStep(InnerGrowingAreaPageController &controller, bool wide)
{
    Navigator *navigator = Navigator::instance();
    if (!navigator)
        return;
    const QPointer<InnerGrowingAreaPageController> owner(&controller);
    if (wide) {
        showKitDialog([&controller]() -> DialogFrame * { return new ControlUnitZoneSelectionDialog(controller); },
                      true, attachBarrier, zoneSelectionDialogName);
        return;
    }
    // As in step 1, the factory checks the guarded pointer when it runs and falls back to an empty
    // widget.
    navigator->toPage(
        {.name = zoneSelectionPageName,
         .page = [owner]() -> QWidget * { return owner ? new ControlUnitZoneSelectionPage(*owner) : new QWidget; }});
}

void openConsultationDialog(InnerGrowingAreaPageController &controller, const QString &message)
{
    // The message is copied into the builder. The barrier is transparent here, while the two
    // attach steps dim what lies behind them.
    showKitDialog([&controller, message]() -> DialogFrame * { return new NoControlUnitConsultationDialog(controller, message); },
                  true, Qt::transparent, consultationDialogName);
}

OverlayEntry *openControlUnitsOverlay(InnerGrowingAreaPageController &controller)
{
    if (!Navigator::instance())
        return nullptr;
    const QPointer<InnerGrowingAreaPageController> owner(&controller);
    // The callback handed to the builder is ignored, because closing through it would leave the
    // controller holding an entry for an overlay that is no longer there.
    return WebOverlayDialogBarrier::show([owner](std::function<void()>) -> QWidget * {
        // Closing goes through the controller, which forgets its entry.
        const auto close = [owner] {
            if (owner)
                owner->controlUnits().removeControlUnitsOverlay();
        };
        return owner ? new ControlUnitsOverlayDialog(*owner, close) : new QWidget;
    });
}

void openDetachDialog(InnerGrowingAreaPageController &controller, const QString &)
{
    const QPointer<InnerGrowingAreaPageController> owner(&controller);
    // Read once, so the question keeps naming the same area even if the controller's current area
    // changes while the dialog is open.
    const QString name = controller.currentGrowingAreaNameOrEmpty();
    OverlayEntry *entry = showKitDialog([&controller, owner, name]() -> DialogFrame * {
        TwoButtonDialogParams params{
            .onCancel =
                [owner] {
                    // The request is cancelled before the route closes. With the controller gone
                    // the dialog still closes.
                    if (owner)
                        owner->controlUnits().cancelDetachControlUnit();
                    DialogFrame::closeTopmostRoute();
                },
            .onConfirm =
                [owner] {
                    // Confirming does not close the dialog: it stays up so that its button can
                    // show the loading state until the request ends.
                    if (owner)
                        launch(owner->controlUnits().detachControlUnit(), QStringLiteral("detachControlUnit"));
                },
            .cancelLabel = translate(QStringLiteral("cancel_choose_step_dialog")),
            .confirmLabel = translate(QStringLiteral("detach")),
            .title = translate(QStringLiteral("detach_control_unit")) + u'?',
            .description = translate(QStringLiteral("detach_control_unit_confirmation"),
                                     {{QStringLiteral("growingAreaName"), name}}),
        };
        return new DetachControlUnitDialog(controller, std::move(params));
    }, true, Qt::transparent, detachDialogName);
    // The closed signal covers the ways out that bypass the cancel button. A press on cancel can
    // reach cancelDetachControlUnit() twice, once from the button and once from here, so that
    // method has to accept a repeated call. Without an entry there is nothing to listen to.
    if (entry) {
        QObject::connect(entry, &OverlayEntry::closed, &controller, [owner](const QVariant &) {
            if (owner)
                owner->controlUnits().cancelDetachControlUnit();
        });
    }
}

void openOfflineDialog(const QString &growingAreaName)
{
    // The dialog needs only the area's name, which is copied, so it keeps no tie to the
    // controller.
    showKitDialog([growingAreaName]() -> DialogFrame * { return new ControlUnitOfflineDialog(growingAreaName); }, true,
                  attachBarrier);
}

void openSupportChooser()
{
    launch(WhatsAppLink::openWhatsAppHelp(), QStringLiteral("ControlUnitScreens.openSupportChooser"));
}

void showAttachSensorsHint(bool wide)
{
    // Checked before any widget is made: the sheet below is created without a parent and would
    // have no owner if nothing could show it.
    if (!Navigator::instance())
        return;
    if (wide) {
        showOneButtonConfirmation(translate(QStringLiteral("continue_in_mobile_app")),
                                  translate(QStringLiteral("control_unit_sensors_continue_mobile_description")), true);
        return;
    }
    // The narrow form differs in content too: it pictures the sensor button and explains it, while
    // the wide form sends the user to the mobile app. The sheet takes half the height.
    showBottomSheetForSmallScreens(new ConfirmationSheet(translate(QStringLiteral("one_more_important_step")), 20,
                                                         sensorChip(),
                                                         translate(QStringLiteral("attach_available_sensors_button_description"))),
                                   0.5);
}

void showConsultationRequestSent(bool wide)
{
    if (!Navigator::instance())
        return;
    if (wide) {
        showOneButtonConfirmation(translate(QStringLiteral("consultation_request_sent")),
                                  translate(QStringLiteral("consultation_request_sent_description")), false);
        return;
    }
    // No middle widget here, so the heading is followed directly by the body, and a slightly lower
    // sheet of 0.45 is enough.
    showBottomSheetForSmallScreens(new ConfirmationSheet(translate(QStringLiteral("consultation_request_sent")), 18, nullptr,
                                                         translate(QStringLiteral("consultation_request_sent_description"))),
                                   0.45);
}

void showInformationSheet(const QString &title, double titleSize, const QString &text, double heightFraction)
{
    if (!Navigator::instance())
        return;
    showBottomSheetForSmallScreens(new ConfirmationSheet(title, titleSize, nullptr, text), heightFraction);
}

} // namespace ControlUnitScreens
