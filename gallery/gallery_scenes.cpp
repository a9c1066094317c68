/*
 * Builds the gallery's list of named scenes, each a page and, for the dialogs and overlays, an
 * action that opens something above it. The entries hold functions, so widgets are made when a
 * scene's functions are called, not when the list is. Three pages lay out buttons, marks and texts
 * in their various states; the dialog scenes share one backdrop and mostly start from the same
 * sample parameters, changing their own copy. Scenes built elsewhere are appended at the end.
 */
#include "gallery_scenes.h"
#include "ui_kit_dialog_scenes.h"

#include "common/pop_ups/confirmation_dialogs.h"
#include "common/pop_ups/custom_dialog_header_text.h"
#include "common/pop_ups/empty_pop_up.h"
#include "common/pop_ups/input_dialogs.h"
#include "common/widgets/text/text_editing_controller.h"
#include "common/pop_ups/no_button_custom_dialog_with_black_button_with_child.h"
#include "common/pop_ups/offline/no_internet_connection_pop_up.h"
#include "common/pop_ups/one_button_dialogs.h"
#include "common/pop_ups/savings/close_page_data_did_not_save.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/pop_ups/support/messenger_show_dialog.h"
#include "common/pop_ups/web_overlay_dialog_barrier.h"
#include "common/pop_ups/location_permission.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/styles/text_style_selector.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/checkbox/custom_check_box.h"
#include "common/widgets/checkbox/zelv_radio.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/text/middle_ellipsis_text.h"
#include "common/widgets/text/overflow_tooltip_text.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/tooltip/registry_styled_tooltip.h"
#include "common/widgets/tooltip/tooltip_bubble.h"

#include <QEnterEvent>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace {

// Wraps the content in a scroll area on a coloured page. The scroll area takes ownership of the
// content and the page's layout that of the scroll area, so the caller has only the returned page,
// which has no parent, to look after. The content should have its layout before it comes here, as
// QScrollArea asks of a widget handed to setWidget.
QWidget *pageWith(QWidget *content, QColor background = KitColors::page)
{
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, background);
    page->setPalette(palette);
    auto *scroll = new QScrollArea;
    scroll->setWidget(content);
    // The content follows the viewport's width, which lets stretched columns and wrapped captions
    // use the room; it scrolls once its minimum size no longer fits.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setAutoFillBackground(false);
    // This has to come after setWidget, which turns the content's background filling on. With the
    // viewport and the content both unfilled, the page's colour shows through.
    content->setAutoFillBackground(false);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    return page;
}

// Wrapping lets a long text grow downwards instead of forcing its column wide. The label has no
// parent until a layout or a dialog takes it.
StyledLabel *caption(const QString &text)
{
    auto *label = new StyledLabel(text, TextStyleSelector::description14());
    label->setWordWrap(true);
    return label;
}

// A page of a dialog's background: a few lines of text, so that the barrier shows.
QWidget *backdrop()
{
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(40, 40, 40, 40);
    layout->addWidget(new StyledLabel("Greenhouse North", TextStyleSelector::heading24()));
    layout->addWidget(caption("The page below the dialog."));
    // The stretch takes the spare height, so the lines stay together at the top.
    layout->addStretch(1);
    // A darker page than the application's, so that white cards stand out in pictures.
    return pageWith(content, QColor(0xFFE6E6ECu));
}

// Puts a widget in its hovered state without a pointer, by delivering an enter event straight to
// it. sendEvent returns only after the event is handled, so the event can live on the stack. No
// leave event follows, so nothing here ends the hover.
void hover(QWidget *widget)
{
    QEnterEvent enter(QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)), widget->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(widget, &enter);
}

using MakeButton = std::function<KitButton *(ButtonOptions)>;

// One row for each kind of button and one column for each state, with the state names in row 0 and
// the kinds in column 0.
QWidget *buttonsPage()
{
    auto *content = new QWidget;
    auto *grid = new QGridLayout(content);
    grid->setContentsMargins(20, 20, 20, 20);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    // These captions also pick the options below, where they are compared as text, so a renamed
    // state has to be changed there too. "active" is compared nowhere: it is what remains when no
    // other state applies.
    const QStringList states{"active", "inactive", "loading", "hovered"};
    for (int c = 0; c < states.size(); ++c)
        grid->addWidget(caption(states[c]), 0, c + 1);
    // Each entry hides its class's constructor behind one signature, so the loop can treat them
    // alike even where a class wants an extra colour, text or child. A child label is made inside
    // the function because a widget has one parent, and each of the four buttons needs its own.
    const QList<QPair<QString, MakeButton>> kinds{
        {"BlackButton", [](ButtonOptions o) { return new BlackButton(std::move(o)); }},
        {"WhiteButton", [](ButtonOptions o) { return new WhiteButton(std::move(o)); }},
        {"PurpleButton", [](ButtonOptions o) { return new PurpleButton(std::move(o)); }},
        {"DonePurpleButton", [](ButtonOptions o) { return new DonePurpleButton(std::move(o)); }},
        {"RedButton", [](ButtonOptions o) { return new RedButton(std::move(o)); }},
        {"DoneButtonSmall", [](ButtonOptions o) { return new DoneButtonSmall(std::move(o)); }},
        {"ForwardBlackButtonLarge",
         [](ButtonOptions o) { return new ForwardBlackButtonLarge(std::move(o), KitColors::purple); }},
        {"OldPurpleButtonWithAdditionalText",
         [](ButtonOptions o) { return new OldPurpleButtonWithAdditionalText(std::move(o), "go to copy editing"); }},
        {"WhiteButtonLight",
         [](ButtonOptions o) { return new WhiteButtonLight(std::move(o), caption("  Settings")); }},
        {"PurpleButtonLight",
         [](ButtonOptions o) { return new PurpleButtonLight(std::move(o), caption("  Charts")); }},
    };
    int row = 1;
    for (const auto &[name, make] : kinds) {
        grid->addWidget(caption(name), row, 0);
        for (int c = 0; c < states.size(); ++c) {
            // Only "inactive" switches isActive off, so the loading and hovered buttons are active
            // ones. The loading button has both flags set.
            KitButton *button = make({.onPressed = [] {},
                                      .label = name == "OldPurpleButtonWithAdditionalText" ? "Copy" : "Save",
                                      .isActive = states[c] != "inactive",
                                      .isLoading = states[c] == "loading"});
            // The cap keeps a button from filling a taller row, such as one whose caption wraps.
            button->setMaximumHeight(48);
            grid->addWidget(button, row, c + 1);
            if (states[c] == "hovered")
                hover(button);
        }
        ++row;
    }
    // The four state columns share the spare width equally, while the names in column 0 get no
    // stretch.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(4, 1);
    // After the ten kinds, row is 11, the first empty one. It takes the spare height so that the
    // buttons stay close together.
    grid->setRowStretch(row, 1);
    return pageWith(content);
}

// One row for each family of marks, with its name first and its variants beside it.
QWidget *marksPage()
{
    auto *content = new QWidget;
    auto *grid = new QGridLayout(content);
    grid->setContentsMargins(20, 20, 20, 20);
    grid->setSpacing(14);
    int row = 0;
    // Captures row by reference, so each call fills the next row and the calls below set the order
    // on the page. The grid belongs to the content, which becomes the parent of the widgets passed
    // in.
    const auto add = [&](const QString &name, QList<QWidget *> widgets) {
        grid->addWidget(caption(name), row, 0);
        for (qsizetype i = 0; i < widgets.size(); ++i)
            grid->addWidget(widgets[i], row, int(i) + 1, Qt::AlignLeft | Qt::AlignVCenter);
        ++row;
    };
    add("CustomCheckBox", {new CustomCheckBox({.value = false}), new CustomCheckBox({.value = true}),
                           new CustomCheckBox({.value = true, .size = 20, .iconSize = 16})});
    add("CustomCheckBoxGray", {new CustomCheckBoxGray(false, {}), new CustomCheckBoxGray(true, {})});
    add("ZelvRadio", {new ZelvRadio(false, {}), new ZelvRadio(true, {})});
    // The second argument is first no value and then the same 1 as the first argument, which shows
    // the nullable case beside the matching one.
    add("CustomRadioNullable", {new CustomRadioNullable<int>(1, std::nullopt, {}), new CustomRadioNullable<int>(1, 1, {})});
    add("ForwardBlackButtonMobile", {new ForwardBlackButtonMobile([] {}, false, false, std::nullopt),
                                     new ForwardBlackButtonMobile({}, false, true, std::nullopt),
                                     new ForwardBlackButtonMobile([] {}, true, false, std::nullopt)});
    add("AppBackButton", {new AppBackButton([] {}), new AppBackButton([] {}, 34), new AppBackButtonWithBackground([] {})});
    add("RedCircleButton", {new RedCircleButton([] {})});
    add("Square buttons", {new SquareIconButton({KitIcons::arrowRight, KitColors::white}),
                           new BorderedSquareIconButton({KitIcons::chevronLeft, KitColors::black}, [] {}),
                           new BorderedSquareIconButton({KitIcons::chevronRight, KitColors::black}, [] {}),
                           new AlertContainerButton({KitIcons::trash, KitColors::errorRed}),
                           new BackgroundContainerButton(34, {KitIcons::chevronLeft, KitColors::black}, [] {})});
    // The longest list has five widgets, in columns 1 to 5, so column 6 is empty and takes the
    // spare width. A sixth widget in a row would land in the stretched column, and this number
    // would have to move.
    grid->setColumnStretch(6, 1);
    grid->setRowStretch(row, 1);
    return pageWith(content);
}

QWidget *textPage()
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(10);
    const QString name = "Cherry tomato Sweet Million F1, section 12";
    column->addWidget(caption("MiddleEllipsisText at 320, 200, 120 and 40 pixels:"));
    // One name at four fixed widths, so the layout can't widen the label and the shortening shows
    // from mild to extreme.
    for (int width : {320, 200, 120, 40}) {
        auto *text = new MiddleEllipsisText(name, TextStyleSelector::description16());
        text->setFixedWidth(width);
        column->addWidget(text);
    }
    column->addWidget(caption("OverflowTooltipText (2 lines) with its tooltip:"));
    auto *overflow = new OverflowTooltipText(
        "Water the seedlings in section four before noon and check the drip lines for blockages", TextStyleSelector::description14());
    // The narrow fixed width makes the sentence too long for its two lines, the case in which the
    // tooltip matters.
    overflow->setFixedWidth(220);
    column->addWidget(overflow);
    // Leaves empty space under the text, so that its tooltip has room before the next caption.
    column->addSpacing(70);
    column->addWidget(caption("RegistryStyledTooltip (four words a line):"));
    // At four words a line, as the caption says, these ten words make lines of 4, 4 and 2. The
    // bubble is placed directly on the page, so no hover is needed to see it.
    column->addWidget(new TooltipBubble(RegistryStyledTooltip::formatMessage("Humidity above the upper limit for more than two hours", 4),
                                        TextStyleSelector::description14()),
                      0, Qt::AlignLeft);
    column->addStretch(1);
    // Queued, the hover waits for the event loop, by when this function has returned and the page
    // can have been put in place; sent at once, it would reach a label with no final position. The
    // label is also the context object, so the call is dropped if the label is deleted first.
    QMetaObject::invokeMethod(overflow, [overflow] { hover(overflow); }, Qt::QueuedConnection);
    return pageWith(content);
}

// Sample parameters for the two-button dialogs. They are returned by value, so a scene can change
// its copy without touching the others. The callbacks are set but do nothing, so pressing a button
// in the gallery deletes nothing.
TwoButtonDialogParams params(const QString &confirm, bool loading = false)
{
    return {.onCancel = [] {},
            .onConfirm = [] {},
            .cancelLabel = "Cancel",
            .confirmLabel = confirm,
            .title = "Delete the tank?",
            .description = "The tank and its nutrient recipes will be deleted. This cannot be undone.",
            .isLoading = loading};
}

OneButtonDialogParams oneButton(const QString &label)
{
    return {.onPressed = [] {}, .buttonLabel = label};
}

// The factory is captured by value because the scene outlives this call. It is passed on as a
// function and not as a finished dialog, so a scene can be opened again with a new one.
GalleryScene dialogScene(const QString &name, std::function<DialogFrame *()> build)
{
    return {name, backdrop, [build] { showKitDialog(build); }};
}

} // namespace

// Returns a new list on each call, with this file's scenes first and the appended groups after
// them in the order of the calls below.
QList<GalleryScene> galleryScenes()
{
    QList<GalleryScene> scenes{
        {"buttons", buttonsPage},
        {"marks-and-icon-buttons", marksPage},
        {"text-and-tooltips", textPage},
        dialogScene("alert-dialog", [] { return new AlertButtonCustomDialog(params("Delete")); }),
        dialogScene("alert-dialog-loading", [] { return new AlertButtonCustomDialog(params("Delete", true)); }),
        dialogScene("red-dialog-no-body", [] { return new RedButtonCustomDialogNoBody(params("Delete")); }),
        dialogScene("purple-dialog-loading-cancel-usable", [] {
            auto p = params("Move");
            p.title = "Move to the next stage?";
            p.isLoading = true;
            // Loading is on for the dialog but switched off for the cancel button by itself, the
            // combination the scene is named after. The plain loading scene above leaves this
            // field as it is.
            p.cancelLoading = false;
            return new PurpleButtonCustomDialog(p);
        }),
        dialogScene("purple-dialog-with-steps", [] {
            auto p = params("Reconnect");
            p.title = "Reconnect the sensor";
            p.description = "Follow the steps:";
            // This dialog is opened as a route, so closing goes through the topmost one. The
            // overlay scene further down is given its own remove function instead.
            p.onClose = [] { DialogFrame::closeTopmostRoute(); };
            // The steps are a widget, made inside the factory so that each opening hands the
            // dialog a new label. The line breaks in the text put each step on its own line.
            p.steps = caption("●  Unplug the sensor\n●  Wait ten seconds\n●  Plug it in again");
            p.steps->setContentsMargins(18, 0, 18, 0);
            return new PurpleButtonCustomDialogAddionalText(p);
        }),
        dialogScene("custom-dialog-done-and-white", [] { return new CustomDialogDoneAndWhite(params("Confirm")); }),
        dialogScene("vertical-button-pop-up", [] {
            return new VerticalButtonPopUp({.primaryLabel = "Open Wi-Fi settings",
                                            .secondaryLabel = "Write to us",
                                            .title = "No Wi-Fi",
                                            .description = "Connect to the control unit's network to go on."});
        }),
        dialogScene("unsaved-changes", [] { return new ClosePageDataDidNotSave({}, {}); }),
        dialogScene("one-button-white", [] {
            return new OneButtonCustomDialogWithWhiteButton(oneButton("OK"),
                                                            new CustomDialogHeaderText("Request sent", "We will call you back."));
        }),
        dialogScene("one-button-white-small", [] {
            return new OneButtonCustomDialogWithWhiteSmallButton(
                oneButton("Got it"), new CustomDialogHeaderTextLargeScreen("Continue in the mobile application",
                                                                           "Sensors are attached from the phone."));
        }),
        dialogScene("one-button-white-large", [] {
            return new OneButtonCustomDialogWithWhiteButtonLarge(
                oneButton("Got it"), new CustomDialogHeaderText("Climate hints", "Day and night targets follow the stage."));
        }),
        dialogScene("one-button-done", [] {
            return new OneButtonCustomDialogWithDoneButton(oneButton("Copy"), "go to copy editing", "Make a copy",
                                                           "The copy opens in the editor.");
        }),
        dialogScene("no-location-permission", [] {
            return new NoLocationPermissionDialog(
                "You need to allow the app to access your geolocation to start connecting the control unit.");
        }),
        dialogScene("input-dialog", [] {
            auto p = params("Save");
            p.title = "Add subobject";
            p.description = "Enter how many subobjects you want to add to the already created ones.";
            // The dialog keeps using the controller's address after this function has returned, so
            // a local variable would be gone too early. Being static, it is shared by all
            // openings, and text left in it is still there the next time.
            static TextEditingController quantity;
            return new CustomDialogWithInput(p, "Specify quantity", &quantity);
        }),
        dialogScene("user-data-dialog", [] {
            static TextEditingController value;
            // The controller is static for the same reason as in the scene above, but its text is
            // set again at each opening, so the dialog starts from 6.5 whatever was typed before.
            value.setText("6.5");
            return new CustomDialogWithUserDataUnput({.doneLabel = "Add",
                                                      .title = "pH (pH)",
                                                      .description = "Value for section 2 of Greenhouse North",
                                                      .unitLabel = "pH",
                                                      .controller = &value});
        }),
        dialogScene("no-internet", [] { return new NoInternetConnectionPopUp; }),
        dialogScene("support-chooser", [] { return new MessengerShowDialog("https://example.org/chat", "https://example.org/bot"); }),
        dialogScene("no-button-dialog-with-child", [] {
            // Forty repeats of a 23 character text make 920 characters, enough to wrap over many
            // lines and show the dialog with a tall child.
            auto *child = caption(QString("Indicator information. ").repeated(40));
            return new NoButtonCustomDialogWithBlackButtonWithChild(child, 630, std::nullopt, std::nullopt);
        }),
        {"overlay-entry-dialog", backdrop,
         [] {
             // This dialog goes up as an overlay entry and not through showKitDialog, so
             // dialogScene can't be used. The barrier hands the factory the function that takes
             // the entry down.
             WebOverlayDialogBarrier::show([](std::function<void()> remove) {
                 auto p = params("Detach");
                 p.title = "Detach the sensor?";
                 // Only closing is tied to the entry's removal; cancel and confirm keep the empty
                 // callbacks from params.
                 p.onClose = remove;
                 return new AlertButtonCustomDialog(p);
             });
         }},
        {"result-success", backdrop, [] { showAnimatedContainer(true); }},
        {"result-failure", backdrop, [] { showAnimatedContainer(false); }},
        {"result-with-text", backdrop, [] { showAnimatedContainerWithText("Control unit\nsuccessfully\nconnected"); }},
        {"result-generating", backdrop, [] { showAnimatedContainerWithTextGenerating("Loading\ntasks\nfrom tech map"); }},
        {"loading-box", backdrop, [] { showLoadingContainer(); }},
        {"success-snack-bar", backdrop, [] { showCustomSuccessSnackbar("The code was sent to grower@example.org"); }},
    };
    scenes += uiKitFrameScenes();
    scenes += uiKitMenuScenes();
    scenes += uiKitMediaScenes();
    // Takes the backdrop function itself, so these dialogs stand over the same page as the ones
    // above.
    scenes += listAndTabDialogScenes(backdrop);
    return scenes;
}
