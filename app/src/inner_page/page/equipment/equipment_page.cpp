/*
 * Builds the equipment page of a growing area: a scroll area with a header, the state of the
 * connected control unit and a grid of cards, one per equipment name. The page rebuilds its whole
 * tree when the window crosses the wide limit. Inside it, the content part watches the controller
 * and the network through an effect, and each change schedules a render. A render replaces the
 * frame only when loading starts or ends and the unit block only when its description differs;
 * otherwise it updates the name, spinner and grid in place. All parts share one controller
 * reference, which has to be checked before a delayed render uses it.
 */
#include "inner_page/page/equipment/equipment_page.h"

#include "common/connectivity/network_status_getter.h"
#include "common/styles/text_style_selector.h"
#include "common/utils/custom_size_selection.h"
#include "common/widgets/containers/filled_panel.h"
#include "common/widgets/containers/text_containers.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/layout_clear.h"
#include "common/widgets/loaders/cupertino_loader.h"
#include "common/widgets/loaders/skeleton_shimmer.h"
#include "common/widgets/text/clamped_text.h"
#include "common/widgets/text/styled_label.h"
#include "inner_page/inner_page_hooks.h"
#include "inner_page/page/equipment/equipment_rules.h"
#include "common/widgets/flow_layout.h"
#include "inner_page/page/page_scroll_area.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/warmhouse/control_units/control_unit_views.h"
#include "inner_page/page/warmhouse/indicators/tab_view_parts.h"
#include "inner_page/page/warmhouse/navigation/selectors.h"
#include "inner_page/page/warmhouse/navigation/title_bar.h"
#include "platform/translations/translations.h"
#include "common/widgets/containers/bordered_box.h"
#include "common/widgets/bare_column.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QProgressBar>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The limit itself is narrow: 550 gives false, 551 gives true.
bool wideWindow(const QWidget *context)
{
    return CustomSizeSelection::getWidth(context) > 550;
}

// A grey block with rounded corners: the pieces of the loading placeholders.
QWidget *equipmentSkeletonBlock(QSize size, qreal radius, QWidget *parent)
{
    auto *block = new FilledPanel(KitColors::inactive, radius, FilledPanel::Corners::all, parent);
    // A width of 0 leaves the block free, so the layout decides how wide it gets; the height is
    // always fixed.
    if (size.width() > 0)
        block->setFixedWidth(size.width());
    block->setFixedHeight(size.height());
    return block;
}

QWidget *shimmer(QWidget *child, QWidget *parent)
{
    return new SkeletonShimmer(child, std::chrono::milliseconds(1500), parent);
}

QWidget *headerSkeleton(QWidget *parent)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *line = equipmentSkeletonBlock(QSize(0, 28), 8, row);
    // Line and gap share the room left of the 34-pixel square as 46 to 54, since the line has no
    // width of its own.
    layout->addWidget(line, 46);
    layout->addStretch(54);
    layout->addWidget(equipmentSkeletonBlock(QSize(34, 34), 8, row));
    return shimmer(row, parent);
}

QWidget *gridSkeleton(bool wide, int width, QWidget *parent)
{
    auto *grid = new QWidget;
    auto *flow = new FlowLayout(12, 12, grid);
    // Two narrow cards and their 12-pixel gap fill the row: a width of 335 gives (335 - 12) / 2 =
    // 161, and 161 + 12 + 161 = 334 fits. The minimum of 40 keeps a very small width from giving a
    // tiny or negative size.
    const QSize card = wide ? QSize(260, 120) : QSize(std::max(40, (width - 12) / 2), 80);
    for (int i = 0; i < 6; ++i)
        flow->addWidget(equipmentSkeletonBlock(card, 12, grid));
    return shimmer(grid, parent);
}

// "Equipment" over the growing area's name, and the switch button; `name` receives the label
// of the name.
QWidget *mobileHeader(InnerGrowingAreaPageController &inner, StyledLabel **name, QWidget *parent)
{
    auto *header = new QWidget(parent);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = new StyledLabel(translate(QStringLiteral("equipment_header")), TextStyleSelector::getHeaderInnerPageStyle(parent),
                                  header);
    texts->addWidget(title);
    *name = new StyledLabel(inner.currentGrowingAreaNameOrEmpty(), KitText::style(KitColors::secondaryText, 14, QFont::Light),
                            header);
    texts->addWidget(*name);
    row->addLayout(texts, 1);
    row->addWidget(new GrowingAreaSwitcherButton(inner, header), 0, Qt::AlignTop);
    return header;
}

} // namespace

// --- EquipmentCard ---

EquipmentCard::EquipmentCard(const QString &title, bool wide, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    // The title takes at most two lines; the stretch below keeps it at the top of a card whose
    // size is fixed from outside.
    _text = new ClampedText(title, KitText::style(KitColors::black, wide ? 18 : 14, QFont::Light), 2, Qt::AlignLeft, this);
    column->addWidget(_text);
    column->addStretch(1);
}

QString EquipmentCard::title() const
{
    return _text->text();
}

QStringList EquipmentCard::shownLines() const
{
    return _text->shownLines();
}

void EquipmentCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Only the outline is drawn; without a brush the background behind the card shows through.
    paintBorderedBox(painter, rect(), 12, Qt::NoBrush);
}

// --- EquipmentGrid ---

EquipmentGrid::EquipmentGrid(const QStringList &names, bool wide, QWidget *parent)
    : QWidget(parent)
    , _wide(wide)
{
    _flow = new FlowLayout(12, 12, this);
    // Must be set before setNames(), because the make hook gives each new card the current
    // _cardSize. The first argument is just 1000 or 0, so the size depends on _wide and not on the
    // real window width. Without a parent, 360 stands in for the width until a resize brings the
    // real one.
    _cardSize = EquipmentRules::cardSize(_wide ? 1000 : 0, parent ? parent->width() : 360);
    // A name stands for its card: two equal names are two cards, kept in their order.
    _cards = std::make_unique<KeyedRows<QString>>(_flow, KeyedRows<QString>::Hooks{
                                                             .keyOf = [](const QString &name) { return name; },
                                                             .make = [this](const QString &name) -> QWidget * {
                                                                 auto *card = new EquipmentCard(name, _wide, this);
                                                                 card->setFixedSize(_cardSize);
                                                                 return card;
                                                             },
                                                         });
    setNames(names);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The cards wrap, so the height depends on the width; without this flag a parent layout would
    // not ask heightForWidth().
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

EquipmentGrid::~EquipmentGrid() = default;

void EquipmentGrid::setNames(const QStringList &names)
{
    _cards->apply(names);
    // A different number of cards can change the number of rows, so the parent layout has to ask
    // for the height again.
    updateGeometry();
}

QList<EquipmentCard *> EquipmentGrid::cards() const
{
    QList<EquipmentCard *> shown;
    for (QWidget *card : _cards->rows())
        shown.append(static_cast<EquipmentCard *>(card));
    return shown;
}

int EquipmentGrid::heightForWidth(int width) const
{
    // An empty grid takes no height at all.
    return _cards->size() == 0 ? 0 : _flow->heightForWidth(width);
}

void EquipmentGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    sizeCards(event->size().width());
}

void EquipmentGrid::sizeCards(int width)
{
    // Stored as well as applied, so that cards added later by setNames() match the ones already
    // shown.
    _cardSize = EquipmentRules::cardSize(_wide ? 1000 : 0, width);
    for (QWidget *card : _cards->rows())
        card->setFixedSize(_cardSize);
    updateGeometry();
}

// --- EquipmentContent ---

EquipmentContent::EquipmentContent(InnerGrowingAreaPageController &inner, bool wide, QWidget *parent)
    : QWidget(parent)
    , _inner(inner)
    , _alive(&inner)
    , _wide(wide)
    , _rebuild(this, [this] { render(); })
{
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);
    render();
    // The values are read here only to tie the effect to them; their results are dropped and
    // render() reads them again. A new observable value used in render() or blockNow() needs a
    // read here too, or its changes will not refresh the content.
    _effect = std::make_unique<Effect>(this, [this] {
        _inner.isIndicatorsLoading.value();
        _inner.controlUnits().connectedControlUnit.value();
        _inner.controlUnits().availableEquipmentChannels.value();
        _inner.controlUnits().isEquipmentChannelsLoading.value();
        _inner.currentGrowingAreaNameOrEmpty();
        NetworkStatusGetter::isOnline().value();
        _rebuild.schedule();
    });
}

void EquipmentContent::buildFrame(bool loading)
{
    // Made again only when loading starts or ends; in between the parts follow in place.
    _shownBlock.reset();
    // These point into the layout that is about to be cleared. The loading frame sets none of them
    // again, so they stay null until the loaded frame is built.
    _blockSlot = nullptr;
    _areaName = nullptr;
    _channelsLoader = nullptr;
    _grid = nullptr;
    KitLayout::clear(_column);
    if (!_wide) {
        _column->addWidget(loading ? headerSkeleton(this) : mobileHeader(_inner, &_areaName, this));
        _column->addSpacing(24);
    }
    if (loading) {
        _column->addWidget(gridSkeleton(_wide, width(), this));
        _column->addSpacing(24);
        _column->addStretch(1);
        return;
    }
    _blockSlot = KitLayout::bareColumn();
    _column->addLayout(_blockSlot);
    // The spinner while the unit's channels load, with its gap below.
    _channelsLoader = new QWidget(this);
    auto *loader = new QVBoxLayout(_channelsLoader);
    loader->setContentsMargins(0, 0, 0, 24);
    loader->addWidget(new CupertinoLoader(12, _channelsLoader), 0, Qt::AlignHCenter);
    _column->addWidget(_channelsLoader);
    // Starts empty; the render() that asked for this frame fills it right after.
    _grid = new EquipmentGrid({}, _wide, this);
    _column->addWidget(_grid);
    _column->addSpacing(24);
    _column->addStretch(1);
}

// Describes the unit block as a plain value, so that render() can compare it with the shown one
// and leave the widgets alone when nothing differs.
EquipmentContent::Block EquipmentContent::blockNow() const
{
    Block block;
    const std::optional<ControlUnit> unit = _inner.controlUnits().connectedControlUnit.value();
    block.hasUnit = unit.has_value();
    // Not used to choose the kind; it is carried along as part of the description that render()
    // compares.
    block.unitOffline = unitIsOffline(unit);
    if (!_wide) {
        // The narrow page shows a block only when there is no unit, whether online or not, and
        // returns before the width is worked out.
        block.kind = block.hasUnit ? BlockKind::none : BlockKind::noUnit;
        return block;
    }
    block.width = EquipmentRules::statusCardWidth(CustomSizeSelection::getWidth(this),
                                                  CustomSizeSelection::isMoreOrEqualsThen1024(this));
    // The hook may be unset, which counts as not being an employee. An employee online without a
    // unit gets no block, and offline the kind keeps its initial value for everyone.
    const auto &isEmployee = InnerPageHooks::installed().isEmployee;
    if (NetworkStatusGetter::isOnline().value()) {
        if (block.hasUnit)
            block.kind = BlockKind::unit;
        else if (!(isEmployee && isEmployee()))
            block.kind = BlockKind::noUnit;
    }
    return block;
}

void EquipmentContent::render()
{
    // A scheduled render can run after the controller has closed or gone, so this check has to
    // come before any use of _inner.
    if (!_alive || _alive->isClosed())
        return;
    const bool loading = _inner.isIndicatorsLoading.value();
    if (_shownLoading != loading) {
        _shownLoading = loading;
        buildFrame(loading);
    }
    // While loading, the slot, spinner and grid are null, so nothing below may run.
    if (loading)
        return;
    // Null on the wide page, where the name label is never made.
    if (_areaName)
        _areaName->setText(_inner.currentGrowingAreaNameOrEmpty());
    const Block block = blockNow();
    if (_shownBlock != block) {
        _shownBlock = block;
        KitLayout::clear(_blockSlot);
        if (block.kind == BlockKind::unit)
            _blockSlot->addWidget(new BoxInWarmhouseElementWeb(_inner, block.width, this), 0, Qt::AlignLeft);
        else if (block.kind == BlockKind::noUnit)
            _blockSlot->addWidget(new NoBoxInWarmhouseElement(_inner, block.width, this), 0, _wide ? Qt::AlignLeft : Qt::Alignment());
        // The wide page keeps its 32-pixel gap even with no block, while the narrow one adds 24
        // only below a block.
        if (_wide)
            _blockSlot->addSpacing(32);
        else if (block.kind == BlockKind::noUnit)
            _blockSlot->addSpacing(24);
    }
    const bool hasUnit = block.hasUnit;
    _channelsLoader->setVisible(hasUnit && _inner.controlUnits().isEquipmentChannelsLoading.value());
    _grid->setNames(EquipmentRules::names(hasUnit, _inner.controlUnits().availableEquipmentChannels.value()));
}

// --- EquipmentPage ---

EquipmentPage::EquipmentPage(InnerGrowingAreaPageController &inner, QWidget *parent)
    : QWidget(parent)
    , _inner(inner)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _wide = wideWindow(this);
    build();
}

void EquipmentPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool wide = wideWindow(this);
    // Ordinary resizes keep the tree; going from 600 to 540, for example, replaces it, along with
    // the content's state such as the scroll position.
    if (wide != _wide) {
        _wide = wide;
        build();
    }
}

void EquipmentPage::build()
{
    if (_page)
        _page->deleteLater();
    QVBoxLayout *column = nullptr;
    QScrollArea *scroll = pageScrollArea(this, &column);
    _page = scroll;
    layout()->addWidget(scroll);
    QWidget *content = column->parentWidget();
    column->setSpacing(0);
    if (_wide) {
        column->setContentsMargins(20, 20, 20, 20);
        auto *header = new QHBoxLayout;
        header->addWidget(new StyledLabel(translate(QStringLiteral("equipment_header")),
                                          TextStyleSelector::getHeaderInnerPageStyle(this), content));
        header->addSpacing(24);
        header->addWidget(new GrowingAreaPicker(_inner, 150, 34, QMargins(12, 8, 12, 8), content));
        header->addStretch(1);
        column->addLayout(header);
        column->addSpacing(24);
    } else {
        column->setContentsMargins(20, 0, 20, 0);
        auto *top = new QHBoxLayout;
        top->addStretch(1);
        top->addWidget(new GrowingAreaSettingsButton(_inner, true, 34, content));
        column->addLayout(top);
        if (NetworkStatusGetter::connectionMode().value() == AppConnectionMode::offline)
            column->addWidget(new OfflineInfoContainer(translate(QStringLiteral("offline_mode_tasks_notes_and_indicators_hint")),
                                                       content));
        column->addSpacing(18);
    }
    _content = new EquipmentContent(_inner, _wide, content);
    column->addWidget(_content);
    column->addStretch(1);
}
