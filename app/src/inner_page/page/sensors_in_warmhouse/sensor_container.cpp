/*
 * Builds one row of a sensor list: the name and any issue on the left, the reading or an error box
 * on the right, both inside one tap area. Everything is decided once, in the constructor, from the
 * sensor and the look it is given. Two static rules steer the right side: showsErrorBox picks
 * between box and value, and isMeasurementError picks the value's color. The constructor fills
 * either _errorBox or _valueText, and the getters in the header answer from those.
 */
#include "inner_page/page/sensors_in_warmhouse/sensor_container.h"

#include "analytics/analytics_events.h"
#include "common/models/device_kinds.h"
#include "common/models/indicator.h"
#include "common/pop_ups/support/link_openers.h"
#include "common/pop_ups/support/sensor_issue_description.h"
#include "common/pop_ups/support/support_titles.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/routes/leave_unopened.h"
#include "common/utils/routes/route_names.h"
#include "common/utils/sensor_value_formatter.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/checkbox/custom_check_box.h"
#include "common/widgets/containers/header_with_description_text.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/dropdowns/cupertino_picker_dialog.h"
#include "common/widgets/dropdowns/wheel_picker.h"
#include "common/widgets/item_row.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/loaders/cupertino_loader.h"
#include "common/widgets/loaders/loading_boxes.h"
#include "common/widgets/loaders/skeleton_shimmer.h"
#include "common/widgets/page_frames/custom_divider.h"
#include "common/widgets/sensor_issues/sensor_issue_data.h"
#include "common/widgets/sensor_issues/sensor_issue_label.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/text/span_paragraph.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text/text_editing_controller.h"
#include "common/widgets/text_fields/input_field.h"
#include "inner_page/inner_page_controller.h"
#include "inner_page/page/page_scroll_area.h"
#include "inner_page/page/sensors_in_warmhouse/add_sensor_page.h"
#include "inner_page/page/sensors_in_warmhouse/add_sensor_page_controller.h"
#include "inner_page/page/sensors_in_warmhouse/connection_sensor_with_data_page.h"
#include "inner_page/page/sensors_in_warmhouse/connection_with_data_page_controller.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_page_controller.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_page_parts.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_pieces.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_problems_guide.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_problems_guide_page.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_settings_page.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_settings_page_controller.h"
#include "inner_page/page/sensors_in_warmhouse/sensors_layout.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/warmhouse/indicators/indicator_cards.h"
#include "inner_page/page/warmhouse/indicators/indicator_rows.h"
#include "inner_page/page/warmhouse/indicators/tab_view_parts.h"
#include "inner_page/page/warmhouse/navigation/selectors.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_layer.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>

// Trimming and lowercasing come first, so " OK " counts as normal. An unset or blank status is no
// error, while any other word, such as "high", is one.
bool SensorContainer::isMeasurementError(const std::optional<QString> &measurementStatus)
{
    const QString status = measurementStatus.value_or(QString()).trimmed().toLower();
    return !status.isEmpty() && status != QStringLiteral("normal") && status != QStringLiteral("ok");
}

SensorContainer::SensorContainer(const Sensors &sensor, SensorContainerLook look, std::function<void()> onTap,
                                 QWidget *parent)
    : QWidget(parent)
    , _highlighted(look.highlighted)
{
    setObjectName(QStringLiteral("sensorContainer_") + QString::number(sensor.id));
    // A QWidget subclass paints a style sheet background only with WA_StyledBackground set. The
    // class selector keeps the grey rule from applying to the child widgets.
    if (_highlighted) {
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("SensorContainer { background: #F6F6F6; }"));
    }
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *tap = new TapArea(std::move(onTap), this);
    tap->setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(tap);
    row->setContentsMargins(0, 16, 0, 16);
    row->setSpacing(8);
    // The sensor's status wins, and measurementStatus is used only when status is unset. If status
    // is set but names no issue, measurementStatus is not tried as a second chance.
    const std::optional<SensorIssueData> issue = sensorIssueFromStatus(sensor.status ? sensor.status : sensor.measurementStatus);
    auto *left = new QVBoxLayout;
    left->setSpacing(4);
    // The window the row is built in decides: a row is built again when its sensor changes.
    const bool narrow = CustomSizeSelection::isLessThen340(parent);
    // The label wraps at its maximum width, so a long name grows downwards instead of pushing the
    // value aside.
    auto *name = SensorPageParts::plainLabel(sensor.title, KitText::style(KitColors::black, 16, 300), tap);
    name->setMaximumWidth(narrow ? 198 : 210);
    left->addWidget(name);
    if (issue) {
        left->addWidget(new SensorIssueLabel(*issue, tap));
        auto *description = new SensorIssueDescription(*issue, narrow ? 180 : 190, {}, tap);
        left->addWidget(description);
    }
    // The left column takes the room the value leaves (its texts stop at their own widths).
    row->addLayout(left, 1);
    // With an issue the left column is several lines tall, so the right side is centred against
    // it. Without one it lines up with the top of the name.
    const Qt::Alignment align = (issue ? Qt::AlignVCenter : Qt::AlignTop) | Qt::AlignRight;
    // The error flag beats a reading: a sensor with the value 21.5 and isError set still gets the
    // box, and _valueText stays empty.
    if (showsErrorBox(sensor)) {
        _errorBox = new ErrorBoxSelection(sensor, look.inner, tap);
        row->addWidget(_errorBox, 0, align);
    } else {
        // Reading the optional is valid here because showsErrorBox is true whenever the value is
        // missing. A change to that rule has to keep this branch free of unset values.
        _valueText = SensorValueFormatter::formatNum(sensor.indicatorCode, *sensor.value);
        // The color depends on measurementStatus alone, although the issue prefers status. With
        // status unset and measurementStatus "low", the same word is looked up as an issue and
        // turns the value red.
        const QColor color = isMeasurementError(sensor.measurementStatus) ? KitColors::destructiveRed : KitColors::black;
        // Wrapping is off so that a number and its unit cannot break over two lines.
        auto *value = SensorPageParts::plainLabel(_valueText, KitText::style(color, 18, 300), tap, false);
        value->setObjectName(QStringLiteral("sensorValue"));
        row->addWidget(value, 0, align);
    }
    // The divider goes below the tap area, not into it, so a press on the line is not a tap on the
    // row.
    outer->addWidget(tap);
    if (look.showDivider && !_highlighted)
        outer->addWidget(new CustomDivider(0, 1, KitColors::inactive, this));
}
