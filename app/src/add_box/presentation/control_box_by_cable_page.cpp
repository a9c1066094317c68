/*
 * Builds the page that connects a unit by cable and keeps it in step with its controller. The
 * constructor lays out the fixed parts, a header above an empty body and an empty bottom area,
 * then creates an effect that watches four controller values and schedules rebuild(). rebuild()
 * empties both areas and fills them anew from those values, so the widgets there need to hold no
 * state of their own. A press travels the other way, from the button to the controller's
 * connectionButtonClick().
 */
#include "add_box/presentation/control_box_by_cable_page.h"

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
        // Fits the drawing into a box at most 275 wide without distorting it. A default size of
        // 550 by 400 in a widget of 300 by 160 is scaled by 0.4 to 220 by 160, and the next line
        // then centres it at x = 40.
        size.scale(QSizeF(std::min(width(), 275), height()), Qt::KeepAspectRatio);
        renderer.render(&painter, QRectF(QPointF((width() - size.width()) / 2, 0), size));
    }
};

} // namespace

ControlBoxByCablePage::ControlBoxByCablePage(ControlBoxByCablePageController &controller, QWidget *parent)
    : ControllerView(controller, parent)
{
    setObjectName(QStringLiteral("ControlBoxByCablePage"));
    // An invalid controller ends the build here, while both layouts and the effect are still null.
    // Code that uses them has to stay below this check.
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
    // The values are read only to tie the effect to them; the results are dropped because
    // rebuild() reads them again. A further value used in rebuild() must be added here too, or its
    // changes alone would not refresh the page. Both layouts have to exist before this point,
    // since rebuild() uses them unchecked.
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
    // The code below only adds widgets, so without this step each rebuild would put another bar
    // under the last one.
    for (QVBoxLayout *layout : {_body, _bottom}) {
        KitLayout::clear(layout);
    }
    // The layout is nested, so parentWidget() climbs to the widget that carries the outermost
    // layout; the new widgets are created as its children.
    QWidget *content = _body->parentWidget();
    // Waiting for a response wins when both flags are set. When neither is set the body stays
    // empty, but the button below is still added.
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
    // The press reaches the controller only in the waiting state. Otherwise the handler is an
    // empty function, so a press does nothing even if isConnectEnabled is true.
    const ButtonOptions options{.onPressed = waiting ? std::function<void()>([self] {
                                                 if (self)
                                                     self->connectionButtonClick();
                                             })
                                                     : std::function<void()>([] {}),
                                .label = translate(QStringLiteral("connect")),
                                .isActive = _controller.isConnectEnabled.value(),
                                .isLoading = _controller.isConnectLoading.value()};
    auto *bar = new QWidget(this);
    auto *barColumn = new QVBoxLayout(bar);
    barColumn->setContentsMargins(0, 0, 0, 0);
    barColumn->setSpacing(0);
    barColumn->addWidget(new CustomDivider(0, 1, KitColors::border, bar));
    // The two button classes give different pointer types, and the casts supply the common base
    // that the conditional expression needs.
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
