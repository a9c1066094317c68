/*
 * Builds the step cards shown below the ZigBee search, and the order dialog and video guide opened
 * from the choice page. The instruction functions return a box of cards that the caller places in
 * its own layout, while the dialog functions show their overlay at once and return its entry.
 * Texts are translated when a widget is built. Confirming the order dialog closes it and then
 * launches a coroutine that opens the purchase link, so the outcome of the order no longer depends
 * on the dialog.
 */
#include "add_control_device/add_device/device_connection_pieces.h"

#include "common/pop_ups/bottom_sheets/bottom_sheets.h"
#include "common/pop_ups/confirmation_dialogs.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/pop_ups/support/link_openers.h"
#include "common/pop_ups/support/write_to_us.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/widgets/guide_sheets/bottom_sheet_text_cards.h"
#include "common/widgets/guide_sheets/guide_bottom_sheet_layout.h"
#include "common/widgets/guide_sheets/guide_video_player_url_const.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/span_paragraph.h"
#include "common/widgets/text/styled_label.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <exception>

namespace {

StyledLabel *cardText(const QString &text, const TextStyle &style, QWidget *parent)
{
    // Wrapping is turned on because an unwrapped label asks for the full width of its text, and a
    // long translated heading would widen the sheet's content.
    auto *label = new StyledLabel(text, style, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

namespace {

// Stacks the cards in list order, 20 apart. The number is not checked, so a list of another length
// works the same way.
QWidget *threeCards(const QList<QWidget *> &cards, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("instructionCards"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    for (QWidget *card : cards) {
        // The cards are created without a parent, and from here the box owns them and deletes them
        // with itself.
        card->setParent(box);
        column->addWidget(card);
    }
    return box;
}

} // namespace

QWidget *instructionSensor(QWidget *parent)
{
    // The list order is the order of the steps on the page. The sensor steps have their own texts
    // and differ from the device steps in the icon of the second one.
    return threeCards({new BottomSheetTextCard(translate(QStringLiteral("make_sure_about_tech_header")),
                                               translate(QStringLiteral("make_sure_about_tech_description")),
                                               KitIcons::patchCheck),
                       new BottomSheetTextCard(translate(QStringLiteral("start_connection_header")),
                                               translate(QStringLiteral("start_connection_description")),
                                               KitIcons::play),
                       new BottomSheetTextCard(translate(QStringLiteral("finish_connection_header")),
                                               translate(QStringLiteral("finish_connection_description")),
                                               KitIcons::checkCircle)},
                      parent);
}

QWidget *instructionDevice(QWidget *parent)
{
    // The support link stands inside the first step's sentence.
    const TextStyle text = KitText::style(KitColors::secondaryText, 14, 300);
    // The sentence is made of three spans: text, link, text. The spaces are added here, outside
    // the translations, so the link does not run into the words on either side.
    auto *firstStep = new SpanParagraph(
        {{.text = translate(QStringLiteral("make_sure_about_tech_device_description_1")) + u' ', .style = text},
         WriteToUsUpper::build(),
         {.text = u' ' + translate(QStringLiteral("make_sure_about_tech_device_description_2")), .style = text}});
    firstStep->setObjectName(QStringLiteral("deviceSupportLink"));
    return threeCards({new BottomSheetTextCardWithTextSpan(translate(QStringLiteral("make_sure_about_tech_header")),
                                                           firstStep, KitIcons::patchCheck),
                       new BottomSheetTextCard(translate(QStringLiteral("start_connection_device_header")),
                                               translate(QStringLiteral("start_connection_device_description")),
                                               KitIcons::arrowRepeat),
                       new BottomSheetTextCard(translate(QStringLiteral("finish_connection_device_header")),
                                               translate(QStringLiteral("finish_connection_device_description")),
                                               KitIcons::checkCircle)},
                      parent);
}

namespace DeviceConnectionDialogs {

namespace {

QCoro::Task<> orderControlUnit()
{
    // The await stands inside the try, so a failure that comes while the browser is being opened
    // is caught as well as one thrown at once. Anything not derived from std::exception passes on
    // to the launched task.
    try {
        co_await BuyControlUnitLink::openBrowser();
    } catch (const std::exception &) {
        // The dialog is closed by now; say so rather than leave the tap without an answer.
        showAnimatedContainer(false);
    }
}

} // namespace

OverlayEntry *showOrderControlBoxFirst()
{
    // Neither handler captures anything: both close whatever route is topmost, which is this
    // dialog while the user can tap its buttons.
    TwoButtonDialogParams params{
        .onCancel = [] { DialogFrame::closeTopmostRoute(); },
        .onConfirm =
            [] {
                // The dialog is closed before the order starts. In the other order something new
                // could already be on top, such as the failure overlay, and the close call might
                // no longer reach the dialog.
                DialogFrame::closeTopmostRoute();
                launch(orderControlUnit(), QStringLiteral("OrderControlBoxFirst.order"));
            },
        .cancelLabel = translate(QStringLiteral("later")),
        .confirmLabel = translate(QStringLiteral("order")),
        .title = translate(QStringLiteral("connect_control_box_first_header")),
        .description = translate(QStringLiteral("connect_control_box_first_description")),
    };
    // The parameters are captured by value, so the builder does not depend on this function's
    // locals if it runs after the return. The return type is spelled out because the lambda would
    // otherwise return the derived dialog type.
    return showKitDialog([params]() -> DialogFrame * {
        auto *dialog = new PurpleButtonCustomDialog(params);
        dialog->setObjectName(QStringLiteral("orderControlBoxFirst"));
        return dialog;
    });
}

OverlayEntry *showDeviceVideoGuide()
{
    // The header starts without a parent and is handed to the sheet once both labels are in it.
    // The labels are its children, so they go wherever it goes.
    auto *header = new QWidget;
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(cardText(translate(QStringLiteral("video_guide_device_connection_header")),
                               KitText::style(KitColors::black, 24, 400), header));
    column->addWidget(cardText(translate(QStringLiteral("video_guide_device_connection_description")),
                               KitText::style(KitColors::black, 16, 300), header));
    const QString url = GuideVideoPlayerUrlConst::deviceConnectionVideoUrl();
    auto *sheet = new GuideBottomSheetLayout(url, url, {}, header, nullptr);
    sheet->setObjectName(QStringLiteral("deviceVideoGuide"));
    return showCustomBottomSheet(sheet, 0.91);
}

} // namespace DeviceConnectionDialogs
