/*
 * Builds the waiting page of the connection flow and picks its stage line from the seconds left.
 * The constructor lays out the fixed texts and the waiting box once and creates the stage label
 * empty. An Effect then reads secondsLeft from the controller, passes it through stageKey and
 * writes the translated result into that label. With an invalid controller the page is left before
 * any layout starts.
 */
#include "add_box/presentation/connection_process_page.h"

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

// Tests the highest threshold first, so the order of the checks matters: 80 gives getting_data, 79
// and 40 both give connectin_control_unit_with_app, and 39 or less, zero and negatives included,
// falls through to the last key.
QString ConnectionProcessPage::stageKey(int secondsLeft)
{
    if (secondsLeft >= 80)
        return QStringLiteral("getting_data");
    if (secondsLeft >= 40)
        return QStringLiteral("connectin_control_unit_with_app");
    return QStringLiteral("connectin_control_unit_with_network");
}

ConnectionProcessPage::ConnectionProcessPage(ConnectionProcessPageController &controller, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ConnectionProcessPage"));
    // Has to come before any controller value is read. Returning here leaves _stage null and
    // _effect empty, and the page-open event below is not sent.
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
    _stage = paragraph(QString(), greyText(), frame.content);
    _stage->setObjectName(QStringLiteral("connectionStage"));
    _stage->setAlignment(Qt::AlignHCenter);
    frame.column->addWidget(_stage);
    frame.column->addStretch(1);
    // Created after _stage because the lambda dereferences the label without a test. When self is
    // empty the label simply keeps its last text. As a member, the effect is destroyed before
    // QWidget's destructor deletes the child labels it writes to.
    _effect = std::make_unique<Effect>(this, [this, self = owner(controller)] {
        if (self)
            _stage->setText(translate(stageKey(self->secondsLeft.value())));
    });
    sendAfterBuild(this, AnalyticsAddBoxRepository::connectionProcessPageOpen);
}
