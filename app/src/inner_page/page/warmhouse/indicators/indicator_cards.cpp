/*
 * Builds the wide indicators list: a block with the control unit and the charts button, and below
 * it a card for each visible indicator. An effect reads the state the list depends on and
 * schedules a rebuild, which swaps between the loading placeholder and the content, renews the top
 * block when its inputs differ and passes the visible codes to KeyedRows. The hooks given to
 * KeyedRows make a card or push new values into it. A card replaces only its value block, and only
 * when the look has changed, so its title and buttons stay in place. The frame has to be built
 * before the block slot and the card rows are used.
 */
#include "inner_page/page/warmhouse/indicators/indicator_cards.h"

#include "common/connectivity/network_status_getter.h"
#include "common/widgets/flow_layout.h"
#include "common/models/indicator.h"
#include "common/utils/custom_size_selection.h"
#include "common/widgets/containers/tinted_container.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_paint.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/layout_clear.h"
#include "common/widgets/loaders/skeleton_shimmer.h"
#include "common/widgets/sensor_issues/sensor_issue_data.h"
#include "common/widgets/sensor_issues/sensor_issue_label.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/text/styled_label.h"
#include "inner_page/inner_page_hooks.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/warmhouse/control_units/control_unit_views.h"
#include "inner_page/page/warmhouse/indicators/placeholder_bars.h"
#include "inner_page/page/warmhouse/indicators/sensor_matrix.h"
#include "inner_page/page/warmhouse/indicators/tab_view_parts.h"
#include "inner_page/page/warmhouse/pop_ups/indicator_sheets.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"
#include "common/widgets/containers/bordered_box.h"
#include "common/widgets/bare_column.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <chrono>

namespace {

// The placeholder and the real cards share these sizes, so the columns do not jump when loading
// ends.
constexpr int cardWidth = 260;
constexpr int cardHeight = 195;
constexpr int cardSpacing = 16;

QColor toneColour(IndicatorCardRules::Tone tone)
{
    // There is no default case, which lets a compiler warn when a new tone is left out; grey
    // breaks out to the return below.
    switch (tone) {
    case IndicatorCardRules::Tone::black:
        return KitColors::black;
    case IndicatorCardRules::Tone::red:
        return KitColors::errorRed;
    case IndicatorCardRules::Tone::orange:
        return KitColors::warningOrange;
    case IndicatorCardRules::Tone::grey:
        break;
    }
    return KitColors::secondaryText;
}

bool controlUnitOffline(const InnerGrowingAreaPageController &controller)
{
    const std::optional<ControlUnit> unit = controller.controlUnits().connectedControlUnit.value();
    return unitIsOffline(unit);
}

bool cardsForEmployee()
{
    // With no hook installed the answer is false, so the invitation to attach a unit stays
    // visible.
    const auto &hook = InnerPageHooks::installed().isEmployee;
    return hook && hook();
}

// A 34-high grey button of a card: an optional icon and the label.
QWidget *cardButton(const QString &iconPath, const QString &label, std::function<void()> onTap, QWidget *parent)
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // The stretches on both sides keep the icon and the label together in the middle, however wide
    // the button gets.
    row->addStretch(1);
    if (!iconPath.isEmpty()) {
        auto *icon = new QLabel(content);
        icon->setPixmap(KitIcon{iconPath, KitColors::black}.pixmap(QSize(16, 16)));
        row->addWidget(icon);
    }
    row->addWidget(new StyledLabel(label, KitText::style(KitColors::black, 14, 300), content));
    row->addStretch(1);
    auto *button = new TintedContainer(content, TintedContainer::Look{.fill = KitColors::inactive, .radius = 8,
                                                                      .padding = QMargins(8, 0, 8, 0)},
                                       std::move(onTap), parent);
    button->setFixedHeight(34);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The wide loading placeholder: a title bar, then up to six empty cards in the columns the
// width allows, each with its title, value and two button bars.
PlaceholderBars *cardsSkeleton(QWidget *parent)
{
    // Title bar, gap, two rows of cards and the gap between them: 24 + 12 + 390 + 16 = 442.
    const int height = 24 + 12 + 2 * cardHeight + cardSpacing;
    return new PlaceholderBars(height, [height](int width) {
        using Shape = PlaceholderBars::Shape;
        QList<Shape> shapes{Shape{QRectF(0, 0, 180, 24)}};
        // n cards need only n - 1 gaps, so one gap is added to the width before dividing: 812
        // gives 828 / 276 = 3 columns, and 811 gives 2. The lower limit of 1 prevents a division
        // by zero below on a narrow widget.
        const int columns = std::max(1, (width + cardSpacing) / (cardWidth + cardSpacing));
        // Two 16 margins and a gap of 8 leave 220, so each bar is 110 wide. The second starts at
        // 134 and ends at 244, which is 16 from the card's edge.
        const qreal half = (cardWidth - 32 - 8) / 2.0;
        for (int i = 0; i < 6; ++i) {
            const QPointF origin((i % columns) * (cardWidth + cardSpacing), 36 + (i / columns) * (cardHeight + cardSpacing));
            // The second row ends at exactly 442 and stays; a third would end at 653. Later cards
            // are never higher up, so the loop can stop at the first that does not fit. With two
            // columns four cards are drawn.
            if (origin.y() + cardHeight > height)
                break;
            shapes.append(Shape{QRectF(origin, QSizeF(cardWidth, cardHeight)), 12, true});
            shapes.append(Shape{QRectF(origin + QPointF(16, 16), QSizeF(140, 16)), 6});
            shapes.append(Shape{QRectF(origin + QPointF(16, 100), QSizeF(100, 20)), 6});
            shapes.append(Shape{QRectF(origin + QPointF(16, cardHeight - 48), QSizeF(half, 32))});
            shapes.append(Shape{QRectF(origin + QPointF(24 + half, cardHeight - 48), QSizeF(half, 32))});
        }
        return shapes;
    }, parent);
}

} // namespace

// Both the first build of a card and its later updates go through here, so they cannot differ in
// how they read the controller.
IndicatorCardRules::ValueBlockInput indicatorCardInput(const InnerGrowingAreaPageController &controller, const QString &code)
{
    const std::optional<MeasurementLastItem> last = controller.indicators().getEffectiveLastMeasurementByIndicator(code);
    const QList<BackendSensor> section = controller.indicators().getSectionSensorsForIndicator(code);
    const QList<Sensors> byName = controller.indicators().getListOfSensorsByDisplayName(code);
    IndicatorCardRules::ValueBlockInput input;
    input.code = code;
    input.hasValue = last && last->value;
    input.value = last ? last->value : std::nullopt;
    // The symbol is trimmed because the card rules put their own space before it.
    input.unitSymbol = IndicatorHelper::getSymbolNoSpace(code).trimmed();
    input.lastMeasurement = last;
    // An offline unit matters only to an indicator that has sensors; one without them keeps
    // showing its value.
    input.isControlUnitOffline = controlUnitOffline(controller) && IndicatorCardRules::hasSensors(last, section, byName);
    input.sensorCount = IndicatorCardRules::sensorCount(last, section, byName);
    return input;
}

std::unique_ptr<Effect> watchIndicatorValuesEffect(QObject *list, const InnerGrowingAreaPageController &controller,
                                                   DeferredRebuild &rebuild)
{
    // The values are read only to make the effect depend on them, and the results are dropped.
    // State that the cards use but that is not read here would not refresh them when it changes.
    // The lambda holds references, so the controller and the rebuild must outlive the effect.
    return std::make_unique<Effect>(list, [&controller, &rebuild] {
        (void)controller.isIndicatorsLoading.value();
        (void)controller.indicators().visibleMarks.value();
        (void)controller.indicators().lastMeasurementByIndicator.value();
        (void)controller.indicators().seededLastMeasurementByIndicator.value();
        (void)controller.indicators().sectionSensorsByIndicator.value();
        (void)controller.controlUnits().connectedControlUnit.value();
        (void)controller.selectedSection.value();
        (void)NetworkStatusGetter::isOnline().value();
        // The effect only asks for a rebuild, which keeps the work on widgets out of it.
        rebuild.schedule();
    });
}

bool indicatorsLoadingFrame(const InnerGrowingAreaPageController &controller, std::optional<bool> &shown,
                            const std::function<void(bool loading)> &buildFrame)
{
    const bool loading = controller.isIndicatorsLoading.value();
    // An empty shown differs from both true and false, so the first call builds a frame whatever
    // the state is. Later calls build one only when the state flips.
    if (shown != loading) {
        shown = loading;
        buildFrame(loading);
    }
    // True tells the caller to stop, since the placeholder has no parts to update.
    return loading;
}

IndicatorValueBlockWeb::Look IndicatorValueBlockWeb::lookOf(const IndicatorCardRules::ValueBlockInput &input,
                                                              const DateTime &now)
{
    Look look{.block = IndicatorCardRules::valueBlock(input), .updatedText = {}};
    // The age is worked out only for the line that shows it. For any other second line it stays
    // empty, so passing time does not change the look and the block is not replaced.
    if (look.block.secondLine == IndicatorCardRules::SecondLine::updated)
        look.updatedText = IndicatorCardRules::updatedLabel(input.lastMeasurement, now);
    return look;
}

IndicatorValueBlockWeb::IndicatorValueBlockWeb(const Look &look, QWidget *parent)
    : QWidget(parent)
    , _look(look)
{
    const IndicatorCardRules::ValueBlock &block = _look.block;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *main = new QHBoxLayout;
    main->setSpacing(16);
    auto *value = new StyledLabel(block.mainText, KitText::style(toneColour(block.tone), block.fontSize, 300), this);
    value->setObjectName(QStringLiteral("indicatorValue"));
    main->addWidget(value);
    // Without a matrix nothing is put in its place, and the value stands alone at the left.
    if (block.matrix)
        main->addWidget(new SensorMatrix(SensorMatrix::Form::wide, *block.matrix, this));
    main->addStretch(1);
    column->addLayout(main);
    switch (block.secondLine) {
    case IndicatorCardRules::SecondLine::issue:
        // A status that has no known issue leaves the second line out.
        if (const auto issue = sensorIssueFromStatus(block.issueStatus))
            column->addWidget(new SensorIssueLabel(*issue, this), 0, Qt::AlignLeft);
        break;
    case IndicatorCardRules::SecondLine::updated:
        column->addWidget(new StyledLabel(_look.updatedText, KitText::style(KitColors::secondaryText, 12, 300), this));
        break;
    case IndicatorCardRules::SecondLine::noData:
        column->addWidget(new StyledLabel(translate(QStringLiteral("no_data_header")),
                                          KitText::style(KitColors::secondaryText, 12, 300), this));
        break;
    case IndicatorCardRules::SecondLine::none:
        break;
    }
}

GrowingAreaIndicatorCardWeb::GrowingAreaIndicatorCardWeb(InnerGrowingAreaPageController &controller, const QString &code,
                                                         QWidget *parent)
    : QWidget(parent)
    , _code(code)
{
    // A fixed size keeps the cards aligned in rows and columns, since the flow layout has no grid
    // of its own to hold them.
    setFixedSize(cardWidth, cardHeight);
    setObjectName(QStringLiteral("indicatorCard_") + code);
    auto *column = new QVBoxLayout(this);
    _column = column;
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(4);
    auto *title = new StyledLabel(IndicatorHelper::getTitle(code), KitText::style(KitColors::black, 16, 300, 1.4), this);
    title->setWordWrap(true);
    // Room for two lines: 16 * 1.4 * 2 is 44.8, cut to 44, plus 2 gives 46. A longer title is
    // clipped and does not push the value down.
    title->setMaximumHeight(int(16 * 1.4 * 2) + 2);
    titleRow->addWidget(title, 1, Qt::AlignTop);
    // The button callbacks keep this guarded pointer, which turns null when the controller is
    // destroyed, so a late tap does nothing.
    const QPointer<InnerGrowingAreaPageController> owner(&controller);
    // A code that matches no indicator gets no info button, the same as an indicator without an
    // instruction.
    const auto indicator = IndicatorHelper::getIndicatorByCode(code);
    if (indicator && IndicatorExtension::hasInstruction(*indicator))
        titleRow->addWidget(TabViewParts::indicatorInfoButton(controller, code, 22, QColor(), this), 0, Qt::AlignTop);
    column->addLayout(titleRow);
    // The stretch pushes the value and the buttons to the bottom, so they line up between cards
    // with short and long titles.
    column->addStretch(1);
    _value = new IndicatorValueBlockWeb(
        IndicatorValueBlockWeb::lookOf(indicatorCardInput(controller, code), GrowingAreaTimeConverter::now()), this);
    column->addWidget(_value);
    column->addSpacing(12);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    // A formula indicator gets only the chart button and opens its own kind of chart page; the
    // others also take values entered by hand.
    if (IndicatorHelper::isFormulaBased(code)) {
        _chart = cardButton(IndicatorIcons::chart, translate(QStringLiteral("chart")),
                            [owner, code] {
                                if (owner)
                                    owner->navigation().getToCalculatedIndicatorChartPageWeb(code);
                            },
                            this);
        buttons->addWidget(_chart);
    } else {
        _chart = cardButton(IndicatorIcons::chart, translate(QStringLiteral("chart")),
                            [owner, code] {
                                if (owner)
                                    launch(owner->navigation().openGroupSensorChartPageWeb(code),
                                           QStringLiteral("IndicatorCard.openGroupSensorChartPageWeb"));
                            },
                            this);
        // The equal stretch factors give both buttons the same share of the row, whatever the
        // length of their labels.
        buttons->addWidget(_chart, 1);
        buttons->addWidget(cardButton({}, translate(QStringLiteral("manually")),
                                      [owner, code] {
                                          if (owner)
                                              launch(owner->indicators().userSensorDataInput(code),
                                                     QStringLiteral("IndicatorCard.userSensorDataInput"));
                                      },
                                      this),
                           1);
    }
    column->addLayout(buttons);
}

void GrowingAreaIndicatorCardWeb::showValue(const IndicatorCardRules::ValueBlockInput &input, const DateTime &now)
{
    const IndicatorValueBlockWeb::Look look = IndicatorValueBlockWeb::lookOf(input, now);
    // A change in one watched value can bring an update to every card, so this check spares the
    // widgets of those that look the same.
    if (look == _value->look())
        return;
    auto *fresh = new IndicatorValueBlockWeb(look, this);
    // The layout hands back the item that held the old block; it is ours to delete.
    delete _column->replaceWidget(_value, fresh);
    // Deletion waits for the event loop, so the old block is hidden now; otherwise it could still
    // be painted together with the new one.
    _value->hide();
    _value->deleteLater();
    _value = fresh;
}

void GrowingAreaIndicatorCardWeb::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBorderedBox(painter, rect(), 12, KitColors::white);
}

ChartAllSensorsRouteButton::ChartAllSensorsRouteButton(InnerGrowingAreaPageController &controller, int maxWidth,
                                                       QWidget *parent)
    : TapArea(
          [owner = QPointer<InnerGrowingAreaPageController>(&controller)] {
              if (!owner)
                  return;
              // Only on a narrow window, and only while the sub-page of one indicator's sensors is
              // open, does the button open the chart of the current indicator. In every other case
              // it opens the charts of all sensors.
              if (!CustomSizeSelection::isMoreThen550()
                  && owner->navigation().subPage.value() == InnerPageChartNavigation::indicatorSensorsSubPage)
                  owner->navigation().getToSectionSensorsChartPage(owner->indicators().currentIndicator.value());
              else
                  owner->navigation().openAllSensorsCharts();
          },
          parent)
{
    setObjectName(QStringLiteral("allChartsButton"));
    setFixedHeight(58);
    // A width of 0 or less means that there is no upper limit.
    if (maxWidth > 0)
        setMaximumWidth(maxWidth);
    // The minimum must not exceed the maximum: 150 gives 150, while 366 and no limit both give
    // 200.
    setMinimumWidth(std::min(maxWidth > 0 ? maxWidth : 200, 200));
    setCursor(Qt::PointingHandCursor);
}

void ChartAllSensorsRouteButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    KitPaint::flatFill(painter, KitColors::inactive);
    painter.drawRoundedRect(QRectF(rect()), 12, 12);
    // The text leaves out 16 on the left, the 34 square, its margin of 12 and another 12 between
    // the text and the square.
    KitText::drawLine(painter, QRectF(16, 0, width() - 16 - 34 - 24, height()), KitText::style(KitColors::black, 16, 300),
                      translate(QStringLiteral("all_chart_title")), Qt::AlignLeft | Qt::AlignVCenter);
    // The margin of 12 on the right equals the space above and below, (58 - 34) / 2. Taking 7 off
    // each side leaves a 20 x 20 arrow.
    const QRectF square(width() - 12 - 34, (height() - 34) / 2.0, 34, 34);
    painter.setBrush(KitColors::black);
    painter.drawRoundedRect(square, 8, 8);
    KitIcon{IndicatorIcons::rightArrow, KitColors::white}.paint(painter, square.adjusted(7, 7, -7, -7));
}

GrowingAreaBoxAndChartsBlockWeb::GrowingAreaBoxAndChartsBlockWeb(InnerGrowingAreaPageController &controller, int available,
                                                                 QWidget *parent)
    : QWidget(parent)
{
    // The state is read once, here, and this widget does not follow it. IndicatorsListWeb makes a
    // new one when its Block changes, so an input added here has to be added to blockFor as well.
    const std::optional<ControlUnit> unit = controller.controlUnits().connectedControlUnit.value();
    _showsUnit = IndicatorCardRules::showsControlUnitPart(NetworkStatusGetter::isOnline().value(), unit.has_value(),
                                                          cardsForEmployee());
    _width = IndicatorCardRules::blockWidth(_showsUnit, int(CustomSizeSelection::getWidth(parent)), available);
    // The control-unit part and the charts button side by side, the second under the first
    // when the width is short.
    auto *flow = new FlowLayout(16, 16, this);
    if (_showsUnit) {
        // With no unit this part is shown only to someone who is not an employee, so the
        // invitation is not offered to employees.
        if (unit)
            flow->addWidget(new BoxInWarmhouseElementWeb(controller, _width, this));
        else
            flow->addWidget(new NoBoxInWarmhouseElement(controller, _width, this));
    }
    auto *charts = new ChartAllSensorsRouteButton(controller, _width, this);
    // This raises the button's minimum from 200 to the block's width, which is also its maximum,
    // so both parts of the flow are equally wide.
    charts->setMinimumWidth(_width);
    flow->addWidget(charts);
}

IndicatorsListWeb::IndicatorsListWeb(InnerGrowingAreaPageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _rebuild(this, [this] { rebuild(); })
{
    // The column must exist before the effect is made, because the effect leads to rebuild, which
    // fills it.
    _column = KitLayout::bareColumn(this);
    _effect = watchIndicatorValuesEffect(this, _controller, _rebuild);
}

IndicatorsListWeb::~IndicatorsListWeb() = default;

QList<GrowingAreaIndicatorCardWeb *> IndicatorsListWeb::cards() const
{
    QList<GrowingAreaIndicatorCardWeb *> shown;
    // There are no rows while the placeholder is shown, and the result is then empty. The cast
    // relies on the make hook in buildFrame creating no other type of widget.
    if (_cards)
        for (QWidget *card : _cards->rows())
            shown.append(static_cast<GrowingAreaIndicatorCardWeb *>(card));
    return shown;
}

void IndicatorsListWeb::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The cards flow into the columns the width holds by themselves; the block above them
    // is made again when its parts' width changes with the window.
    if (_shownBlock && *_shownBlock != blockFor(width()))
        _rebuild.schedule();
}

IndicatorsListWeb::Block IndicatorsListWeb::blockFor(int available) const
{
    // Gathers what the top block depends on, so one comparison tells whether it has to be made
    // again. The offline flag is part of it because the unit's card shows that status, although it
    // affects neither the width nor the choice of parts.
    Block block;
    const std::optional<ControlUnit> unit = _controller.controlUnits().connectedControlUnit.value();
    block.hasUnit = unit.has_value();
    block.unitOffline = unitIsOffline(unit);
    block.showsUnit = IndicatorCardRules::showsControlUnitPart(NetworkStatusGetter::isOnline().value(), block.hasUnit,
                                                               cardsForEmployee());
    // The width is limited to 0 from below, the same as for the block made in rebuild, so both
    // calls of the width rule get the same number.
    block.width = IndicatorCardRules::blockWidth(block.showsUnit, int(CustomSizeSelection::getWidth(this)),
                                                 std::max(0, available));
    return block;
}

void IndicatorsListWeb::buildFrame(bool loading)
{
    // Made again only when loading starts or ends; in between the parts follow in place.
    _cards.reset();
    // The rows and this pointer are dropped before the column is cleared, as they refer to layouts
    // inside it.
    _blockSlot = nullptr;
    // An empty value differs from any Block, so the next rebuild with content fills the new slot.
    _shownBlock.reset();
    KitLayout::clear(_column);
    if (loading) {
        _column->addWidget(new SkeletonShimmer(cardsSkeleton(nullptr), std::chrono::milliseconds(1500), this));
        _column->addStretch(1);
        // The slot and the rows stay null while loading, which is why rebuild has to return before
        // it touches them.
        return;
    }
    // The block has a layout of its own, so it can be cleared and filled again without disturbing
    // the cards below.
    _blockSlot = KitLayout::bareColumn();
    _column->addLayout(_blockSlot);
    _column->addSpacing(24);
    // As many columns as the width holds, at any width: a grid of fixed columns would keep
    // the list as wide as they are and push the cards past a narrower window.
    auto *cards = new FlowLayout(cardSpacing, cardSpacing);
    _column->addLayout(cards);
    _column->addSpacing(24);
    _column->addStretch(1);
    const QPointer<InnerGrowingAreaPageController> owner(&_controller);
    _cards = std::make_unique<KeyedRows<QString>>(
        cards, KeyedRows<QString>::Hooks{
                   .keyOf = [](const QString &code) { return code; },
                   .make = [this, owner](const QString &code) -> QWidget * {
                       // Nothing is made once the controller is gone, since a card needs it to
                       // read its first values.
                       return owner ? new GrowingAreaIndicatorCardWeb(*owner, code, this) : nullptr;
                   },
                   .update = [owner](QWidget *card, const QString &code) {
                       // The input is read again on each update and measured against the current
                       // time, so the age in the label moves on even when the measurement is the
                       // same.
                       if (owner)
                           static_cast<GrowingAreaIndicatorCardWeb *>(card)->showValue(indicatorCardInput(*owner, code),
                                                                                       GrowingAreaTimeConverter::now());
                   },
               });
}

void IndicatorsListWeb::rebuild()
{
    // This has to come first: when loading ends it creates the slot and the rows that the lines
    // below use without a null check.
    if (indicatorsLoadingFrame(_controller, _shownLoading, [this](bool loading) { buildFrame(loading); }))
        return;
    const Block block = blockFor(width());
    // A resize that leaves the block's width the same, for instance at 366, ends here without
    // replacing it.
    if (_shownBlock != block) {
        _shownBlock = block;
        KitLayout::clear(_blockSlot);
        _blockSlot->addWidget(new GrowingAreaBoxAndChartsBlockWeb(_controller, std::max(0, width()), this));
    }
    // The codes are applied even when the top block is unchanged, because a new measurement alone
    // also leads here.
    _cards->apply(_controller.indicators().visibleMarks.value());
}
