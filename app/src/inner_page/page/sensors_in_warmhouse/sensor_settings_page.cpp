/*
 * Builds a page that lists the sensors of one indicator, each row with a button to reconnect and
 * one to delete. The constructor lays out the frame once; what changes later, the title and the
 * rows, is filled in by rebuild(). An Effect reads the shared list and the indicator code and
 * schedules that rebuild, whose items KeyedRows turns into widgets through sensorRow(). Taps go to
 * the controller, which opens the dialogs, so a deletion comes back here as a change of the list.
 * The controller must have accepted its route arguments before the page is built.
 */
#include "inner_page/page/sensors_in_warmhouse/sensor_settings_page.h"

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
#include "inner_page/page/sensors_in_warmhouse/sensor_container.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_page_controller.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_page_parts.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_pieces.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_problems_guide.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_problems_guide_page.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_settings_page_controller.h"
#include "inner_page/page/sensors_in_warmhouse/sensors_layout.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/warmhouse/indicators/indicator_cards.h"
#include "inner_page/page/warmhouse/indicators/indicator_rows.h"
#include "inner_page/page/warmhouse/indicators/tab_view_parts.h"
#include "inner_page/page/warmhouse/navigation/selectors.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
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

SensorSettingsPage::SensorSettingsPage(SensorSettingsPageController &controller, QWidget *parent)
    : ControllerView(controller, parent)
{
    setObjectName(QStringLiteral("SensorSettingsPage"));
    // isValid() is false when onInit() turned the route arguments down. The early return leaves
    // _title and _rows null and makes no effect, so nothing set up here can schedule a rebuild()
    // that would dereference them.
    if (!controller.isValid()) {
        leaveUnopened(this, RouteName::sensorSettingsPage);
        return;
    }
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *support = new ReconnectionAppBarTitle(this);
    support->setObjectName(QStringLiteral("sensorSettingsSupport"));
    outer->addWidget(new CustomAppBarWithTitle(support, false, {}, {}, std::nullopt, this));
    QVBoxLayout *column = nullptr;
    // scrollingBody() hands the inner column back through the pointer; its parent widget is what
    // the labels and rows must be children of to scroll along.
    QWidget *scroll = SensorPageParts::scrollingBody(this, &column);
    QWidget *content = column->parentWidget();
    _title = SensorPageParts::plainLabel(QString(), KitText::style(KitColors::black, 24, 400), content);
    _title->setObjectName(QStringLiteral("sensorSettingsTitle"));
    column->addLayout(SensorPageParts::padded(_title));
    column->addSpacing(16);
    ControllerRegistry &registry = ControllerRegistry::instance();
    // The section picker needs the growing area's controller, so it is left out when none is
    // registered; growingAreaName() makes the same check and then gives an empty string.
    if (registry.isRegistered<InnerGrowingAreaPageController>()) {
        column->addLayout(SensorPageParts::padded(new SectionDropdownField(*registry.find<InnerGrowingAreaPageController>(), 36, content)));
        column->addSpacing(16);
    }
    column->addWidget(new CustomDivider(0, 1, KitColors::inactive, content));
    auto *list = new QVBoxLayout;
    list->setContentsMargins(SensorPageParts::sidePadding, 0, SensorPageParts::sidePadding, 0);
    list->setSpacing(0);
    column->addLayout(list);
    column->addStretch(1);
    // Rows are matched by sensor.id, so the id must be unique within the list. RowItem compares
    // the sensor and the wide flag together, so a change in either makes the item a different one.
    _rows = std::make_unique<KeyedRows<RowItem, int>>(
        list, ItemRow<RowItem>::hooks([](const RowItem &item) { return item.sensor.id; },
                                           [this](const RowItem &item, QWidget *row) { return sensorRow(item, row); }));
    outer->addWidget(scroll, 1);
    // The values are thrown away: reading them is what ties the effect to them. rebuild() reads
    // them again when the scheduled run comes.
    _effect = std::make_unique<Effect>(this, [this] {
        (void)_controller.sensors->list.value();
        (void)_controller.sensors->revision.value();
        (void)_controller.markDisplay.value();
        _rebuild.schedule();
    });
    const QPointer<SensorSettingsPageController> owner(&controller);
    // A zero timer waits for the event loop, so the guide opens after the constructor has finished
    // and not over a half-built page. The timer dies with the page, and the QPointer covers a
    // controller that goes first.
    QTimer::singleShot(0, this, [owner] {
        if (!owner)
            return;
        AnalyticsAddSensorsRepository::send(AnalyticsAddSensorsRepository::sensorSettingsPageEvent);
        owner->checkAndShowGuide();
    });
}

void SensorSettingsPage::rebuild()
{
    _title->setText(translate(QStringLiteral("settings")) + QStringLiteral(". ") + _controller.growingAreaName() + u' '
                    + IndicatorHelper::getTitle(_controller.markDisplay.value()));
    // Strictly more than 550: a 550 pixel window hides the issue text, 551 shows it. The flag
    // travels inside the item because sensorRow() does not look at the window itself.
    const bool wide = window() && window()->width() > 550;
    QList<RowItem> items;
    for (const Sensors &sensor : _controller.sensors->list.value())
        items.append({sensor, wide});
    _rows->apply(items);
}

SensorSettingsPage::~SensorSettingsPage() = default;

QWidget *SensorSettingsPage::sensorRow(const RowItem &rowItem, QWidget *parent)
{
    // Copied, because the button handlers below outlive this call and the item it was given.
    const Sensors sensor = rowItem.sensor;
    const QPointer<SensorSettingsPageController> owner(&_controller);
    auto *item = new QWidget(parent);
    item->setObjectName(QStringLiteral("sensorSettingsElement_") + QString::number(sensor.id));
    auto *row = new QHBoxLayout(item);
    row->setContentsMargins(0, 16, 0, 16);
    row->setSpacing(8);
    row->addWidget(SensorPageParts::plainLabel(sensor.title, KitText::style(KitColors::black, 16, 300), item, false));
    // status has the first word; measurementStatus is looked at just when status tests false. A
    // status with no matching issue leaves the row with its title and buttons.
    const auto issue = sensorIssueFromStatus(sensor.status ? sensor.status : sensor.measurementStatus);
    if (rowItem.wide && issue) {
        // A copy, so the heavier weight stays with this row and the issue's own style is left as
        // it was.
        TextStyle bold = issue->style;
        bold.weight = 700;
        row->addWidget(SensorPageParts::plainLabel(issue->label, bold, item, false));
    }
    row->addStretch(1);
    auto *reconnect = new UpdateSmallButton(
        [owner, sensor] {
            if (owner)
                owner->reconnectControlDialog(sensor);
        },
        item);
    reconnect->setObjectName(QStringLiteral("reconnectSensor"));
    row->addWidget(reconnect, 0, Qt::AlignVCenter);
    auto *remove = new DeleteSmallButton(
        [owner, sensor] {
            if (owner)
                owner->deleteSensorDialog(sensor);
        },
        item);
    remove->setObjectName(QStringLiteral("deleteSensor"));
    row->addWidget(remove, 0, Qt::AlignVCenter);
    return item;
}
