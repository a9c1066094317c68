/*
 * Builds the pages that take the user through connecting the unit, from choosing Wi-Fi or cable to
 * the waiting screen. Each constructor lays its widgets out in a shared frame, passes taps, where
 * it has any, to its controller through a guarded pointer, and queues an analytics event last.
 * Where a constructor checks isValid(), a failed check calls leaveUnopened and returns before any
 * layout or effect exists. State comes back through an Effect that reads the controller's values.
 * Some pages then adjust one button or label in place, while WifiSelectionPage and
 * ControlBoxByCablePage schedule rebuild(), which clears a layout and fills it again from the
 * current values.
 */
#include "add_box/presentation/connection_pages.h"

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
#include "common/widgets/page_frames/custom_divider.h"
#include "common/widgets/text/span_paragraph.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text/text_editing_controller.h"
#include "common/widgets/text_fields/input_field.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"
#include "common/widgets/layout_clear.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QSvgRenderer>
#include <QTimer>
#include <QVBoxLayout>

using AddBoxParts::paragraph;

namespace {

// Weight 300 at size 14 is the quiet body text. linkText() keeps the size and raises the weight to
// 400, so a link stands out by weight as well as by colour.
TextStyle greyText()
{
    return KitText::style(KitColors::secondaryText, 14, 300);
}

TextStyle linkText()
{
    return KitText::style(KitColors::purple, 14, 400);
}

// Sends the page's opening event after each build, as the page is shown.
void sendAfterBuild(QWidget *page, AnalyticsAddBoxRepository::Event event)
{
    // A zero timer fires once control is back in the event loop, so the event goes out after the
    // constructor has finished. The page is the timer's context object: if it is destroyed before
    // then, the lambda is dropped and no event is sent. The event is captured by value because the
    // argument is gone by the time the timer fires.
    QTimer::singleShot(0, page, [event] { AnalyticsAddBoxRepository::send(event); });
}

// An underlined purple text whose tap does nothing: the desktop's network settings are
// not opened from the application.
QWidget *inertLink(const QString &key, const QString &objectName, QWidget *parent)
{
    auto *link = new SpanParagraph({{.text = translate(key), .style = linkText(), .underline = true, .onTap = [] {}}},
                                   parent);
    link->setObjectName(objectName);
    return link;
}

// A card of an instruction, its text indented under the title by the icon slot.
void addIndented(QVBoxLayout *column, QWidget *widget)
{
    // The row exists for its left margin of 32; the other margins are zeroed so that the column's
    // own spacing alone sets the vertical distance. addLayout then hands the row to the column,
    // which owns it from there.
    auto *row = new QHBoxLayout;
    row->setContentsMargins(32, 0, 0, 0);
    row->addWidget(widget);
    column->addLayout(row);
}

// Wraps a controller in a QPointer, which turns null by itself when the controller is destroyed.
// Handlers and effects capture a copy of it instead of a reference, and test it at the moment they
// run, because a tap can arrive after the controller has gone. Controller has to derive from
// QObject for this to compile.
template<typename Controller>
QPointer<Controller> owner(Controller &controller)
{
    return QPointer<Controller>(&controller);
}

} // namespace

// --- connection type choice -----------------------------------------------------------

ControlBoxConnectionSelectionPage::ControlBoxConnectionSelectionPage(
    ControlBoxConnectionSelectionPageController &controller, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ControlBoxConnectionSelectionPage"));
    const auto frame = AddBoxParts::frame(this, true);
    frame.column->addWidget(new HeaderWithDescriptionText(translate(QStringLiteral("connection_box_header")),
                                                          translate(QStringLiteral("connection_box_description")),
                                                          frame.content));
    frame.column->addSpacing(12);
    // Made once and copied into each of the handlers below. Capturing the controller parameter by
    // reference would leave the lambdas with a reference that nothing clears when the controller
    // is destroyed.
    const auto self = owner(controller);
    auto *guide = new SpanParagraph({{.text = translate(QStringLiteral("see_the_control_unit_connection_instructions")),
                                      .style = linkText(),
                                      .underline = true,
                                      .onTap = [self] {
                                          if (self)
                                              self->showInstructionBottomSheet();
                                      }}},
                                    frame.content);
    guide->setObjectName(QStringLiteral("connectionGuideLink"));
    frame.column->addWidget(guide);
    frame.column->addSpacing(20);
    // The first two arguments are translation keys, not texts, unlike the header above, which
    // receives strings already passed through translate(). The fourth becomes the card's name, and
    // the same names, wifiCard and cableCard, are used again on SelectCurrentConnectionTypePage,
    // so they identify a card only within its page.
    frame.column->addWidget(AddBoxParts::tapCard(QStringLiteral("connection_box_by_wifi_header"),
                                                 QStringLiteral("connection_box_by_wifi_description"),
                                                 QStringLiteral("wifi_black_icon"), QStringLiteral("wifiCard"),
                                                 [self] {
                                                     if (self)
                                                         self->toConnectViaWifi();
                                                 },
                                                 frame.content));
    frame.column->addSpacing(12);
    frame.column->addWidget(AddBoxParts::tapCard(QStringLiteral("connection_box_by_cable_header"),
                                                 QStringLiteral("connection_box_by_cable_description"),
                                                 QStringLiteral("cable_icon"), QStringLiteral("cableCard"),
                                                 [self] {
                                                     if (self)
                                                         self->toConnectViaCable();
                                                 },
                                                 frame.content));
    frame.column->addStretch(1);
    sendAfterBuild(this, AnalyticsAddBoxRepository::connectionTypePageOpen);
}

// Asks how the unit is connected now, using the same two-card layout as the connection type
// choice, but the taps call connectedByWifi() and connectedByCable() without a subtype.
// ChangeConnectionTypePage calls methods of the same names with a ConnectionSubtype, since there
// the card also says what the connection changes to.
SelectCurrentConnectionTypePage::SelectCurrentConnectionTypePage(SelectCurrentConnectionTypePageController &controller,
                                                                 QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SelectCurrentConnectionTypePage"));
    const auto frame = AddBoxParts::frame(this, true);
    frame.column->addWidget(new HeaderWithDescriptionText(translate(QStringLiteral("current_connection_is_page_header")),
                                                          translate(QStringLiteral("current_connection_is_page_description")),
                                                          frame.content));
    frame.column->addSpacing(20);
    const auto self = owner(controller);
    frame.column->addWidget(AddBoxParts::tapCard(QStringLiteral("current_connection_is_wifi_header"),
                                                 QStringLiteral("current_connection_is_wifi_description"),
                                                 QStringLiteral("wifi_black_icon"), QStringLiteral("wifiCard"),
                                                 [self] {
                                                     if (self)
                                                         self->connectedByWifi();
                                                 },
                                                 frame.content));
    frame.column->addSpacing(12);
    frame.column->addWidget(AddBoxParts::tapCard(QStringLiteral("current_connection_is_ethernet_header"),
                                                 QStringLiteral("current_connection_is_ethernet_description"),
                                                 QStringLiteral("cable_icon"), QStringLiteral("cableCard"),
                                                 [self] {
                                                     if (self)
                                                         self->connectedByCable();
                                                 },
                                                 frame.content));
    frame.column->addStretch(1);
    sendAfterBuild(this, AnalyticsAddBoxRepository::controlInitReconnectionStartPageOpen);
}

// Offers the two changes possible from the present connection. The starting type is read once
// while building, so the cards do not follow a later change of the controller's connectionType; a
// different start needs a new page.
ChangeConnectionTypePage::ChangeConnectionTypePage(ChangeConnectionTypePageController &controller, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ChangeConnectionTypePage"));
    // Has to come before the first read of connectionType and before any layout is made.
    // leaveUnopened does not end the constructor, so the return is needed to keep the rest from
    // running on a controller that failed the check. No opening event is queued on this path.
    if (!controller.isValid()) {
        leaveUnopened(this, RouteName::changeConnectionTypePage);
        return;
    }
    const auto frame = AddBoxParts::frame(this, true);
    const bool fromWifi = controller.connectionType.value() == ConnectionType::wifi;
    // Goes into the middle of the translation keys. With a Wi-Fi start the header key becomes
    // change_connection_from_wifi_header; with any other type it is
    // change_connection_from_ethernet_header. Renaming these words breaks the lookup of the texts.
    const QString from = fromWifi ? QStringLiteral("wifi") : QStringLiteral("ethernet");
    frame.column->addWidget(new HeaderWithDescriptionText(
        translate(QStringLiteral("change_connection_from_%1_header").arg(from)),
        translate(QStringLiteral("change_connection_from_%1_description").arg(from)), frame.content));
    frame.column->addSpacing(20);
    const auto self = owner(controller);
    // One card of the page. The subtype is what the controller is told, toWifi picks which of its
    // two methods is called, and key is the middle part of the card's translation keys. toWifi has
    // to agree with the target named in the subtype: wifiToEthernet goes with false,
    // ethernetToWifi with true.
    struct Choice {
        ConnectionSubtype subtype;
        bool toWifi;
        QString key;
        QString icon;
    };
    // Both lists put the Wi-Fi target first and the cable target second, so the order of the cards
    // stays the same whatever the starting type is.
    const QList<Choice> choices =
        fromWifi ? QList<Choice>{{ConnectionSubtype::wifiToWifi, true, QStringLiteral("wifi_to_wifi"),
                                  QStringLiteral("change_wifi_icon")},
                                 {ConnectionSubtype::wifiToEthernet, false, QStringLiteral("wifi_to_ethernet"),
                                  QStringLiteral("cable_icon")}}
                 : QList<Choice>{{ConnectionSubtype::ethernetToWifi, true, QStringLiteral("ethernet_to_wifi"),
                                  QStringLiteral("from_ethernet_to_wifi_icon")},
                                 {ConnectionSubtype::ethernetToEthernet, false, QStringLiteral("ethernet_to_ethernet"),
                                  QStringLiteral("cable_icon")}};
    for (const Choice &choice : choices) {
        // For the key wifi_to_ethernet the prefix is change_connection_from_wifi_to_ethernet, and
        // the card looks up that text with _header and with _description added.
        const QString prefix = QStringLiteral("change_connection_from_") + choice.key;
        frame.column->addWidget(AddBoxParts::tapCard(prefix + QStringLiteral("_header"), prefix + QStringLiteral("_description"),
                                                     choice.icon, enumName(choice.subtype) + QStringLiteral("Card"),
                                                     [self, choice] {
                                                         // The handler holds its own copy of choice, because
                                                         // the list and the loop's reference are gone once
                                                         // the constructor returns, long before a tap.
                                                         if (!self)
                                                             return;
                                                         if (choice.toWifi)
                                                             self->connectedByWifi(choice.subtype);
                                                         else
                                                             self->connectedByCable(choice.subtype);
                                                     },
                                                     frame.content));
        frame.column->addSpacing(12);
    }
    frame.column->addStretch(1);
    // The first event is the same one that ControlBoxConnectionSelectionPage sends, so it does not
    // tell the two pages apart. The second one does, and it also records which starting type the
    // page was built for.
    sendAfterBuild(this, AnalyticsAddBoxRepository::connectionTypePageOpen);
    sendAfterBuild(this, fromWifi ? AnalyticsAddBoxRepository::controlInitConnectedToWifiPageOpen
                                  : AnalyticsAddBoxRepository::controlInitConnectedToEthernetPageOpen);
}

namespace {

// What sets one instruction apart from another. The three text members hold translation keys that
// the page translates itself, and bullets may be empty, in which case the page shows just the main
// text. The event travels with the texts so that the two cannot get out of step.
struct Instruction {
    QString header;
    QString main;
    QStringList bullets;
    AnalyticsAddBoxRepository::Event event;
};

// Maps a subtype to its texts and opening event. The switch has no default, so a compiler that
// warns about unhandled enumerators can point out a new one here. Until such a case is added, a
// new subtype would fall through to the cable-to-cable texts after the switch.
Instruction instructionFor(ConnectionSubtype subtype)
{
    // Common beginnings of the bullet keys; a digit is appended to each. For example, wifi + u'1'
    // gives change_connection_from_wifi_to_wifi_instruction_sub_description_1.
    const QString wifi = QStringLiteral("change_connection_from_wifi_to_wifi_instruction_sub_description_");
    const QString toWifi = QStringLiteral("change_connection_from_ethernet_to_wifi_instruction_sub_description_");
    switch (subtype) {
    case ConnectionSubtype::wifiToWifi:
        return {QStringLiteral("change_connection_from_wifi_to_wifi_instruction_header"),
                QStringLiteral("change_connection_from_wifi_to_wifi_instruction_main_description"),
                {wifi + u'1', wifi + u'2', wifi + u'3', wifi + u'4'},
                AnalyticsAddBoxRepository::connectInstructionWifiToWifiPageOpen};
    case ConnectionSubtype::wifiToEthernet:
        // The first three bullets are borrowed from the Wi-Fi to Wi-Fi instruction and only the
        // fourth is its own. Editing the translation of one of those three therefore changes both
        // instructions.
        return {QStringLiteral("change_connection_from_wifi_to_ethernet_instruction_header"),
                QStringLiteral("change_connection_from_wifi_to_ethernet_instruction_main_description"),
                {wifi + u'1', wifi + u'2', wifi + u'3',
                 QStringLiteral("change_connection_from_wifi_to_ethernet_instruction_sub_description_4")},
                AnalyticsAddBoxRepository::connectInstructionWifiToEthernetPageOpen};
    case ConnectionSubtype::ethernetToWifi:
        return {QStringLiteral("change_connection_from_ethernet_to_wifi_instruction_header"),
                QStringLiteral("change_connection_from_ethernet_to_wifi_instruction_main_description"),
                {toWifi + u'1', toWifi + u'2', toWifi + u'3', toWifi + u'4'},
                AnalyticsAddBoxRepository::connectInstructionEthernetToWifiPageOpen};
    // Leaves the switch for the return below, which has no bullets. A value outside the
    // enumeration ends there too, so the function returns a complete Instruction for whatever it
    // is given.
    case ConnectionSubtype::ethernetToEthernet:
        break;
    }
    return {QStringLiteral("change_connection_from_ethernet_to_ethernet_instruction_header"),
            QStringLiteral("change_connection_from_ethernet_to_ethernet_instruction_main_description"),
            {},
            AnalyticsAddBoxRepository::connectInstructionEthernetToEthernetPageOpen};
}

} // namespace

// Shows the instruction for the chosen subtype above a single button. The subtype is read once and
// decides the texts, the kind of button and whether there is an effect at all: for
// ethernetToEthernet the effect pointer stays null.
ConnectionInstructionPage::ConnectionInstructionPage(ConnectionInstructionPageController &controller, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ConnectionInstructionPage"));
    if (!controller.isValid()) {
        leaveUnopened(this, RouteName::connectionInstructionPage);
        return;
    }
    const auto frame = AddBoxParts::frame(this, true);
    const ConnectionSubtype subtype = controller.connectionSubtype.value();
    const Instruction instruction = instructionFor(subtype);
    auto *header = new HeaderWithDescriptionText(translate(instruction.header), QString(), frame.content);
    // The header widget comes with a description label, which has no text here. A hidden widget
    // takes no room in a layout, so hiding it leaves no empty line under the title.
    header->descriptionLabel()->hide();
    frame.column->addWidget(header);
    frame.column->addSpacing(30);
    // The warmhouseTitle argument is filled in while the page is built, so the text keeps the
    // title as it was at that moment. The appended line break separates this paragraph from the
    // first bullet, as no spacing is added between them.
    auto *main = paragraph(translate(instruction.main, {{QStringLiteral("warmhouseTitle"), controller.getWarmhouseTitle()}})
                               + u'\n',
                           KitText::style(KitColors::black, 16, 300), frame.content);
    main->setObjectName(QStringLiteral("instructionMainText"));
    frame.column->addWidget(main);
    for (const QString &bullet : instruction.bullets) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        // The dot has stretch 0 and the text stretch 1, so the text takes the remaining width and
        // wraps inside it. Aligning the dot to the top keeps it beside the first line when the
        // text runs over several lines.
        row->addWidget(paragraph(QStringLiteral("•"), KitText::style(KitColors::black, 16, 300), frame.content), 0,
                       Qt::AlignTop);
        auto *text = paragraph(translate(bullet) + u'\n', KitText::style(KitColors::black, 16, 300), frame.content);
        text->setObjectName(QStringLiteral("instructionBullet"));
        row->addWidget(text, 1);
        frame.column->addLayout(row);
    }
    frame.column->addStretch(1);
    const auto self = owner(controller);
    // In this case the button merely confirms through gotIt(), which is called directly. The other
    // subtypes start moveToConnection() through launch, and their button has a loading state to
    // show while a request is under way.
    if (subtype == ConnectionSubtype::ethernetToEthernet) {
        _button = new WhiteButton({.onPressed =
                                       [self] {
                                           if (self)
                                               self->gotIt();
                                       },
                                   .label = translate(QStringLiteral("go"))},
                                  this);
        _button->setObjectName(QStringLiteral("gotIt"));
    } else {
        _button = new DonePurpleButton({.onPressed =
                                            [self] {
                                                if (self)
                                                    launch(self->moveToConnection(),
                                                           QStringLiteral("ConnectionInstructionPage.moveToConnection"));
                                            },
                                        .label = translate(QStringLiteral("change"))},
                                       this);
        _button->setObjectName(QStringLiteral("change"));
        // The effect uses _button, so it has to be created after the button. It reads
        // isPopUpRequest and passes the value straight on, which means the controller alone
        // decides when the loading state starts and ends.
        _effect = std::make_unique<Effect>(this, [this, self] {
            if (self)
                _button->setLoading(self->isPopUpRequest.value());
        });
    }
    // The button was created with the page as its parent and not frame.content, because the bar
    // goes into the outer layout, outside the column that holds the text.
    AddBoxParts::bottomBar(frame.outer, _button, this);
    sendAfterBuild(this, instruction.event);
}

// --- the connect page -----------------------------------------------------------------

namespace {

// Builds the steps for joining by Wi-Fi as one widget, owned by the parent it is given. The outer
// column keeps 16 between steps, while the inner columns use 6, so that a link or an extra
// sentence reads as part of the card above it.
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
    // Three spans make one paragraph, so the contact link flows and wraps with the sentence around
    // it. The link is given weight 300 like its grey neighbours, not the 400 of linkText(), and so
    // differs from them in colour but not in weight.
    auto *questions = new SpanParagraph(
        {{.text = translate(QStringLiteral("if_you_have_questions_in_connecting_control_unit_1")), .style = greyText()},
         WriteToUs::build(KitText::style(KitColors::purple, 14, 300)),
         {.text = translate(QStringLiteral("if_you_have_questions_in_connecting_control_unit_2")), .style = greyText()}},
        box);
    questions->setObjectName(QStringLiteral("ifYouHaveQuestions"));
    column->addWidget(questions);
    return box;
}

// The cable counterpart of instructionColumnWifi(), with the same outer spacing. It needs no inner
// columns, since neither of its cards has a line attached below it.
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

// Shows the unit's card with its button and, below it, the instructions for the chosen way of
// connecting. The instructions are picked once during building; the one thing that changes
// afterwards is the loading state of the button.
ConnectControlBoxPage::ConnectControlBoxPage(ConnectControlBoxController &controller, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ConnectControlBoxPage"));
    if (!controller.isValid()) {
        leaveUnopened(this, RouteName::connectControlBoxPage);
        return;
    }
    const auto frame = AddBoxParts::frame(this, true);
    auto *header = new HeaderWithDescriptionText(translate(QStringLiteral("connecting_the_control_unit")), QString(),
                                                 frame.content);
    header->descriptionLabel()->hide();
    frame.column->addWidget(header);
    frame.column->addSpacing(20);
    frame.column->addWidget(paragraph(translate(QStringLiteral("new_control_unit")), greyText(), frame.content));
    frame.column->addSpacing(8);
    auto *card = new QWidget(frame.content);
    card->setObjectName(QStringLiteral("foundBoxCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    // The selector names this one object. Without it the background and the rounded corners would
    // also apply to the text and the button inside the card, because a style sheet set on a widget
    // reaches its children.
    card->setStyleSheet(QStringLiteral("#foundBoxCard { background: #F1F1F1; border-radius: 12px; }"));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(16, 12, 12, 12);
    // Stretch 3 here and 2 for the button divide the row's free width: 300 pixels would be shared
    // as 180 and 120, as long as neither side needs more than its share as a minimum.
    row->addWidget(paragraph(QStringLiteral("Zelvane"), KitText::style(KitColors::black, 16, 400), card), 3);
    const auto self = owner(controller);
    _connect = new BlackButton({.onPressed =
                                    [self] {
                                        if (!self)
                                            return;
                                        // Sent before the connection work starts, so the click is
                                        // counted whatever comes of the attempt. With the
                                        // controller gone the handler has already returned, and
                                        // neither the event nor the attempt takes place.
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
    // Anything other than wifi gets the cable instructions, so a further connection type would
    // show them as well until it has a column of its own.
    frame.column->addWidget(controller.connectionType == ConnectionType::wifi ? instructionColumnWifi(frame.content)
                                                                              : instructionColumnCable(frame.content));
    frame.column->addStretch(1);
    // Created once _connect exists, as the lambda uses the button. The effect is a member of the
    // page, so it is destroyed before the QWidget base deletes the child widgets, and the raw this
    // in its capture does not outlive the page.
    _effect = std::make_unique<Effect>(this, [this, self] {
        if (self)
            _connect->setLoading(self->isChecking.value());
    });
    sendAfterBuild(this, AnalyticsAddBoxRepository::connectionBlockPageOpen);
}

// --- the unit's networks --------------------------------------------------------------

namespace {

// Stands in for the list both when the network search failed and when it ended with no networks;
// rebuild() uses the same box for the two cases, so the text has to fit either.
QWidget *wifiError(QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("wifiError"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#wifiError { background: #F4F4FD; border-radius: 12px; }"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    column->addWidget(paragraph(translate(QStringLiteral("wifi_error_text")), KitText::style(KitColors::black, 14, 300), box));
    column->addWidget(inertLink(QStringLiteral("wifi_error_setting_link"), QStringLiteral("wifiErrorSettingsLink"), box));
    return box;
}

// Paints its icon as vector graphics into a fixed square of 24, so the drawing is rendered at the
// size shown instead of being scaled from a bitmap. The fixed size also keeps the icon from taking
// width from the network name beside it.
class FoundWifiIcon : public QWidget {
public:
    explicit FoundWifiIcon(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(24, 24);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QSvgRenderer(AddBoxParts::icon(QStringLiteral("found_wifi_icon"))).render(&painter, rect());
    }
};

// Lays out one tappable row per name, in the order given, without sorting or merging: a name that
// occurs twice gets two rows that act alike. An empty list would give an empty widget, which
// rebuild() avoids by choosing the error box first.
QWidget *wifiList(const QStringList &ssids, const std::function<void(const QString &)> &choose, QWidget *parent)
{
    auto *list = new QWidget(parent);
    list->setObjectName(QStringLiteral("wifiList"));
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const QString &ssid : ssids) {
        // Both captures are copies. The row outlives this call, and by the time of a tap the
        // loop's reference to the name and the choose parameter no longer exist.
        auto *row = new TapArea([choose, ssid] { choose(ssid); }, list);
        row->setObjectName(QStringLiteral("wifiRow"));
        row->setCursor(Qt::PointingHandCursor);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 14, 0, 14);
        line->addWidget(paragraph(ssid, KitText::style(KitColors::black, 16, 300), row), 1);
        line->addWidget(new FoundWifiIcon(row));
        column->addWidget(row);
        // Added after each row, the last one included, so the list ends with a line.
        column->addWidget(new CustomDivider(0, 1, KitColors::border, list));
    }
    return list;
}

} // namespace

// Sets up the fixed header and an empty layout, _state, for the part that changes. What goes into
// that layout is decided in rebuild() alone, so a new state of the page belongs there and not in
// the constructor.
WifiSelectionPage::WifiSelectionPage(WifiSelectionController &controller, QWidget *parent)
    : ControllerView(controller, parent)
{
    setObjectName(QStringLiteral("WifiSelectionPage"));
    // On this path _state is never created. The effect is not created either, so the constructor
    // leaves nothing behind that would schedule rebuild() against the missing layout.
    if (!controller.isValid()) {
        leaveUnopened(this, RouteName::connectControlBoxPageWifiSelection);
        return;
    }
    const auto frame = AddBoxParts::frame(this, true);
    frame.column->addWidget(new HeaderWithDescriptionText(translate(QStringLiteral("select_wifi_header")),
                                                          translate(QStringLiteral("select_wifi_description")),
                                                          frame.content));
    frame.column->addSpacing(24);
    _state = new QVBoxLayout;
    _state->setContentsMargins(0, 0, 0, 0);
    frame.column->addLayout(_state);
    frame.column->addStretch(1);
    // The values are read and thrown away: the reads tie the effect to all three, whichever branch
    // rebuild() takes later. A value newly used in rebuild() needs a read here too, or a change of
    // it would not schedule a rebuild.
    _effect = std::make_unique<Effect>(this, [this] {
        (void)_controller.isLoading.value();
        (void)_controller.isNetworkError.value();
        (void)_controller.ssids.value();
        _rebuild.schedule();
    });
    sendAfterBuild(this, AnalyticsAddBoxRepository::selectionWifiPageOpen);
}

void WifiSelectionPage::rebuild()
{
    // Clearing comes first because the new widget is added to the same layout; without it each
    // state would pile up below the previous one.
    KitLayout::clear(_state);
    // The layout is nested, and parentWidget() returns the widget that the whole layout tree is
    // installed on. The new content gets that widget as its parent from the start.
    QWidget *content = _state->parentWidget();
    QWidget *shown = nullptr;
    // An error outranks loading: with isLoading and isNetworkError both true the error box is
    // shown, not the waiting box. With both false the list of names decides, and an empty one also
    // gives the error box. The emptiness test must stay behind the loading test, or a search that
    // has no results yet would look like a failed one.
    if (_controller.isLoading.value() && !_controller.isNetworkError.value())
        shown = AddBoxParts::waitingBox(content);
    else if (_controller.isNetworkError.value() || _controller.ssids.value().isEmpty())
        shown = wifiError(content);
    else
        shown = wifiList(_controller.ssids.value(),
                         [self = owner(_controller)](const QString &ssid) {
                             if (self)
                                 self->goToNetworkNameAndPasswordPageWithName(ssid);
                         },
                         content);
    _state->addWidget(shown);
}

// --- name and password ----------------------------------------------------------------

WifiLoginAndPasswordPage::WifiLoginAndPasswordPage(WifiNameAndPasswordPageController &controller, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("WifiLoginAndPasswordPage"));
    if (!controller.isValid()) {
        leaveUnopened(this, RouteName::wifiLoginAndPasswordInputPage);
        return;
    }
    const auto frame = AddBoxParts::frame(this, true);
    frame.column->addWidget(new HeaderWithDescriptionText(translate(QStringLiteral("connecting_the_control_unit_to_wifi")),
                                                          translate(QStringLiteral("enter_the_password")), frame.content));
    frame.column->addSpacing(24);
    // The name is shown for information and is not typed here: the field is bound to the
    // controller's text but read-only and locked. Taking the focus policy away below also keeps
    // Tab and mouse clicks from moving the focus into it, so typing stays with the password.
    auto *name = new InputField({.title = translate(QStringLiteral("network_name")),
                                 .controller = &controller.networkNameController(),
                                 .isReadOnly = true,
                                 .isLocked = true},
                                frame.content);
    name->setObjectName(QStringLiteral("networkNameField"));
    name->editor()->setFocusPolicy(Qt::NoFocus);
    frame.column->addWidget(name);
    frame.column->addSpacing(16);
    auto *password = new InputField({.title = translate(QStringLiteral("password")),
                                     .controller = &controller.passwordController(),
                                     .autofocus = true},
                                    frame.content);
    password->setObjectName(QStringLiteral("passwordField"));
    // Changes only how the characters are drawn. The editor's text, and with it what the
    // controller works with, is still the password as typed.
    password->editor()->setEchoMode(QLineEdit::Password);
    frame.column->addWidget(password);
    frame.column->addStretch(1);
    const auto self = owner(controller);
    _connect = new DonePurpleButton({.onPressed =
                                         [self] {
                                             if (self)
                                                 launch(self->connectViaSSH(),
                                                        QStringLiteral("WifiLoginAndPasswordPage.connectViaSSH"));
                                         },
                                     .label = translate(QStringLiteral("connect"))},
                                    this);
    _connect->setObjectName(QStringLiteral("connectWifi"));
    AddBoxParts::bottomBar(frame.outer, _connect, this);

    // The focus handler is attached to the application, not to the fields, so it can be called
    // while the page is being taken apart. QPointer lets it notice that an editor has already been
    // deleted.
    const QPointer<QLineEdit> nameEditor = name->editor();
    const QPointer<QLineEdit> passwordEditor = password->editor();
    // The hints follow the focus; the page shows them as the controller decides.
    const auto showHints = [self, nameEditor, passwordEditor] {
        // The placeholders are set from the controller's two flags on each call, and a false flag
        // writes an empty string. That removes a hint shown earlier, so no separate step is needed
        // to hide one.
        if (!self)
            return;
        if (nameEditor)
            nameEditor->setPlaceholderText(
                self->showNetworkNameHint.value() ? translate(QStringLiteral("network_name_hidden_text")) : QString());
        if (passwordEditor)
            passwordEditor->setPlaceholderText(
                self->showPasswordHint.value() ? translate(QStringLiteral("enter_the_password_hidden_text")) : QString());
    };
    // focusChanged reports every focus move in the application, including those between widgets
    // outside this page. Passing this as the context ends the connection when the page is
    // destroyed, and the isClosed() test covers the time in which the page still exists but its
    // controller has finished.
    connect(qApp, &QApplication::focusChanged, this, [self, nameEditor, passwordEditor, showHints](QWidget *, QWidget *now) {
        if (!self || self->isClosed())
            return;
        using Focus = WifiNameAndPasswordPageController::Focus;
        // The now pointer is null when the focus leaves the application. Testing it first matters
        // because a cleared QPointer is null as well, and comparing null with null would report
        // the password field as focused. A null pointer or a widget other than the two editors
        // therefore gives Focus::none.
        self->focusChanged(now && now == passwordEditor ? Focus::password
                           : now && now == nameEditor   ? Focus::networkName
                                                        : Focus::none);
        // Has to follow focusChanged(), so that the hints are read after the controller has been
        // told about the new focus.
        showHints();
    });
    // Sets the hints once for the state at opening, without waiting for the first focus move.
    showHints();
    // Here the effect drives setActive and not the loading state: the button follows isEnable, so
    // the rule for when the entry may be submitted stays in the controller.
    _effect = std::make_unique<Effect>(this, [this, self] {
        if (self)
            _connect->setActive(self->isEnable.value());
    });
    sendAfterBuild(this, AnalyticsAddBoxRepository::connectionBlockWifiNamePasswordPageOpen);
}

// --- the process ----------------------------------------------------------------------

QString ConnectionProcessPage::stageKey(int secondsLeft)
{
    // Picks the text key for the time left, with the lower bounds belonging to the earlier stage:
    // 80 gives getting_data, 79 and 40 give the app stage, and 39 gives the network stage. Zero
    // and negative values stay in the last stage. The tests rely on their order, since 80 would
    // also pass the second one. The keys are lookup names, so their spelling has to match the
    // translations exactly.
    if (secondsLeft >= 80)
        return QStringLiteral("getting_data");
    if (secondsLeft >= 40)
        return QStringLiteral("connectin_control_unit_with_app");
    return QStringLiteral("connectin_control_unit_with_network");
}

// Shows the wait and offers no button of its own. Everything is fixed at building except the stage
// line, which moves on as the controller's countdown falls.
ConnectionProcessPage::ConnectionProcessPage(ConnectionProcessPageController &controller, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ConnectionProcessPage"));
    if (!controller.isValid()) {
        leaveUnopened(this, RouteName::connectionProcessPage);
        return;
    }
    const auto frame = AddBoxParts::frame(this, false);
    frame.column->addSpacing(40);
    auto *header = paragraph(translate(QStringLiteral("connection_process_header")),
                             KitText::style(KitColors::black, 28, 500), frame.content);
    header->setAlignment(Qt::AlignHCenter);
    frame.column->addWidget(header);
    frame.column->addStretch(1);
    frame.column->addWidget(AddBoxParts::waitingBox(frame.content));
    frame.column->addSpacing(24);
    auto *oneMinute = paragraph(translate(QStringLiteral("connectin_in_one_minute")),
                                KitText::style(KitColors::black, 16, 300), frame.content);
    oneMinute->setAlignment(Qt::AlignHCenter);
    frame.column->addWidget(oneMinute);
    frame.column->addSpacing(8);
    // Starts empty because its text comes from the effect below, which turns secondsLeft into a
    // key through stageKey() and translates it. The label has to exist before that effect is
    // created.
    _stage = paragraph(QString(), greyText(), frame.content);
    _stage->setObjectName(QStringLiteral("connectionStage"));
    _stage->setAlignment(Qt::AlignHCenter);
    frame.column->addWidget(_stage);
    frame.column->addStretch(1);
    _effect = std::make_unique<Effect>(this, [this, self = owner(controller)] {
        if (self)
            _stage->setText(translate(stageKey(self->secondsLeft.value())));
    });
    sendAfterBuild(this, AnalyticsAddBoxRepository::connectionProcessPageOpen);
}

// --- by cable -------------------------------------------------------------------------

namespace {

// Draws the router image at the largest size that fits, keeping its proportions. It asks for a
// minimum height of 160 and sets no width, so the layout decides how wide the widget is.
class RouterPicture : public QWidget {
public:
    explicit RouterPicture(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("routerPicture"));
        setMinimumHeight(160);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QSvgRenderer renderer(AddBoxParts::icon(QStringLiteral("router_image")));
        QSizeF size = renderer.defaultSize();
        // The image may use the widget's width up to 275 and its full height. On a widget of 400
        // by 160, an image of 550 by 400 is limited by the height and becomes 220 by 160. The left
        // edge is then (400 - 220) / 2 = 90, so it is centred across and starts at the top.
        size.scale(QSizeF(std::min(width(), 275), height()), Qt::KeepAspectRatio);
        renderer.render(&painter, QRectF(QPointF((width() - size.width()) / 2, 0), size));
    }
};

} // namespace

// Keeps two changing areas: _body inside the frame's column and _bottom in the outer layout
// beneath it. Both are filled by rebuild(), so the text and the button always come from the same
// reading of the controller's state.
ControlBoxByCablePage::ControlBoxByCablePage(ControlBoxByCablePageController &controller, QWidget *parent)
    : ControllerView(controller, parent)
{
    setObjectName(QStringLiteral("ControlBoxByCablePage"));
    if (!controller.isValid()) {
        leaveUnopened(this, RouteName::controlBoxByCablePage);
        return;
    }
    const auto frame = AddBoxParts::frame(this, true);
    auto *header = paragraph(translate(QStringLiteral("connection_process_header")),
                             KitText::style(KitColors::black, 24, 500), frame.content);
    header->setAlignment(Qt::AlignHCenter);
    frame.column->addWidget(header);
    frame.column->addSpacing(24);
    _body = new QVBoxLayout;
    _body->setContentsMargins(0, 0, 0, 0);
    frame.column->addLayout(_body);
    frame.column->addStretch(1);
    _bottom = new QVBoxLayout;
    _bottom->setContentsMargins(0, 0, 0, 0);
    frame.outer->addLayout(_bottom);
    // Reads all four values that rebuild() depends on, since some matter only in certain branches
    // there: isConnectingToBox, for instance, is not looked at while a response is awaited.
    // Reading them here means that a change to any of them schedules a rebuild.
    _effect = std::make_unique<Effect>(this, [this] {
        (void)_controller.isWaitingForResponse.value();
        (void)_controller.isConnectingToBox.value();
        (void)_controller.isConnectEnabled.value();
        (void)_controller.isConnectLoading.value();
        _rebuild.schedule();
    });
    sendAfterBuild(this, AnalyticsAddBoxRepository::connectionByCablePageOpen);
}

void ControlBoxByCablePage::rebuild()
{
    // Both areas are emptied together, because the button below is made anew each time as well;
    // leaving _bottom alone would stack a second bar under the first.
    for (QVBoxLayout *layout : {_body, _bottom}) {
        KitLayout::clear(layout);
    }
    QWidget *content = _body->parentWidget();
    // Waiting for a response comes first: if both flags are true, the router picture is shown and
    // not the progress box. If neither is true the body stays empty, but the bar with its button
    // is still built.
    if (_controller.isWaitingForResponse.value()) {
        _body->addWidget(new AdditionalInfoTextContainers(translate(QStringLiteral("connection_process_by_cable_info_description")),
                                                          GrayBorderedTextContainer::lightBlack14(), content));
        _body->addSpacing(24);
        _body->addWidget(new RouterPicture(content));
    } else if (_controller.isConnectingToBox.value()) {
        _body->addWidget(new AdditionalInfoTextContainers(translate(QStringLiteral("connection_process_by_cable_description")),
                                                          GrayBorderedTextContainer::lightBlack14(), content));
        _body->addSpacing(40);
        _body->addWidget(AddBoxParts::waitingBox(content));
    }
    const auto self = owner(_controller);
    const bool waiting = _controller.isWaitingForResponse.value();
    // The button does something only while a response is awaited; otherwise it gets an empty
    // handler, whatever isConnectEnabled says. Both lambdas are wrapped in std::function because
    // they have different types, and the conditional operator needs one common type.
    const ButtonOptions options{.onPressed = waiting ? std::function<void()>([self] {
                                                 if (self)
                                                     self->connectionButtonClick();
                                             })
                                                     : std::function<void()>([] {}),
                                .label = translate(QStringLiteral("connect")),
                                .isActive = _controller.isConnectEnabled.value(),
                                .isLoading = _controller.isConnectLoading.value()};
    // Parented to the page itself, as _bottom lies in the outer layout and not in the widget that
    // holds the body.
    auto *bar = new QWidget(this);
    auto *barColumn = new QVBoxLayout(bar);
    barColumn->setContentsMargins(0, 0, 0, 0);
    barColumn->setSpacing(0);
    barColumn->addWidget(new CustomDivider(0, 1, KitColors::border, bar));
    // The purple button marks the state in which a tap is handled, the black one the rest. The
    // casts to KitButton give the two branches a common type, and the name and the height set
    // below apply to whichever was made.
    KitButton *button = waiting ? static_cast<KitButton *>(new DonePurpleButton(options, bar))
                                : static_cast<KitButton *>(new BlackButton(options, bar));
    button->setObjectName(QStringLiteral("cableConnect"));
    button->setMinimumHeight(48);
    auto *line = new QHBoxLayout;
    line->setContentsMargins(20, 16, 20, 16);
    line->addWidget(button);
    barColumn->addLayout(line);
    _bottom->addWidget(bar);
}
