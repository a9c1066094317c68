#include "inner_page/page/sensors_in_warmhouse/connection_sensor_with_data_page.h"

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
#include "inner_page/page/sensors_in_warmhouse/add_sensor_page.h"
#include "inner_page/page/sensors_in_warmhouse/add_sensor_page_controller.h"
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

namespace {

WheelPicker *openWheel(const QStringList &rows, int first, std::function<void(int)> onRow, std::function<void()> onSelect)
{
    auto *picker = new WheelPicker(rows, std::max(0, first), std::move(onRow));
    showCustomCupertinoPickerDialog(picker, std::move(onSelect));
    return picker;
}

InnerGrowingAreaPageController *innerPageOrNull()
{
    ControllerRegistry &registry = ControllerRegistry::instance();
    return registry.isRegistered<InnerGrowingAreaPageController>() ? registry.find<InnerGrowingAreaPageController>()
                                                                    : nullptr;
}

// A label above its field, shown and hidden together.
QWidget *dataCheckBlock(const QString &key, QWidget *field, QWidget *parent)
{
    auto *block = new QWidget(parent);
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(8);
    column->addWidget(SensorPageParts::plainLabel(translate(key), KitText::style(KitColors::secondaryText, 12, 300), block));
    field->setParent(block);
    column->addWidget(field);
    return block;
}

} // namespace

QList<qreal> ConnectionSensorWithDataPage::sectionRowScales(const QStringList &names)
{
    QList<qreal> scales;
    for (const QString &name : names)
        scales.append(name.size() > 20 ? 0.7 : 1.0);
    return scales;
}

ConnectionSensorWithDataPage::ConnectionSensorWithDataPage(ConnectionWithDataPageController &controller, QWidget *parent)
    : ControllerView(controller, parent)
    , _inner(innerPageOrNull())
{
    setObjectName(QStringLiteral("ConnectionSensorWithDataPage"));
    QVBoxLayout *outer = SensorPageParts::appBarColumn(this);
    QVBoxLayout *column = nullptr;
    QScrollArea *scroll = SensorPageParts::scrollingBody(this, &column);
    _scroll = scroll;
    QWidget *content = column->parentWidget();
    column->addWidget(new HeaderWithDescriptionText(translate(QStringLiteral("connect_sensor_header")),
                                                    translate(QStringLiteral("check_info_and_add_sensor")), content));
    column->addSpacing(8);
    auto *fields = new QVBoxLayout;
    fields->setContentsMargins(SensorPageParts::sidePadding, 0, SensorPageParts::sidePadding, 0);
    fields->setSpacing(8);
    column->addLayout(fields);
    column->addStretch(1);
    outer->addWidget(scroll, 1);
    outer->addWidget(new CustomDivider(0, 1, KitColors::inactive, this));
    // Connecting a found sensor is not defined yet: the button shows its state and sends nothing.
    _connect = new BlackButton({.onPressed = [] {}, .label = translate(QStringLiteral("connect"))}, this);
    _connect->setObjectName(QStringLiteral("connectSensor"));
    _connect->setMinimumHeight(48);
    auto *bottom = SensorPageParts::padded(_connect);
    bottom->setContentsMargins(SensorPageParts::sidePadding, 16, SensorPageParts::sidePadding, 16);
    outer->addLayout(bottom);

    // The fields are made once; a choice updates them in place, so a name being typed keeps
    // its text, caret and focus.
    const QPointer<ConnectionWithDataPageController> owner(&controller);
    _areaField = new SensorSelectionField([owner] {
        if (!owner)
            return;
        openWheel(
            owner->growingAreaNames(), owner->growingAreaIndex.value(),
            [owner](int row) {
                if (owner)
                    owner->growingAreaIndex = row;
            },
            [owner] {
                if (owner)
                    owner->applyGrowingArea();
            });
    });
    _areaField->setObjectName(QStringLiteral("growingAreaField"));
    fields->addWidget(dataCheckBlock(QStringLiteral("warmhouse"), _areaField, content));
    const QPointer<InnerGrowingAreaPageController> inner(_inner);
    _sectionField = new SensorSelectionField([inner] {
        if (!inner)
            return;
        QStringList names;
        for (const SectionModel &section : inner->sections.value())
            names.append(section.displayName());
        // Only a look: the wheel changes nothing of the inner page's selection.
        openWheel(names, inner->selectedSectionIndex.value(), [](int) {}, [] {})->setRowScales(sectionRowScales(names));
    });
    _sectionField->setObjectName(QStringLiteral("sectionField"));
    fields->addWidget(dataCheckBlock(QStringLiteral("crop_and_kind_editing_dialog"), _sectionField, content));
    for (int entry : controller.shownSensorEntries()) {
        if (TextEditingController *name = controller.sensorNameControllers.value(entry)) {
            // The block gives the label and its gaps; the field's own title gaps would push it
            // lower than the pickers under their labels.
            auto *input = new InputField({.controller = name, .titleGap = 0}, content);
            input->setObjectName(QStringLiteral("sensorName_") + QString::number(entry));
            fields->addWidget(dataCheckBlock(QStringLiteral("name_of_sensor"), input, content));
        }
        QStringList titles;
        for (const QString &code : controller.sensorTypeOptions.value(entry))
            titles.append(IndicatorHelper::getTitle(code));
        auto *type = new SensorSelectionField([owner, titles] {
            openWheel(
                titles, 0,
                [owner](int row) {
                    if (owner)
                        owner->pendingSensorType = row;
                },
                [owner] {
                    if (owner)
                        owner->applySensorType();
                });
        });
        type->setValue(titles.value(0));
        fields->addWidget(dataCheckBlock(QStringLiteral("type_of_sensor"), type, content));
    }
    QStringList lights;
    for (const QString &code : ConnectionWithDataPageController::lightTypeCodes())
        lights.append(TypeOfLight::getTitle(code));
    _lightField = new SensorSelectionField([this, owner, lights] {
        if (!owner)
            return;
        moveDown(30);
        openWheel(
            lights, owner->lightType.value(),
            [owner](int row) {
                if (owner)
                    owner->pendingLightType = row;
            },
            [owner] {
                if (owner)
                    owner->applyLightType();
            });
    });
    _lightField->setObjectName(QStringLiteral("lightTypeField"));
    _lightBlock = dataCheckBlock(QStringLiteral("type_of_light"), _lightField, content);
    fields->addWidget(_lightBlock);
    QStringList lamps;
    for (const QString &code : TypeOfLamps::codes())
        lamps.append(ConnectionWithDataPageController::insertLineBreaks(TypeOfLamps::getTitle(code)));
    _lampField = new SensorSelectionField([this, owner, lamps] {
        if (!owner)
            return;
        moveDown(80);
        openWheel(
            lamps, owner->lampType.value(),
            [owner](int row) {
                if (owner)
                    owner->pendingLampType = row;
            },
            [owner] {
                if (owner)
                    owner->applyLampType();
            });
    });
    _lampField->setObjectName(QStringLiteral("lampTypeField"));
    _lampBlock = dataCheckBlock(QStringLiteral("type_of_lamps"), _lampField, content);
    fields->addWidget(_lampBlock);
    _effect = std::make_unique<Effect>(this, [this] {
        (void)_controller.lightType.value();
        (void)_controller.lampType.value();
        (void)_controller.sensorType.value();
        (void)_controller.isEnable.value();
        (void)_controller.isConnecting.value();
        (void)_controller.sensorDisplayName.value();
        (void)_controller.growingAreaIndex.value();
        if (_inner) {
            (void)_inner->sections.value();
            (void)_inner->selectedSectionIndex.value();
            (void)_inner->isIndicatorsLoading.value();
            (void)_inner->currentGrowingAreaModel.value();
        }
        _rebuild.schedule();
    });
}

void ConnectionSensorWithDataPage::moveDown(int points)
{
    QScrollBar *bar = _scroll->verticalScrollBar();
    if (bar->value() >= bar->maximum())
        return;
    auto *move = new QPropertyAnimation(bar, "value", this);
    move->setDuration(100);
    move->setEasingCurve(QEasingCurve::Linear);
    move->setStartValue(bar->value());
    move->setEndValue(std::min(bar->maximum(), bar->value() + points));
    move->start(QAbstractAnimation::DeleteWhenStopped);
}

void ConnectionSensorWithDataPage::rebuild()
{
    // Each build counts as an opening of the page.
    AnalyticsAddSensorsRepository::send(AnalyticsAddSensorsRepository::checkSensorDataPageOpen);
    _connect->setActive(_controller.isEnable.value());
    _connect->setLoading(_controller.isConnecting.value());
    _areaField->setValue(_controller.currentWarmhouseTitle());
    QString section;
    if (_inner) {
        const QList<SectionModel> sections = _inner->sections.value();
        const int index = _inner->selectedSectionIndex.value();
        if (index >= 0 && index < sections.size())
            section = sections[index].displayName();
    }
    _sectionField->setValue(section);
    _sectionField->setLoading(_inner && _inner->isIndicatorsLoading.value());
    const bool illuminance = _controller.sensorDisplayName.value() == QStringLiteral("illuminance");
    _lightBlock->setVisible(illuminance);
    const bool lightChosen = _controller.lightType.value() >= 0;
    _lightField->setValue(lightChosen ? _controller.lightTitle() : translate(QStringLiteral("choose_type_of_light")),
                          !lightChosen);
    _lampBlock->setVisible(illuminance && _controller.lightType.value() >= 1);
    const bool lampChosen = _controller.lampType.value() >= 0;
    _lampField->setValue(lampChosen ? _controller.lampTitle() : translate(QStringLiteral("choose_type_of_lamps")),
                         !lampChosen, lampChosen);
}
