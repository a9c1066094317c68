/*
 * Builds the page for a found control unit: a card with its name and a Connect button, and below
 * it the instructions for Wi-Fi or for cable. The constructor does the whole assembly, using the
 * shared pieces of AddBoxParts and the connection type the controller holds at that moment. A
 * press sends an analytics event and launches the controller's goToConnectViaWifiPage, while an
 * Effect carries isChecking back to the button as its loading state. Callbacks reach the
 * controller through a QPointer, since it may be gone before the page is.
 */
#include "add_box/presentation/connect_control_box_page.h"

#include "add_box/application/connect_control_box_controller.h"
#include "add_box/application/connection_process_page_controller.h"
#include "add_box/application/connection_type_controllers.h"
#include "add_box/application/control_box_by_cable_page_controller.h"
#include "add_box/application/wifi_name_and_password_page_controller.h"
#include "add_box/application/wifi_selection_controller.h"
#include "add_box/presentation/add_box_page_parts.h"
#include "analytics/analytics_events.h"
#include "common/pop_ups/support/write_to_us.h"
#include "common/utils/routes/leave_unopened.h"
#include "common/utils/routes/route_names.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/containers/header_with_description_text.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/containers/text_cards.h"
#include "common/widgets/containers/text_containers.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/layout_clear.h"
#include "common/widgets/page_frames/custom_divider.h"
#include "common/widgets/text/span_paragraph.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text/text_editing_controller.h"
#include "common/widgets/text_fields/input_field.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QSvgRenderer>
#include <QTimer>
#include <QVBoxLayout>

using namespace AddBoxParts;

namespace {

// Three instruction cards followed by a contact line. The second and third cards have an extra
// line that belongs to them, so each of these pairs gets a nested layout with a spacing of 6,
// against the 16 that separates the steps.
QWidget *instructionColumnWifi(QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("instructionColumnWifi"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(new TextCard(translate(QStringLiteral("turn_on_the_control_unit_header")),
                                   translate(QStringLiteral("turn_on_the_control_unit_description")),
                                   AddBoxParts::icon(QStringLiteral("connect_icon")), box));
    // Has no parent until addLayout() below hands it to the column. Its widgets are created with
    // box as their parent, so they have an owner from the start.
    auto *wifiCard = new QVBoxLayout;
    wifiCard->setSpacing(6);
    wifiCard->addWidget(new TextCard(translate(QStringLiteral("turn_on_the_wifi_header")),
                                     translate(QStringLiteral("turn_on_the_wifi_description")),
                                     AddBoxParts::icon(QStringLiteral("wifi_icon")), box));
    addIndented(wifiCard, inertLink(QStringLiteral("open_settings"), QStringLiteral("openSettingsLink"), box));
    column->addLayout(wifiCard);
    auto *joinCard = new QVBoxLayout;
    joinCard->setSpacing(6);
    joinCard->addWidget(new TextCard(translate(QStringLiteral("connect_wifi_header")),
                                     translate(QStringLiteral("connect_wifi_description")),
                                     AddBoxParts::icon(QStringLiteral("connect_to_wifi_icon")), box));
    addIndented(joinCard, paragraph(translate(QStringLiteral("connect_wifi_description_2_part")), greyText(), box));
    column->addLayout(joinCard);
    // One paragraph made of three spans, so the contact link wraps together with the text around
    // it. The sentence is translated in two halves, and a translation has to read correctly with
    // the link between them.
    auto *questions = new SpanParagraph(
        {{.text = translate(QStringLiteral("if_you_have_questions_in_connecting_control_unit_1")), .style = greyText()},
         WriteToUs::build(KitText::style(KitColors::purple, 14, 300)),
         {.text = translate(QStringLiteral("if_you_have_questions_in_connecting_control_unit_2")), .style = greyText()}},
        box);
    questions->setObjectName(QStringLiteral("ifYouHaveQuestions"));
    column->addWidget(questions);
    return box;
}

// The cable counterpart has two plain cards without extra lines, so they go straight into the
// column. Both variants return a box without margins, which lets the page place either one in the
// same slot.
QWidget *instructionColumnCable(QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("instructionColumnCable"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(new TextCard(translate(QStringLiteral("turn_on_the_cable_wifi_header")),
                                   translate(QStringLiteral("turn_on_the_cable_wifi_description")),
                                   AddBoxParts::icon(QStringLiteral("connect_icon")), box));
    column->addWidget(new TextCard(translate(QStringLiteral("connect_cable_header")),
                                   translate(QStringLiteral("connect_cable_description")),
                                   AddBoxParts::icon(QStringLiteral("wifi_icon")), box));
    return box;
}

} // namespace

ConnectControlBoxPage::ConnectControlBoxPage(ConnectControlBoxController &controller, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ConnectControlBoxPage"));
    // A controller that rejected its arguments gets no content: the page asks to be left and
    // returns before _connect and _effect are set. Code added to this class must not count on
    // either of them after this path.
    if (!controller.isValid()) {
        leaveUnopened(this, RouteName::connectControlBoxPage);
        return;
    }
    // The qualification is needed in spite of the using directive: the variable's name is already
    // in scope in its own initializer, so a plain frame(...) would mean the variable. No back
    // handler is passed, so the app bar receives an empty one.
    const auto frame = AddBoxParts::frame(this, true);
    auto *header = new HeaderWithDescriptionText(translate(QStringLiteral("connecting_the_control_unit")), QString(),
                                                 frame.content);
    // The description is empty here. A hidden widget takes no room in a Qt layout, whereas an
    // empty label could still add height and spacing.
    header->descriptionLabel()->hide();
    frame.column->addWidget(header);
    frame.column->addSpacing(20);
    frame.column->addWidget(paragraph(translate(QStringLiteral("new_control_unit")), greyText(), frame.content));
    frame.column->addSpacing(8);
    auto *card = new QWidget(frame.content);
    card->setObjectName(QStringLiteral("foundBoxCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    // The selector matches the object name set above, so the background and the rounding stay on
    // the card and don't spread to the label and button inside it.
    card->setStyleSheet(QStringLiteral("#foundBoxCard { background: #F1F1F1; border-radius: 12px; }"));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(16, 12, 12, 12);
    // The name is a fixed, untranslated text. The stretch factors 3 here and 2 for the button
    // divide the row in about three fifths and two fifths, as far as the minimum widths allow.
    row->addWidget(paragraph(QStringLiteral("Zelvane"), KitText::style(KitColors::black, 16, 400), card), 3);
    // Becomes null when the controller is destroyed. The lambdas below capture this guard by
    // value, not the reference, which could dangle.
    const auto self = owner(controller);
    // A press after the controller has gone does nothing, not even send the event. Otherwise the
    // event goes out before the launch, so it counts presses whatever the outcome of the
    // navigation.
    _connect = new BlackButton({.onPressed =
                                    [self] {
                                        if (!self)
                                            return;
                                        AnalyticsAddBoxRepository::send(AnalyticsAddBoxRepository::connectButtonClickEvent);
                                        launch(self->goToConnectViaWifiPage(),
                                               QStringLiteral("ConnectControlBoxPage.goToConnectViaWifiPage"));
                                    },
                                .label = translate(QStringLiteral("connect"))},
                               card);
    _connect->setObjectName(QStringLiteral("connectBox"));
    _connect->setMinimumHeight(40);
    row->addWidget(_connect, 2);
    frame.column->addWidget(card);
    frame.column->addSpacing(24);
    // The type is read once, during construction; a later change wouldn't replace the
    // instructions. Whatever isn't wifi gets the cable variant.
    frame.column->addWidget(controller.connectionType == ConnectionType::wifi ? instructionColumnWifi(frame.content)
                                                                              : instructionColumnCable(frame.content));
    // Takes up the spare height on a tall window, so the header and cards stay together at the
    // top.
    frame.column->addStretch(1);
    // Created after the button because its function uses _connect. It is kept in a member so that
    // it lives as long as the page, and self is tested since the controller may go first.
    _effect = std::make_unique<Effect>(this, [this, self] {
        if (self)
            _connect->setLoading(self->isChecking.value());
    });
    // Reached by a valid page only, so a page that was left unopened doesn't report an opening.
    sendAfterBuild(this, AnalyticsAddBoxRepository::connectionBlockPageOpen);
}
