/*
 * Builds two pages over the same list of section sensors: one that shows values and leads to
 * charts, and one that detaches sensors. In each, an effect reads the controller's observable
 * values and schedules a rebuild, and rebuild() sets the title and hands the current list to the
 * keyed rows, which make a widget per sensor. Neither page edits the list itself: taps go to the
 * controller's navigation, or through a confirmation dialog to the indicators' detach call.
 * Callbacks hold the controller through a QPointer and do nothing with it once it is gone.
 */
#include "inner_page/page/warmhouse/section_sensors/section_sensors_pages.h"

#include "common/pop_ups/confirmation_dialogs.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/pop_ups/support/sensor_issue_description.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/bare_column.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/item_row.h"
#include "common/widgets/page_frames/custom_divider.h"
#include "common/widgets/page_frames/page_wrapper.h"
#include "common/widgets/sensor_issues/sensor_issue_data.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/text/styled_label.h"
#include "inner_page/page/page_scroll_area.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/warmhouse/control_units/control_unit_views.h"
#include "inner_page/page/warmhouse/indicators/indicator_card_rules.h"
#include "inner_page/page/warmhouse/indicators/indicator_cards.h"
#include "inner_page/page/warmhouse/indicators/indicator_rows.h"
#include "inner_page/page/warmhouse/indicators/placeholder_bars.h"
#include "inner_page/page/warmhouse/indicators/tab_view_parts.h"
#include "inner_page/page/warmhouse/navigation/selectors.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

StyledLabel *sensorsTitle(const QString &text, QWidget *parent)
{
    auto *label = new StyledLabel(text, KitText::style(KitColors::black, 24, 400), parent);
    label->setWordWrap(true);
    return label;
}

// Four grey bars in place of the list while it loads.
PlaceholderBars *sensorsSkeleton(QWidget *parent)
{
    // The height is 4 bars of 22 and 3 gaps of 16, 136 px in all. Bars start every 38 px (22 +
    // 16), so the last one runs from 114 to 136. Changing the bar count means changing both the
    // height and the loop.
    return new PlaceholderBars(4 * 22 + 3 * 16, [](int width) {
        QList<PlaceholderBars::Shape> bars;
        for (int i = 0; i < 4; ++i)
            bars.append(PlaceholderBars::Shape{QRectF(0, i * 38, width, 22)});
        return bars;
    }, parent);
}

// The name and, for a faulty sensor, the issue's title and description.
QVBoxLayout *sensorNameColumn(const BackendSensor &sensor, QWidget *parent)
{
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    column->addWidget(new StyledLabel(sensor.name, KitText::style(KitColors::black, 16, 300), parent));
    // A status that maps to no issue leaves just the name, so the column's height differs between
    // healthy and faulty sensors; the rows below choose their alignment with that in mind.
    if (const auto issue = sensorIssueFromStatus(sensor.status)) {
        column->addSpacing(4);
        column->addWidget(new StyledLabel(issue->title, issue->style, parent));
        column->addSpacing(4);
        column->addWidget(new SensorIssueDescription(*issue, 300, {}, parent));
    }
    return column;
}

} // namespace

SectionSensorEntry::SectionSensorEntry(InnerGrowingAreaPageController &controller, const BackendSensor &sensor,
                                       const QString &listCode, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("sectionSensor_") + sensor.id);
    // The card rules work out the value text and whether it is red from the sensor and the code of
    // the listed indicator; this widget only displays the outcome. It does not update itself, so a
    // new value needs a new entry.
    const IndicatorCardRules::SensorEntry entry = IndicatorCardRules::sectionSensorEntry(sensor, listCode);
    _valueText = entry.valueText;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    const QPointer<InnerGrowingAreaPageController> owner(&controller);
    // The tap keeps its own copy of the sensor, because the reference passed in may not outlive
    // the constructor.
    auto *tap = new TapArea(
        [owner, sensor] {
            if (owner)
                owner->navigation().getToSectionSensorChartPage(sensor);
        },
        this);
    tap->setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(tap);
    row->setContentsMargins(0, 16, 0, 16);
    row->setSpacing(4);
    row->addLayout(sensorNameColumn(sensor, tap));
    // The stretch pushes the value to the right edge, and its top alignment keeps it level with
    // the name when issue lines make the row taller.
    row->addStretch(1);
    auto *value = new StyledLabel(entry.valueText,
                                  KitText::style(entry.isRed ? KitColors::destructiveRed : KitColors::black, 18, 300), tap);
    value->setObjectName(QStringLiteral("sensorValue"));
    row->addWidget(value, 0, Qt::AlignTop);
    outer->addWidget(tap);
}

SectionSensorsPage::SectionSensorsPage(InnerGrowingAreaPageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _rebuild(this, [this] { rebuild(); })
{
    QVBoxLayout *outer = KitLayout::bareColumn(this);
    const QPointer<InnerGrowingAreaPageController> owner(&controller);
    outer->addWidget(TabViewParts::subPageAppBar(controller, [owner] {
        if (owner)
            owner->navigation().openSectionSensorsSettingsPage();
    }));
    QVBoxLayout *column = nullptr;
    QScrollArea *scroll = pageScrollArea(this, &column);
    // The column has no side margins, so the section chips can run from edge to edge. The title,
    // chart button, list and add button each sit in a layout of their own that brings the 20 px at
    // the sides.
    column->setContentsMargins(0, 20, 0, 24);
    column->setSpacing(0);
    QWidget *content = column->parentWidget();
    auto *title = new QVBoxLayout;
    title->setContentsMargins(20, 0, 20, 0);
    _title = sensorsTitle(QString(), content);
    title->addWidget(_title);
    column->addLayout(title);
    column->addSpacing(12);
    column->addWidget(new SectionChips(controller, content));
    column->addSpacing(18);
    auto *charts = new QHBoxLayout;
    charts->setContentsMargins(20, 0, 20, 0);
    charts->addWidget(new ChartAllSensorsRouteButton(controller, 0, content));
    column->addLayout(charts);
    column->addSpacing(12);
    auto *list = new QVBoxLayout;
    list->setContentsMargins(20, 0, 20, 0);
    list->setSpacing(0);
    // Stays in the layout for the page's whole life; rebuild() only shows or hides it.
    _skeleton = sensorsSkeleton(content);
    list->addWidget(_skeleton);
    column->addLayout(list);
    const QPointer<InnerGrowingAreaPageController> rowOwner(&controller);
    // Rows are keyed by sensor id. The item also carries the indicator code, because the value
    // text depends on it as well as on the sensor. The final 1 matches the one item, the skeleton,
    // that is already in the list.
    _rows = std::make_unique<KeyedRows<SectionSensorItem>>(
        list, ItemRow<SectionSensorItem>::hooks(
                  [](const SectionSensorItem &item) { return item.sensor.id; },
                  [rowOwner](const SectionSensorItem &item, QWidget *row) -> QWidget * {
                      // The hook must return a widget even when the controller is gone, so an
                      // empty one stands in for the row.
                      return rowOwner ? new SectionSensorEntry(*rowOwner, item.sensor, item.listCode, row) : new QWidget(row);
                  }),
        1);
    column->addSpacing(24);
    auto *add = new QHBoxLayout;
    add->setContentsMargins(20, 0, 20, 0);
    add->addWidget(new SensorsAddElementButton(controller, controller.indicators().currentIndicator.value(),
                                               QStringLiteral("inner_sensor_page"), translate(QStringLiteral("add_sensor")),
                                               220, content));
    add->addStretch(1);
    column->addLayout(add);
    column->addSpacing(24);
    column->addStretch(1);
    outer->addWidget(scroll, 1);
    // Created last, because rebuild() uses the title, the skeleton and the rows without checking
    // them. The values are read and dropped only so that the effect depends on them; anything
    // further that rebuild() should react to has to be read here too.
    _effect = std::make_unique<Effect>(this, [this] {
        (void)_controller.indicators().sectionSensors.value();
        (void)_controller.indicators().isSectionSensorsLoading.value();
        (void)_controller.indicators().currentIndicator.value();
        (void)_controller.currentGrowingAreaModel.value();
        _rebuild.schedule();
    });
}

SectionSensorsPage::~SectionSensorsPage() = default;

// While the list loads, the rows are given an empty list, so sensors of the previous selection
// disappear and the skeleton takes their place. Once loading ends, the skeleton hides and every
// sensor is paired with the current indicator code. With no sensors, neither rows nor skeleton are
// visible.
void SectionSensorsPage::rebuild()
{
    _title->setText(_controller.indicators().sectionSensorsIndicatorTitleWithUnit() + QStringLiteral(". ")
                    + _controller.currentGrowingAreaNameOrEmpty());
    const bool loading = _controller.indicators().isSectionSensorsLoading.value();
    _skeleton->setVisible(loading);
    QList<SectionSensorItem> items;
    if (!loading) {
        const QString code = _controller.indicators().currentIndicator.value();
        for (const BackendSensor &sensor : _controller.indicators().sectionSensors.value())
            items.append({sensor, code});
    }
    _rows->apply(items);
}

// Places the title and the list in a page frame with a back button. There is no skeleton here and
// the loading flag is not consulted, so the rows show whatever the sensor list holds at the time.
SectionSensorsSettingsPage::SectionSensorsSettingsPage(InnerGrowingAreaPageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _rebuild(this, [this] { rebuild(); })
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *body = new QWidget;
    QVBoxLayout *column = KitLayout::bareColumn(body);
    QVBoxLayout *list = nullptr;
    QScrollArea *scroll = pageScrollArea(body, &list);
    list->setContentsMargins(20, 20, 20, 24);
    list->setSpacing(0);
    _title = sensorsTitle(QString(), list->parentWidget());
    list->addWidget(_title);
    list->addSpacing(32);
    list->addStretch(1);
    // The title and the 32 px spacing come first in this layout and the stretch last; the final 2
    // matches those two leading items, which puts the rows ahead of the stretch. Capturing `this`
    // is fine because the page owns the rows and their hooks.
    _rows = std::make_unique<KeyedRows<BackendSensor>>(
        list, ItemRow<BackendSensor>::hooks([](const BackendSensor &sensor) { return sensor.id; },
                                            [this](const BackendSensor &sensor, QWidget *row) {
                                                return detachableSensorRow(sensor, row);
                                            }),
        2);
    column->addWidget(scroll, 1);
    outer->addWidget(new PageWrapper(body, PageWrapperOptions{.showBackButton = true, .maxWidth = 550, .height = 640}));
    // Set up after the title and rows, which rebuild() needs.
    _effect = std::make_unique<Effect>(this, [this] {
        (void)_controller.indicators().sectionSensors.value();
        (void)_controller.indicators().currentIndicator.value();
        _rebuild.schedule();
    });
}

SectionSensorsSettingsPage::~SectionSensorsSettingsPage() = default;

// The heading takes two lines, split by the line break after the first full stop: the settings
// title, then the indicator with its unit and the growing area.
void SectionSensorsSettingsPage::rebuild()
{
    _title->setText(translate(QStringLiteral("sensor_settings_title")) + QStringLiteral(".\n")
                    + _controller.indicators().sectionSensorsIndicatorTitleWithUnit() + QStringLiteral(". ")
                    + _controller.currentGrowingAreaNameOrEmpty());
    _rows->apply(_controller.indicators().sectionSensors.value());
}

QWidget *SectionSensorsSettingsPage::detachableSensorRow(const BackendSensor &sensor, QWidget *parent)
{
    const QPointer<InnerGrowingAreaPageController> owner(&_controller);
    // Decides the placing of the button: beside a tall column with issue texts it is centred with
    // a gap of at least 44 px, beside a lone name it sits at the top with at least 12 px.
    const bool issue = sensorIssueFromStatus(sensor.status).has_value();
    auto *item = new QWidget(parent);
    item->setObjectName(QStringLiteral("sensorSettingsItem_") + sensor.id);
    auto *row = new QHBoxLayout(item);
    row->setContentsMargins(0, 16, 0, 16);
    row->setSpacing(0);
    row->addLayout(sensorNameColumn(sensor, item));
    row->addStretch(1);
    row->addSpacing(issue ? 44 : 12);
    row->addWidget(controlUnitUntieButton(
                       [owner, sensor] {
                           // A tap only asks for confirmation; the sensor is detached from the
                           // dialog's confirm.
                           if (owner)
                               showDetachSectionSensorDialog(*owner, sensor);
                       },
                       translate(QStringLiteral("detach_sensor")), 36, item),
                   0, issue ? Qt::AlignVCenter : Qt::AlignTop);
    return item;
}

void showDetachSectionSensorDialog(InnerGrowingAreaPageController &controller, const BackendSensor &sensor)
{
    const QPointer<InnerGrowingAreaPageController> owner(&controller);
    // Only the id is copied, as that is all the detach call needs, and the confirm can run long
    // after the caller's sensor reference has ended.
    const QString id = sensor.id;
    TwoButtonDialogParams params{
        .onCancel = [] { DialogFrame::closeTopmostRoute(); },
        .onConfirm =
            [owner, id] {
                // The dialog closes first, while it is still the topmost route, and closes even if
                // the controller is gone. The detach call then runs on its own, with no dialog
                // waiting for its result.
                DialogFrame::closeTopmostRoute();
                if (owner)
                    launch(owner->indicators().detachSectionSensor(id), QStringLiteral("detachSectionSensor"));
            },
        .cancelLabel = translate(QStringLiteral("cancel_choose_step_dialog")),
        .confirmLabel = translate(QStringLiteral("detach")),
        .title = translate(QStringLiteral("detach_sensor")) + u'?',
        .description = translate(QStringLiteral("detach_sensor_confirmation"),
                                 {{QStringLiteral("indicatorName"), controller.indicators().sectionSensorsIndicatorTitleWithUnit()},
                                  {QStringLiteral("growingAreaName"), controller.currentGrowingAreaNameOrEmpty()}}),
    };
    // The builder takes a copy of the parameters, so the texts and callbacks do not depend on this
    // function's locals. The indicator and area names were filled in above and stay as they were
    // at opening.
    showKitDialog([params]() -> DialogFrame * { return new AlertButtonCustomDialog(params); });
}
