/*
 * Shows the free sensor elements as rows to tick and leaves the decisions to the controller. The
 * constructor builds the widgets once; an `Effect` that reads the controller's values then
 * schedules `rebuild`, which copies the current state into them. Input runs the other way: a tap
 * changes the selection in the controller, and the tick follows with the next rebuild. Loading
 * starts from a zero timer, after the constructor has returned.
 */
#include "inner_page/page/sensors_in_warmhouse/add_sensor_page.h"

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
#include "inner_page/page/sensors_in_warmhouse/add_sensor_page_controller.h"
#include "inner_page/page/sensors_in_warmhouse/connection_sensor_with_data_page.h"
#include "inner_page/page/sensors_in_warmhouse/connection_with_data_page_controller.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_container.h"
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

namespace {

// One free element with its check box. The box merely mirrors the controller's selection, and the
// whole row is the tap target.
class AvailableSensorRow : public TapArea {
public:
    AvailableSensorRow(AddSensorPageController &controller, const AvailableControlUnitSensor &sensor, QWidget *parent)
        : TapArea(
              [owner = QPointer<AddSensorPageController>(&controller), sensor] {
                  // The handler keeps a copy of the sensor and a guarded pointer, so a tap after
                  // the controller is gone does nothing.
                  if (owner)
                      owner->toggleSensor(sensor);
              },
              parent)
    {
        // Device "d1" with element "e2" gives "availableSensor_d1:e2", built from the same key
        // that the selection uses.
        setObjectName(QStringLiteral("availableSensor_") + AddSensorPageController::sensorKey(sensor));
        setCursor(Qt::PointingHandCursor);
        auto *line = new QHBoxLayout(this);
        line->setContentsMargins(0, 14, 0, 14);
        line->setSpacing(14);
        _box = new CustomCheckBox({.value = controller.isSensorSelected(sensor)}, this);
        // Clicks pass through the box to the row. If the box took them itself, a click on it would
        // not reach the row's handler.
        _box->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(_box, 0, Qt::AlignVCenter);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(SensorPageParts::plainLabel(sensor.deviceElementName, KitText::style(KitColors::secondaryText, 12, 300), this));
        texts->addWidget(SensorPageParts::plainLabel(sensor.deviceName, KitText::style(KitColors::black, 16, 300), this));
        line->addLayout(texts, 1);
    }

    void setSelected(bool selected)
    {
        // Writes to the box just when the state differs, so an update for an unchanged row leaves
        // it alone.
        if (_box->value() != selected)
            _box->setValue(selected);
    }

private:
    CustomCheckBox *_box;
};

} // namespace

// --- AddSensorPage ------------------------------------------------------------------------

AddSensorPage::AddSensorPage(AddSensorPageController &controller, QWidget *parent)
    : ControllerView(controller, parent)
{
    setObjectName(QStringLiteral("AddSensorPage"));
    QVBoxLayout *outer = SensorPageParts::appBarColumn(this);
    QVBoxLayout *column = nullptr;
    QWidget *scroll = SensorPageParts::scrollingBody(this, &column);
    // The layout's parent is the scrolled widget. What belongs in the list is created as its
    // child, so that it scrolls along.
    QWidget *content = column->parentWidget();
    auto *header = new HeaderWithDescriptionText(translate(QStringLiteral("attach_sensor")), QString(), content);
    _description = header->descriptionLabel();
    // Indicator and section names are inserted into this text; as plain text a name like "<b>A"
    // appears as written instead of being read as markup.
    _description->setTextFormat(Qt::PlainText);
    column->addWidget(header);
    column->addSpacing(16);
    // The loading dots, the empty note and the sensor rows share this layout. Its spacing is 0
    // because a row brings its own margins of 14 above and below.
    auto *list = new QVBoxLayout;
    list->setContentsMargins(SensorPageParts::sidePadding, 0, SensorPageParts::sidePadding, 0);
    list->setSpacing(0);
    _loading = new ThreeDotsLoadingContainer(content);
    list->addWidget(_loading);
    _empty = SensorPageParts::plainLabel(translate(QStringLiteral("no_sensor_for_this_culture")),
                        KitText::style(KitColors::secondaryText, 16, 300), content);
    _empty->setObjectName(QStringLiteral("noFreeSensors"));
    _empty->setAlignment(Qt::AlignCenter);
    _empty->setContentsMargins(0, 40, 0, 0);
    list->addWidget(_empty);
    column->addLayout(list);
    column->addStretch(1);
    using Row = ItemRow<AvailableControlUnitSensor>;
    // Rows are identified by the key that also marks the selection, so a row and its tick refer to
    // the same element even if the names shown change.
    KeyedRows<AvailableControlUnitSensor>::Hooks hooks = Row::hooks(
        [](const AvailableControlUnitSensor &sensor) { return AddSensorPageController::sensorKey(sensor); },
        [this](const AvailableControlUnitSensor &sensor, QWidget *row) {
            return new AvailableSensorRow(_controller, sensor, row);
        });
    // A tick changes only the box of its row: the row, and its hover, stay.
    hooks.update = [this](QWidget *row, const AvailableControlUnitSensor &sensor) {
        // Both casts rely on the hooks above, which wrap an `AvailableSensorRow` in a `Row`.
        // Changing the widget made there means changing this too.
        auto *shown = static_cast<Row *>(row);
        shown->setItem(sensor);
        static_cast<AvailableSensorRow *>(shown->content())->setSelected(_controller.isSensorSelected(sensor));
    };
    _rows = std::make_unique<KeyedRows<AvailableControlUnitSensor>>(list, std::move(hooks), 2);
    outer->addWidget(scroll, 1);
    // The bar sits in the outer column, beside the scroll area and not inside it, so it stays in
    // place while the list scrolls.
    _bottom = new QWidget(this);
    auto *bottom = new QVBoxLayout(_bottom);
    bottom->setContentsMargins(0, 0, 0, 16);
    bottom->setSpacing(16);
    bottom->addWidget(new CustomDivider(0, 1, KitColors::inactive, _bottom));
    // Shared by the button and the timer below. Both can run later than this constructor, so they
    // test the pointer before using the controller.
    const QPointer<AddSensorPageController> owner(&controller);
    _attach = new BlackButton({.onPressed =
                                   [owner] {
                                       // The coroutine is started and not waited for; its progress
                                       // comes back to the button through `isSubmitting`.
                                       if (owner)
                                           launch(owner->attachSelectedSensors(),
                                                  QStringLiteral("AddSensorPageController.attachSelectedSensors"));
                                   },
                               .label = translate(QStringLiteral("attach_sensors"))},
                              _bottom);
    _attach->setObjectName(QStringLiteral("attachSensors"));
    _attach->setColor(KitColors::purple);
    _attach->setMinimumHeight(48);
    bottom->addLayout(SensorPageParts::padded(_attach));
    outer->addWidget(_bottom);
    // These reads name the values `rebuild` depends on. If `rebuild` comes to use another value of
    // the controller, read it here too, or a change to that value alone will not refresh the page.
    _effect = std::make_unique<Effect>(this, [this] {
        (void)_controller.availableSensors.value();
        (void)_controller.selectedSensorKeys.value();
        (void)_controller.isLoading.value();
        (void)_controller.isSubmitting.value();
        (void)_controller.displayName.value();
        _rebuild.schedule();
    });
    // After the first frame: the arguments name the indicator, else the last one stays.
    QTimer::singleShot(0, this, [owner] {
        if (!owner)
            return;
        AnalyticsAddSensorsRepository::send(AnalyticsAddSensorsRepository::addSensorPageOpen);
        Navigator *navigator = Navigator::instance();
        // Without a navigator the variant is invalid, which ends in the same fallback as a missing
        // argument.
        const QVariant argument = navigator ? navigator->arguments().value(QStringLiteral("displayName")) : QVariant();
        const QString code = argument.isValid() && !argument.isNull() ? argument.toString() : owner->displayName.value();
        // `initialize` stores the code in `displayName`, so the fallback writes back the value
        // already there.
        launch(owner->initialize(code), QStringLiteral("AddSensorPageController.initialize"));
    });
}

// Derives the whole visible state from the controller and keeps none of its own, so it can run at
// any time and any number of times with the same result.
void AddSensorPage::rebuild()
{
    _description->setText(translate(QStringLiteral("select_sensors_for_indicator_in_section"),
                                    {{QStringLiteral("indicatorName"), _controller.indicatorTitleWithUnit()},
                                     {QStringLiteral("sectionName"), _controller.sectionDisplayName()}}));
    const bool loading = _controller.isLoading.value();
    _bottom->setVisible(!loading);
    // The button's active state follows the selection alone. Loading and a running submission are
    // checked again by `canSubmit` when the tap arrives.
    _attach->setActive(!_controller.selectedSensorKeys.value().isEmpty());
    _attach->setLoading(_controller.isSubmitting.value());
    // While loading, the rows get an empty list, so ticks from an earlier opening cannot be
    // changed. Loading shows the dots alone; a finished load shows the note for 0 sensors, or 3
    // rows for 3.
    const QList<AvailableControlUnitSensor> sensors = loading ? QList<AvailableControlUnitSensor>()
                                                              : _controller.availableSensors.value();
    _loading->setVisible(loading);
    _empty->setVisible(!loading && sensors.isEmpty());
    _rows->apply(sensors);
}

AddSensorPage::~AddSensorPage() = default;
