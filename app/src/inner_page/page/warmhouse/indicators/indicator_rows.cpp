/*
 * Builds the narrow, list form of the indicators tab, one row per visible indicator with its value
 * or its entry buttons. The list's effect schedules a deferred rebuild, which first settles
 * whether the skeleton or the real frame is shown, then swaps the control-unit block if it
 * changed, and last hands the keyed rows a fresh list of items. A row takes its input from the
 * controller, lets the card rules choose its kind and draws itself once. Tap handlers hold the
 * controller through a guarded pointer, so a tap that comes after the controller is gone opens
 * nothing.
 */
#include "inner_page/page/warmhouse/indicators/indicator_rows.h"

#include "analytics/analytics_events.h"
#include "common/connectivity/network_status_getter.h"
#include "common/models/indicator.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/screen_padding.h"
#include "common/utils/sensor_value_formatter.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/containers/tinted_container.h"
#include "common/widgets/item_row.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/layout_clear.h"
#include "common/widgets/loaders/skeleton_shimmer.h"
#include "common/widgets/page_frames/custom_divider.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/text/styled_label.h"
#include "inner_page/inner_page_hooks.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/warmhouse/control_units/control_unit_views.h"
#include "inner_page/page/warmhouse/indicators/indicator_cards.h"
#include "inner_page/page/warmhouse/indicators/sensor_matrix.h"
#include "inner_page/page/warmhouse/indicators/tab_view_parts.h"
#include "inner_page/page/warmhouse/pop_ups/indicator_sheets.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"
#include "common/widgets/bare_column.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Whether the rows are drawn for an employee. The hook is asked on each call, and when none is
// installed the answer is no, so the add-sensor buttons are offered.
bool rowsForEmployee()
{
    const auto &hook = InnerPageHooks::installed().isEmployee;
    return hook && hook();
}

// A row of the list: its column holds the body (whose line takes the row's parts, with the
// padding above and below) and, when asked, the divider under it.
struct RowFrame {
    QVBoxLayout *column;
    QWidget *body;
    QHBoxLayout *line;
};

// Makes the layouts of a row but leaves the body out of the column. The caller adds it, because
// some rows first move the body into a tap area, and then puts the divider under it, outside that
// area.
RowFrame rowFrame(QWidget *row, int verticalPadding)
{
    auto *column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *body = new QWidget(row);
    auto *line = new QHBoxLayout(body);
    line->setContentsMargins(0, verticalPadding, 0, verticalPadding);
    line->setSpacing(0);
    return {column, body, line};
}

// The 34 x 34 grey plus that opens the manual entry.
QWidget *addManualDataButton(std::function<void()> onTap, QWidget *parent)
{
    auto *add = new IconBoxButton(std::move(onTap), KitIcon{IndicatorIcons::plus, KitColors::black},
                                  IconBoxButton::Box{.size = 34, .fill = KitColors::inactive, .radius = 8, .innerSpace = 8},
                                  parent);
    add->setObjectName(QStringLiteral("addManualData"));
    return add;
}

// Which page's add-sensor button was pressed; a button of any other page records nothing.
void recordAddSensorTap(const QString &origin)
{
    if (origin == QLatin1String("inner_sensor_page"))
        AnalyticsAddSensorsRepository::send(AnalyticsAddSensorsRepository::innerSensorPageAddSensor);
    else if (origin == QLatin1String("warmhouse_page"))
        AnalyticsAddSensorsRepository::send(AnalyticsAddSensorsRepository::innerWarmhousePageAddSensor);
}

} // namespace

// Gathers what the rules need to choose a row's kind, value and colour, and decides nothing
// itself. Both the list's items and the row's own constructor come through here, so the two are
// worked out from the same fields.
IndicatorCardRules::RowInput indicatorRowInput(const InnerGrowingAreaPageController &controller, const QString &code)
{
    IndicatorCardRules::RowInput input;
    input.code = code;
    input.isFormulaBased = IndicatorHelper::isFormulaBased(code);
    input.lastMeasurement = controller.indicators().getEffectiveLastMeasurementByIndicator(code);
    input.sensorsByDisplayName = controller.indicators().getListOfSensorsByDisplayName(code);
    input.sectionSensors = controller.indicators().getSectionSensorsForIndicator(code);
    input.averageValue = controller.indicators().getAverageSensorValue(code);
    input.allSensorsOffline = controller.indicators().areAllSensorsWithMarkOffline(code);
    // The optional is empty when no unit is connected, and it is passed on as it is, so
    // unitIsOffline also answers for that case.
    const std::optional<ControlUnit> unit = controller.controlUnits().connectedControlUnit.value();
    input.isControlUnitOffline = unitIsOffline(unit);
    return input;
}

// The name of an indicator at a fixed width, so what follows it starts at the same place in each
// row. With an empty onTap the name is a plain label, which suits rows that are tappable as a
// whole.
IndicatorTitle::IndicatorTitle(InnerGrowingAreaPageController &controller, const QString &code, std::function<void()> onTap,
                               QWidget *parent)
    : QWidget(parent)
{
    setFixedWidth(160);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    const auto indicator = IndicatorHelper::getIndicatorByCode(code);
    // A code with no known indicator still gets a title through the lookup by code, but it can
    // have no info button, as the check below needs the indicator itself.
    QString text = indicator ? IndicatorExtension::title(*indicator) : IndicatorHelper::getTitle(code);
    const QString bracket = IndicatorHelper::getSymbolNoSpaceWithBracket(code);
    // The space is added only together with the bracket: title A and bracket B read "A B", while
    // an empty bracket leaves plain "A" with no trailing space.
    if (!bracket.isEmpty())
        text += u' ' + bracket;
    auto *label = new StyledLabel(text, KitText::style(KitColors::black, 16, 300, 1.4), this);
    label->setWordWrap(true);
    QWidget *title = label;
    // The label moves into the tap area, and the area takes its place in the row. The info button
    // is added beside it later, so it is not part of the area that runs onTap.
    if (onTap) {
        auto *tap = new TapArea(std::move(onTap), this);
        auto *inner = new QHBoxLayout(tap);
        inner->setContentsMargins(0, 0, 0, 0);
        label->setParent(tap);
        inner->addWidget(label);
        tap->setCursor(Qt::PointingHandCursor);
        title = tap;
    }
    row->addWidget(title, 1);
    if (indicator && IndicatorExtension::hasInstruction(*indicator))
        row->addWidget(TabViewParts::indicatorInfoButton(controller, code, 20, KitColors::secondaryText, this), 0,
                       Qt::AlignVCenter);
}

// A grey button with a plus and a label. A maxWidth of 0 or less means no limit.
ConnectButton::ConnectButton(const QString &label, int maxWidth, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
{
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Made without a parent because it is handed to the tinted container below as its content.
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto *plus = new QLabel(content);
    plus->setPixmap(KitIcon{IndicatorIcons::plus, KitColors::black}.pixmap(QSize(18, 18)));
    row->addWidget(plus);
    auto *text = new StyledLabel(label, KitText::style(KitColors::black, 14, 300), content);
    row->addWidget(text, 1);
    auto *box = new TintedContainer(content, TintedContainer::Look{.fill = KitColors::inactive, .radius = 8,
                                                                   .padding = QMargins(16, 8, 16, 8)},
                                    std::move(onTap), this);
    box->setCursor(Qt::PointingHandCursor);
    outer->addWidget(box);
    // Without this check a maxWidth of 0 would be set as a real limit and squeeze the button to
    // nothing.
    if (maxWidth > 0)
        setMaximumWidth(maxWidth);
}

// Keeps the fade in step with the enabled state. Qt also sends this event to the children when a
// parent is disabled, so the add-sensor buttons of the skeleton fade without being told one by
// one.
void ConnectButton::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::EnabledChange)
        return;
    // A disabled widget gets no clicks already; the fade shows it.
    if (isEnabled()) {
        // Removing the effect also deletes it, since the widget owns the effect set on it; no
        // pointer to it may be kept.
        setGraphicsEffect(nullptr);
        return;
    }
    auto *fade = new QGraphicsOpacityEffect(this);
    fade->setOpacity(0.45);
    setGraphicsEffect(fade);
}

// A connect button that records the tap by its origin and then asks the controller to add a
// sensor. The indicator and the origin are captured by value, since the handler outlives the
// constructor's arguments. The tap is recorded before the controller is checked.
SensorsAddElementButton::SensorsAddElementButton(InnerGrowingAreaPageController &controller, const QString &indicator,
                                                 const QString &origin, const QString &label, int maxWidth, QWidget *parent)
    : ConnectButton(
          label, maxWidth,
          [owner = QPointer<InnerGrowingAreaPageController>(&controller), indicator, origin] {
              recordAddSensorTap(origin);
              if (owner)
                  owner->controlUnits().addSensor(indicator, origin);
          },
          parent)
{
}

// A row with a title, the manual plus and the add-sensor button, but no value. The code goes only
// into the object name and does not change what the taps do. The skeleton makes twelve rows with
// one code, so that name need not be unique.
IndicatorElementWithoutValue::IndicatorElementWithoutValue(InnerGrowingAreaPageController &controller,
                                                           const QString &title, const QString &code, bool showDivider,
                                                           QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("indicatorWithoutValue_") + code);
    const auto [column, body, row] = rowFrame(this, 18);
    const QPointer<InnerGrowingAreaPageController> owner(&controller);
    auto *label = new StyledLabel(title, KitText::style(KitColors::black, 16, 300, 1.4));
    label->setWordWrap(true);
    auto *titleTap = new TapArea(
        [owner] {
            if (owner)
                owner->navigation().getToUserInputSensorChartPage();
        },
        body);
    titleTap->setCursor(Qt::PointingHandCursor);
    // The width comes from the shared size rules instead of the 160 that IndicatorTitle uses, so a
    // long title wraps within it.
    titleTap->setFixedWidth(int(ConstrainedBoxValues::getSensorNameConstrainedBoxValue()));
    auto *titleLayout = new QHBoxLayout(titleTap);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    label->setParent(titleTap);
    titleLayout->addWidget(label);
    row->addWidget(titleTap);
    row->addSpacing(20);
    row->addWidget(addManualDataButton(
        [owner] {
            if (owner)
                launch(owner->indicators().userSensorDataInput(QString()), QStringLiteral("IndicatorElementWithoutValue.userSensorDataInput"));
        },
        body));
    // Takes up the free width, so the plus stays near the title and the sensor button goes to the
    // right edge.
    row->addStretch(1);
    row->addWidget(new SensorsAddElementButton(controller, QString(), QStringLiteral("warmhouse_page"),
                                               translate(QStringLiteral("sensor")), 0, body));
    column->addWidget(body);
    if (showDivider)
        column->addWidget(new CustomDivider(0, 1, KitColors::inactive, this));
}

// Imitates the list with thirteen real rows under a shimmer: twelve with a divider and a last one
// without, as in the loaded list. Using the row widget itself keeps the placeholder's spacing the
// same as that widget's.
IndicatorsListSkeleton::IndicatorsListSkeleton(InnerGrowingAreaPageController &controller, QWidget *parent)
    : QWidget(parent)
{
    auto *rows = new QWidget;
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QString airTemperature = translate(QStringLiteral("air_temperature"));
    for (int i = 0; i < 12; ++i)
        column->addWidget(new IndicatorElementWithoutValue(controller, airTemperature, QStringLiteral("air_temperature"), true));
    column->addWidget(new IndicatorElementWithoutValue(controller, translate(QStringLiteral("soil_pH_level")),
                                                       QStringLiteral("soil_pH_level"), false));
    column->addSpacing(24);
    // Placeholders only: nothing in them answers a tap while the values load.
    rows->setEnabled(false);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new SkeletonShimmer(rows, std::chrono::milliseconds(1500), this));
}

// The row of one indicator, in one of three forms chosen by the rules. The outcome is worked out
// once, in the initializer, and nothing here updates it later, so a changed value needs a new row.
IndicatorUnifiedElement::IndicatorUnifiedElement(InnerGrowingAreaPageController &controller, const QString &code,
                                                 bool showDivider, QWidget *parent)
    : QWidget(parent)
    , _code(code)
    , _row(IndicatorCardRules::row(indicatorRowInput(controller, code)))
{
    setObjectName(QStringLiteral("indicatorRow_") + code);
    const auto [column, body, row] = rowFrame(this, 16);
    const QPointer<InnerGrowingAreaPageController> owner(&controller);
    const QString symbol = IndicatorHelper::getSymbol(code);
    switch (_row.kind) {
    case IndicatorCardRules::RowKind::automatic: {
        row->addWidget(new IndicatorTitle(controller, code, {}, body));
        row->addSpacing(4);
        row->addStretch(1);
        // The slot is added even when there is no matrix, so it takes its 33 pixels in each
        // automatic row and the values stay in one column.
        auto *slot = new QWidget(body);
        slot->setFixedSize(33, 50);
        if (_row.showMatrix) {
            // The counts can be missing although the rules ask for a matrix; it is then drawn from
            // a default input.
            const auto counts = controller.indicators().matrixCounts(code);
            auto *slotLayout = new QHBoxLayout(slot);
            slotLayout->setContentsMargins(0, 0, 0, 0);
            slotLayout->addWidget(new SensorMatrix(SensorMatrix::Form::narrow,
                                                   counts ? IndicatorCardRules::MatrixInput{.warnings = counts->warningDots,
                                                                                           .errors = counts->errorDots,
                                                                                           .crosses = counts->errorCrosses}
                                                          : IndicatorCardRules::MatrixInput{},
                                                   slot));
        }
        row->addWidget(slot);
        row->addSpacing(8);
        // An override replaces the whole text, number and unit symbol alike. The colour below
        // follows isError on its own, so it applies to either text.
        _valueText = _row.overrideText ? *_row.overrideText : SensorValueFormatter::formatNum(code, _row.value) + symbol;
        auto *value = new StyledLabel(_valueText,
                                      KitText::style(_row.isError ? KitColors::destructiveRed : KitColors::black, 18, 300), body);
        value->setObjectName(QStringLiteral("indicatorValue"));
        // The minimum width with right alignment lines up the right edges of the values; a longer
        // text may still grow past 108.
        value->setMinimumWidth(108);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(value);
        auto *tap = new TapArea(
            [owner, code] {
                if (owner)
                    launch(owner->navigation().moveToSensorPage(code), QStringLiteral("IndicatorRow.moveToSensorPage"));
            },
            this);
        tap->setCursor(Qt::PointingHandCursor);
        auto *tapLayout = new QVBoxLayout(tap);
        tapLayout->setContentsMargins(0, 0, 0, 0);
        // The finished body moves into the tap area with everything in it, so the whole line opens
        // the sensor page. The area then goes into the column in the body's place.
        body->setParent(tap);
        tapLayout->addWidget(body);
        column->addWidget(tap);
        break;
    }
    case IndicatorCardRules::RowKind::formula: {
        row->addWidget(new IndicatorTitle(controller, code, {}, body));
        row->addStretch(1);
        // Only a formula that has a value opens its chart. Without one, the row explains the
        // indicator instead and its body goes into the column with no tap area around it.
        if (_row.hasValue) {
            _valueText = SensorValueFormatter::formatNum(code, _row.value) + symbol;
            auto *value = new StyledLabel(_valueText, KitText::style(KitColors::black, 18, 300), body);
            value->setObjectName(QStringLiteral("indicatorValue"));
            row->addWidget(value);
            auto *tap = new TapArea(
                [owner, code] {
                    if (owner)
                        owner->navigation().getToCalculatedIndicatorChartPage(code);
                },
                this);
            auto *tapLayout = new QVBoxLayout(tap);
            tapLayout->setContentsMargins(0, 0, 0, 0);
            body->setParent(tap);
            tapLayout->addWidget(body);
            column->addWidget(tap);
        } else {
            auto *info = new StyledLabel(IndicatorHelper::getInfoText(code), KitText::style(KitColors::secondaryText, 12, 300));
            info->setWordWrap(true);
            // The empty handler leaves the box without a tap action. Its stretch of 1 makes it
            // share the free width with the stretch added before it.
            row->addWidget(new TintedContainer(info, TintedContainer::Look{.fill = KitColors::inactive, .radius = 8,
                                                                           .padding = QMargins(6, 6, 6, 6)},
                                               {}, body),
                           1);
            column->addWidget(body);
        }
        break;
    }
    case IndicatorCardRules::RowKind::manual: {
        // In a manual row only the title opens the chart, because the rest of the line holds
        // buttons with actions of their own.
        row->addWidget(new IndicatorTitle(
            controller, code,
            [owner, code] {
                if (!owner)
                    return;
                // The width is checked at the tap, not when the row is built, so a row that
                // outlives a resize still chooses by the size at that moment.
                if (CustomSizeSelection::isMoreThen550())
                    launch(owner->navigation().openGroupSensorChartPageWeb(code), QStringLiteral("IndicatorRow.openGroupSensorChartPageWeb"));
                else
                    owner->navigation().getToGroupSensorChartPage(code);
            },
            body));
        row->addSpacing(8);
        row->addStretch(1);
        // One handler serves both forms below; it opens the entry for this row's indicator.
        const auto manual = [owner, code] {
            if (owner)
                launch(owner->indicators().userSensorDataInput(code), QStringLiteral("IndicatorRow.userSensorDataInput"));
        };
        // An employee gets a single labelled button for manual entry, up to 140 wide. Others get
        // the bare plus and, next to it, an add-sensor button limited to 110.
        if (rowsForEmployee()) {
            row->addWidget(new ConnectButton(translate(QStringLiteral("manually")), 140, manual, body));
        } else {
            row->addWidget(addManualDataButton(manual, body));
            row->addSpacing(8);
            row->addWidget(new SensorsAddElementButton(controller, code, QStringLiteral("warmhouse_page"),
                                                       translate(QStringLiteral("sensor")), 110, body));
        }
        column->addWidget(body);
        break;
    }
    }
    if (showDivider)
        column->addWidget(new CustomDivider(0, 1, KitColors::inactive, this));
}

// Sets up an empty column and the watching effect; the content comes later, through rebuild(). The
// effect is given _rebuild by reference, so _rebuild has to live as long as the effect does.
IndicatorsList::IndicatorsList(InnerGrowingAreaPageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _rebuild(this, [this] { rebuild(); })
{
    _column = KitLayout::bareColumn(this);
    _effect = watchIndicatorValuesEffect(this, _controller, _rebuild);
}

QList<IndicatorUnifiedElement *> IndicatorsList::rows() const
{
    // Searches the whole tree below the list, since the rows need not be direct children. The
    // skeleton uses another row class, so its placeholders are not found. The order is that of the
    // object tree, which need not match the order on screen.
    return findChildren<IndicatorUnifiedElement *>();
}

IndicatorsList::~IndicatorsList() = default;

void IndicatorsList::buildFrame(bool loading)
{
    // Made again only when loading starts or ends; in between the parts follow in place.
    _rows.reset();
    // The slot belongs to the column cleared below, so the pointer is dropped first and stays null
    // during loading.
    _blockSlot = nullptr;
    // Forgetting the shown block makes the next rebuild fill the new, empty slot, even if the
    // block is the same as before loading.
    _shownBlock.reset();
    KitLayout::clear(_column);
    if (loading) {
        _column->addWidget(new IndicatorsListSkeleton(_controller, this));
        return;
    }
    _column->addWidget(new ChartAllSensorsRouteButton(_controller, 0, this));
    _column->addSpacing(12);
    // The block has a layout of its own between the charts button and the rows, so it can be
    // emptied and refilled without touching either.
    _blockSlot = KitLayout::bareColumn();
    _column->addLayout(_blockSlot);
    QVBoxLayout *rows = KitLayout::bareColumn();
    _column->addLayout(rows);
    _column->addSpacing(24);
    const QPointer<InnerGrowingAreaPageController> owner(&_controller);
    // Rows are matched by indicator code. The builder reads only the code and the divider flag
    // from an item; the row itself asks the controller for its value again.
    _rows = std::make_unique<KeyedRows<IndicatorRowItem>>(
        rows, ItemRow<IndicatorRowItem>::hooks(
                  [](const IndicatorRowItem &item) { return item.code; },
                  [owner](const IndicatorRowItem &item, QWidget *row) -> QWidget * {
                      // The builder has to return a widget, so an empty one stands in when the
                      // controller is already gone.
                      if (!owner)
                          return new QWidget(row);
                      return new IndicatorUnifiedElement(*owner, item.code, item.showDivider, row);
                  },
                  std::nullopt));
}

// Brings the list up to date in a fixed order: frame, block, rows. The later steps use the slot
// and the keyed rows that buildFrame(false) makes, so they must not run before the loading check.
void IndicatorsList::rebuild()
{
    // While the indicators load, the skeleton is all there is; _rows and _blockSlot are null then,
    // and going on would use them.
    if (indicatorsLoadingFrame(_controller, _shownLoading, [this](bool loading) { buildFrame(loading); }))
        return;
    Block block;
    // Offline, the block keeps its defaults whatever unit is connected. Online with no unit, an
    // employee's block also gets no kind here, as the invitation to add one is for others.
    if (NetworkStatusGetter::isOnline().value()) {
        const std::optional<ControlUnit> unit = _controller.controlUnits().connectedControlUnit.value();
        // The flag is passed to no widget here. It is part of the block so that a unit going
        // offline or coming back counts as a change and the element is made again.
        block.unitOffline = unitIsOffline(unit);
        if (unit)
            block.kind = Kind::unit;
        else if (!rowsForEmployee())
            block.kind = Kind::noUnit;
    }
    // An empty _shownBlock differs from any block, so the first pass after a new frame fills the
    // slot. Later passes with an equal block leave its widgets as they are.
    if (_shownBlock != block) {
        _shownBlock = block;
        KitLayout::clear(_blockSlot);
        if (block.kind == Kind::unit)
            _blockSlot->addWidget(new BoxInWarmhouseElement(_controller, true, 150, this));
        else if (block.kind == Kind::noUnit)
            _blockSlot->addWidget(new NoBoxInWarmhouseElement(_controller, 0, this));
    }
    const QStringList marks = _controller.indicators().visibleMarks.value();
    QList<IndicatorRowItem> items;
    for (int i = 0; i < marks.size(); ++i) {
        const QString &code = marks[i];
        // The last flag asks for a divider under each row but the last: with three marks, rows 0
        // and 1 get one and row 2 does not; a single row gets none.
        items.append({code, IndicatorCardRules::row(indicatorRowInput(_controller, code)),
                      _controller.indicators().matrixCounts(code), rowsForEmployee(), i + 1 < marks.size()});
    }
    // With no visible marks this passes an empty list, which is how rows of indicators no longer
    // shown are let go.
    _rows->apply(items);
}
