/*
 * Builds the pages on which a user picks how a unit is or will be connected, and the instruction
 * page that follows a chosen change. Each constructor lays out its widgets once, and taps are
 * handed to the page's controller, which decides what happens next. The change page turns the
 * present connection type into two subtype choices; the instruction page turns a subtype into
 * texts, an event and a button. Those two pages depend on controller state, so they check isValid
 * first and leave without building anything when it fails.
 */
#include "add_box/presentation/connection_type_pages.h"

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

// Offers the two ways to connect as cards, with a link to the instructions above them. The page
// holds no state and makes no choice itself: the link and both cards only call the controller. It
// reads no controller value while building, so it has no validity check, unlike the change and
// instruction pages.
ControlBoxConnectionSelectionPage::ControlBoxConnectionSelectionPage(
    ControlBoxConnectionSelectionPageController &controller, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ControlBoxConnectionSelectionPage"));
    // The AddBoxParts qualifier is needed in spite of the using directive: a variable is already
    // in scope in its own initializer, so a plain frame(this, true) would name the variable being
    // declared and not the function.
    const auto frame = AddBoxParts::frame(this, true);
    frame.column->addWidget(new HeaderWithDescriptionText(translate(QStringLiteral("connection_box_header")),
                                                          translate(QStringLiteral("connection_box_description")),
                                                          frame.content));
    frame.column->addSpacing(12);
    // The callbacks capture this handle by value and not the controller reference, since they can
    // run long after the constructor has returned. Each one tests it first, so a tap with an empty
    // handle does nothing.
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

// Has the same card layout as the selection page but asks about the present connection, so the
// cards call connectedByWifi and connectedByCable without arguments. The subtype of a change is
// not known at this point; ChangeConnectionTypePage is where one is passed on.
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

// Shows the changes possible from the current connection: two that start from Wi-Fi or two that
// start from ethernet. The connection type is read once here, so the texts, cards and events all
// agree with each other, but a later change of that value does not rebuild the page.
ChangeConnectionTypePage::ChangeConnectionTypePage(ChangeConnectionTypePageController &controller, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ChangeConnectionTypePage"));
    // Must stay ahead of the connectionType read. On this path the page gets no layout and sends
    // neither of its two events.
    if (!controller.isValid()) {
        leaveUnopened(this, RouteName::changeConnectionTypePage);
        return;
    }
    const auto frame = AddBoxParts::frame(this, true);
    // Any type other than wifi is treated as ethernet. The word chosen here is placed into the
    // translation keys: for Wi-Fi, change_connection_from_%1_header becomes
    // change_connection_from_wifi_header.
    const bool fromWifi = controller.connectionType.value() == ConnectionType::wifi;
    const QString from = fromWifi ? QStringLiteral("wifi") : QStringLiteral("ethernet");
    frame.column->addWidget(new HeaderWithDescriptionText(
        translate(QStringLiteral("change_connection_from_%1_header").arg(from)),
        translate(QStringLiteral("change_connection_from_%1_description").arg(from)), frame.content));
    frame.column->addSpacing(20);
    const auto self = owner(controller);
    // One card of the page. toWifi describes the target of the change, not its start, and selects
    // the controller method to call; key is the middle part of the translation keys, without
    // prefix or suffix.
    struct Choice {
        ConnectionSubtype subtype;
        bool toWifi;
        QString key;
        QString icon;
    };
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
        // With key wifi_to_ethernet the card uses change_connection_from_wifi_to_ethernet_header
        // and the same stem ending in _description, so a new choice needs both translations under
        // that pattern.
        const QString prefix = QStringLiteral("change_connection_from_") + choice.key;
        // The lambda copies choice because the list and the loop reference are gone by the time a
        // card is tapped. A wifiToEthernet card, for instance, has toWifi false and ends in
        // connectedByCable(wifiToEthernet).
        frame.column->addWidget(AddBoxParts::tapCard(prefix + QStringLiteral("_header"), prefix + QStringLiteral("_description"),
                                                     choice.icon, enumName(choice.subtype) + QStringLiteral("Card"),
                                                     [self, choice] {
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
    // Two events are sent for one opening: the first is the same one the selection page sends, the
    // second tells which connection the user started from.
    sendAfterBuild(this, AnalyticsAddBoxRepository::connectionTypePageOpen);
    sendAfterBuild(this, fromWifi ? AnalyticsAddBoxRepository::controlInitConnectedToWifiPageOpen
                                  : AnalyticsAddBoxRepository::controlInitConnectedToEthernetPageOpen);
}

namespace {

// What differs between the instruction pages. The strings are translation keys, not finished text;
// the page translates them while it builds. An empty bullets list is valid and adds no rows.
struct Instruction {
    QString header;
    QString main;
    QStringList bullets;
    AnalyticsAddBoxRepository::Event event;
};

// Gives each subtype its keys and its page-open event. The switch has no default, so a compiler
// that checks enum switches can point out a subtype added later; until it gets a case, such a
// value would receive the ethernet-to-ethernet result after the switch.
Instruction instructionFor(ConnectionSubtype subtype)
{
    // Common stems for numbered step keys; the cases append the digit, so the first Wi-Fi step
    // ends in sub_description_1. Steps count from 1.
    const QString wifi = QStringLiteral("change_connection_from_wifi_to_wifi_instruction_sub_description_");
    const QString toWifi = QStringLiteral("change_connection_from_ethernet_to_wifi_instruction_sub_description_");
    switch (subtype) {
    case ConnectionSubtype::wifiToWifi:
        return {QStringLiteral("change_connection_from_wifi_to_wifi_instruction_header"),
                QStringLiteral("change_connection_from_wifi_to_wifi_instruction_main_description"),
                {wifi + u'1', wifi + u'2', wifi + u'3', wifi + u'4'},
                AnalyticsAddBoxRepository::connectInstructionWifiToWifiPageOpen};
    // Shares its first three steps with wifiToWifi and has only the fourth of its own. Editing the
    // translation of one of those shared steps therefore changes both pages.
    case ConnectionSubtype::wifiToEthernet:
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
    // Leaves the switch for the return below, which has no bullets: this subtype has only a header
    // and a main text.
    case ConnectionSubtype::ethernetToEthernet:
        break;
    }
    return {QStringLiteral("change_connection_from_ethernet_to_ethernet_instruction_header"),
            QStringLiteral("change_connection_from_ethernet_to_ethernet_instruction_main_description"),
            {},
            AnalyticsAddBoxRepository::connectInstructionEthernetToEthernetPageOpen};
}

} // namespace

// Builds the page from the subtype read once at construction: header, main text, one row for each
// bullet, then a button pinned in the bottom bar. The subtype also decides whether the button
// starts a connection or just acknowledges the text.
ConnectionInstructionPage::ConnectionInstructionPage(ConnectionInstructionPageController &controller, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ConnectionInstructionPage"));
    // Guards the reads of connectionSubtype and getWarmhouseTitle below. When it returns, _button
    // stays null and _effect empty.
    if (!controller.isValid()) {
        leaveUnopened(this, RouteName::connectionInstructionPage);
        return;
    }
    const auto frame = AddBoxParts::frame(this, true);
    const ConnectionSubtype subtype = controller.connectionSubtype.value();
    const Instruction instruction = instructionFor(subtype);
    auto *header = new HeaderWithDescriptionText(translate(instruction.header), QString(), frame.content);
    // The header widget is given an empty description, so its label is hidden; the main text goes
    // into a paragraph of its own further down.
    header->descriptionLabel()->hide();
    frame.column->addWidget(header);
    frame.column->addSpacing(30);
    // Only this text takes the warmhouseTitle parameter; the bullets are translated without any.
    // The added newline separates it from what follows, as no spacing item is put between the main
    // text and the rows.
    auto *main = paragraph(translate(instruction.main, {{QStringLiteral("warmhouseTitle"), controller.getWarmhouseTitle()}})
                               + u'\n',
                           KitText::style(KitColors::black, 16, 300), frame.content);
    main->setObjectName(QStringLiteral("instructionMainText"));
    frame.column->addWidget(main);
    for (const QString &bullet : instruction.bullets) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        // Stretch 0 with top alignment keeps the bullet sign beside the first line when the step
        // wraps over several lines; the text beside it has stretch 1 and takes the remaining
        // width.
        row->addWidget(paragraph(QStringLiteral("•"), KitText::style(KitColors::black, 16, 300), frame.content), 0,
                       Qt::AlignTop);
        auto *text = paragraph(translate(bullet) + u'\n', KitText::style(KitColors::black, 16, 300), frame.content);
        text->setObjectName(QStringLiteral("instructionBullet"));
        row->addWidget(text, 1);
        frame.column->addLayout(row);
    }
    frame.column->addStretch(1);
    const auto self = owner(controller);
    // For ethernetToEthernet the button calls gotIt directly and launches nothing, so no loading
    // state is followed and _effect stays empty. The other subtypes get a button that launches
    // moveToConnection.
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
        // Ties the button's loading state to the controller's isPopUpRequest. It must come after
        // _button is assigned, since the lambda uses that pointer without a test.
        _effect = std::make_unique<Effect>(this, [this, self] {
            if (self)
                _button->setLoading(self->isPopUpRequest.value());
        });
    }
    // The button is parented to the page and placed through frame.outer, not in the content
    // column, so it stays separate from the instruction text. Both branches above have set _button
    // by now.
    AddBoxParts::bottomBar(frame.outer, _button, this);
    sendAfterBuild(this, instruction.event);
}
