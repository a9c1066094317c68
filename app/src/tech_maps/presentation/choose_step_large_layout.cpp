#include "tech_maps/presentation/choose_step_large_layout.h"

#include "common/utils/screen_padding.h"
#include "common/widgets/buttons/kit_button.h"
#include "common/widgets/deferred_rebuild.h"
#include "common/widgets/layout_clear.h"
#include "common/widgets/text_fields/typing_focus.h"
#include "platform/async/clock.h"
#include "platform/navigation/navigator.h"
#include "platform/state/effect.h"
#include "platform/translations/translations.h"
#include "tech_maps/application/choose_step_controller.h"
#include "tech_maps/presentation/editor_slots.h"
#include "tech_maps/presentation/guide_hint.h"
#include "tech_maps/presentation/kind_signs.h"
#include "tech_maps/presentation/positioned_list.h"
#include "tech_maps/presentation/recipes/stage_recipe_card.h"
#include "tech_maps/presentation/stage_card.h"
#include "tech_maps/presentation/stage_tasks_card.h"
#include "tech_maps/presentation/techmap_header.h"
#include "tech_maps/presentation/techmap_navigation_bars.h"
#include "tech_maps/presentation/techmap_view_kit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>

namespace {

constexpr int largeRecipesTab = 2;
constexpr int largeLightingTab = 3;
// When the rest of the lists comes at the latest if no frame shows the layout.
constexpr std::chrono::milliseconds restFallbackDelay{250};
constexpr int headerTabsGap = 8;

// The list's layout gives an item the height it has in view, not the height its wrapped texts
// need at the width it gets (the lighting form stands narrower than the list): on each resize
// the item asks for at least that height, so the list scrolls instead of squeezing the form.
class LargeLayoutWrappedHeight : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize) {
            auto *item = static_cast<QWidget *>(watched);
            if (item->hasHeightForWidth())
                item->setMinimumHeight(item->heightForWidth(item->width()));
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

ChooseStepLargeLayout::Frame ChooseStepLargeLayout::frameFor(int windowWidth, int bodyWidth, bool recipes, bool lighting)
{
    Frame frame{};
    frame.compact = windowWidth <= 1000;
    frame.compactSidebar = windowWidth <= 1080;
    frame.panel = windowWidth > 1200 ? 288 : 220;
    frame.rightInset = windowWidth > 1200 ? 40 : 20;
    const int a = recipes ? 18 : 0;
    if (frame.compact || lighting) {
        frame.panel = frame.compact ? 0 : frame.panel;
        frame.gap = 0;
        frame.content = bodyWidth;
        frame.contentLeft = 0;
        if (lighting && !frame.compact) {
            frame.panel = 0;
            frame.rightInset = 0;
        }
        return frame;
    }
    if (frame.compactSidebar) {
        frame.gap = 36;
        frame.content = qMax(0, bodyWidth - frame.gap - frame.panel - frame.rightInset);
        frame.contentLeft = 0;
        return frame;
    }
    // The row stands inside the right inset; the gap takes what the content leaves.
    const int row = bodyWidth - frame.rightInset;
    const int wanted = qBound(0, row - frame.panel - 60 + a, 840 + a);
    frame.gap = qMax(60 - a, row - frame.panel - wanted);
    const int free = qMax(0, row - frame.gap - frame.panel);
    frame.content = qMin(wanted, free);
    frame.contentLeft = free - frame.content;
    return frame;
}

ChooseStepLargeLayout::ChooseStepLargeLayout(ChooseStepController &controller, bool showBackButton,
                                             std::optional<int> frameHeight, QWidget *parent)
    : QWidget(parent)
    , _controller(&controller)
    , _frameHeight(frameHeight)
    , _tabs(visibleTechmapTabs(controller.section.value().has_value()))
    , _tracker(std::make_unique<StageNavigationTracker>(int(_tabs.size()), releaseAfter))
{
    setObjectName(QStringLiteral("chooseStepLargeLayout"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _header = new TechmapBigHeader(controller, true, showBackButton);
    column->addWidget(_header);
    TechmapViewKit::gap(column, headerTabsGap);
    _tabsHeader = new TechmapTabsHeader(_tabs, int(ScreenPadding::getScreenPadding()));
    column->addWidget(_tabsHeader);
    _chips = new TechmapChipsBar;
    // Shown by the frame up to 1000 px; hidden until then, it makes no chips.
    _chips->hide();
    column->addWidget(_chips);
    _body = new QWidget;
    column->addWidget(_body, 1);
    _stack = new QStackedWidget(_body);
    _panel = new QWidget(_body);
    _panel->setObjectName(QStringLiteral("stagePanel"));
    TechmapViewKit::fillWhite(_panel);
    auto *panelColumn = new QVBoxLayout(_panel);
    panelColumn->setContentsMargins(0, 24, 0, 0);
    panelColumn->setSpacing(8);
    panelColumn->addWidget(TechmapViewKit::label(translate(QStringLiteral("stages")), TechmapViewKit::textStyle(Qt::black, 16, 400)));
    auto *panelList = new PositionedList(Qt::Vertical);
    _panelRows = panelList->content();
    panelColumn->addWidget(panelList, 1);

    for (int tab = 0; tab < _tabs.size(); ++tab) {
        auto *list = new PositionedList(Qt::Vertical);
        list->setObjectName(QStringLiteral("techmapTabList_%1").arg(tab));
        const int side = int(ScreenPadding::getScreenPadding());
        const int top = tab == 1 ? 8 : 32;
        list->contentLayout()->setContentsMargins(side, top, tab == largeRecipesTab ? 0 : side, 0);
        _stack->addWidget(list);
        _lists.append(list);
        connect(list, &PositionedList::positionsChanged, this, [this, tab] { onPositions(tab); });
    }
    connect(_tabsHeader, &TechmapTabsHeader::tabTapped, this, &ChooseStepLargeLayout::setActiveTab);
    connect(_chips, &TechmapChipsBar::chipTapped, this, &ChooseStepLargeLayout::onStageNavTap);

    QPointer<ChooseStepLargeLayout> self(this);
    controller.onShowGuides = [self]() -> QCoro::Task<> {
        if (self)
            self->showGuides();
        co_return;
    };
    // The lists are built outside the effect: it watches the map, the section and the task
    // lists, not what the cards read while they are made.
    _rebuild = std::make_unique<DeferredRebuild>(this, [this] { rebuildLists(); });
    buildFirstFrame();
    _effect = TechmapViewKit::watchEditorLists(this, controller, *_rebuild);
}

ChooseStepLargeLayout::~ChooseStepLargeLayout()
{
    _effect.reset();
    _rebuild.reset();
    if (_controller)
        _controller->onShowGuides = {};
}

PositionedList *ChooseStepLargeLayout::tabList(int tab) const
{
    return tab >= 0 && tab < _lists.size() ? _lists.at(tab) : nullptr;
}

void ChooseStepLargeLayout::rebuildLists()
{
    const qsizetype stagesBefore = _builtStages.size();
    const int kindOffsetBefore = _kindOffset;
    if (!takeStages())
        return;
    _restPending = false;
    const bool sameStages = stagesBefore == _builtStages.size() && kindOffsetBefore == _kindOffset;
    for (int tab = 0; tab < _lists.size(); ++tab) {
        const TechmapTabType type = _tabs.at(tab).type;
        const bool whole = _builtCount.value(tab) == positionCount(tab);
        // The lighting form is made once for its section and follows its own controller; a
        // save of it changes the section, which must not throw the form away under the grower.
        if (type == TechmapTabType::daytime && whole && _dayNightSectionId == boundSectionId())
            continue;
        // The recipe cards follow the recipe store; a change of the map (a copy of a published
        // map among them) only gives them their stages as they are now.
        if (type == TechmapTabType::recipes && whole && sameStages) {
            QList<QWidget *> items;
            for (int i = 0; i < _lists.at(tab)->itemCount(); ++i)
                items.append(_lists.at(tab)->item(i));
            feedRecipeCards(items, _kindOffset, _builtStages);
            continue;
        }
        fillTab(tab, 0, positionCount(tab));
    }
    rebuildPanelAndChips();
}

QString ChooseStepLargeLayout::boundSectionId() const
{
    const std::optional<SectionModel> section = _controller ? _controller->section.value() : std::nullopt;
    return section ? section->id : QString();
}

bool ChooseStepLargeLayout::takeStages()
{
    if (!_controller)
        return false;
    _builtMap = _controller->techmap.value();
    _builtStages = TechmapLists::listedStages(_builtMap);
    _kindOffset = TechmapLists::kindOffsetWide(_builtMap);
    return true;
}

void ChooseStepLargeLayout::buildFirstFrame()
{
    if (!takeStages())
        return;
    // Of the active tab, the items that can reach into the list's viewport: measured at the
    // widest the list can stand in this window and counted up to the height the layout stands
    // in (its page frame's, else its window's, else the screen's before it has a window) less
    // the least the header and the tabs above the list take, they are never fewer than the
    // first frame shows. The rest of that tab and the other tabs are appended after the first
    // frame.
    const int tab = _activeTab;
    const int count = positionCount(tab);
    const int height = _frameHeight ? *_frameHeight
                                    : window() != this ? window()->height()
                                                       : (screen() ? screen()->availableGeometry().height() : 0);
    const int reach = height - _header->minimumSizeHint().height() - headerTabsGap - _tabsHeader->minimumHeight();
    const int width = widestItemWidth(tab);
    fillTab(tab, 0, 0);
    int built = 0;
    for (int covered = _lists.at(tab)->contentLayout()->contentsMargins().top(); built < count && covered <= reach; ++built) {
        fillTab(tab, built, built + 1);
        const QWidget *item = _lists.at(tab)->item(built);
        covered += item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
    }
    // The panel's rows, none shorter than one line, that can reach into its height.
    const int shortestRow = QFontMetrics(TechmapViewKit::textStyle(Qt::black, 14).font()).height() - 1 + StageNavRow::padding;
    const int rows = reach / shortestRow + 1;
    _restPending = built < count || _lists.size() > 1 || rows < _builtStages.size();
    rebuildPanelAndChips(rows);
    // A layout that is not painted (hidden, or wholly covered by its children) still gets the
    // rest of its lists, a little after the first frame would have come.
    if (_restPending)
        QTimer::singleShot(restFallbackDelay, this, [this] { buildRest(); });
}

int ChooseStepLargeLayout::widestItemWidth(int tab) const
{
    // The body is never wider than the window, and the content column never narrower for a
    // wider body.
    const int windowWidth = window() ? window()->width() : width();
    const bool lighting = _tabs.at(tab).type == TechmapTabType::daytime;
    const QMargins margins = _lists.at(tab)->contentLayout()->contentsMargins();
    return frameFor(windowWidth, windowWidth, tab == largeRecipesTab, lighting).content - margins.left() - margins.right();
}

void ChooseStepLargeLayout::buildRest()
{
    if (!_restPending)
        return;
    _restPending = false;
    for (int tab = 0; tab < _lists.size(); ++tab) {
        if (const int count = positionCount(tab); _builtCount.value(tab) < count)
            fillTab(tab, _builtCount.value(tab), count);
    }
    if (_controller && _tabs.value(_activeTab).type != TechmapTabType::daytime) {
        const QList<StageModel> stages = TechmapLists::listedStages(_controller->techmap.value());
        appendPanelRows(stages, int(stages.size()));
    }
}

int ChooseStepLargeLayout::positionCount(int tab) const
{
    return _tabs.at(tab).type == TechmapTabType::daytime ? 1 : _kindOffset + int(_builtStages.size());
}

QWidget *ChooseStepLargeLayout::makeItem(int tab, int position)
{
    ChooseStepController &controller = *_controller;
    const TechmapTabType type = _tabs.at(tab).type;
    if (type == TechmapTabType::daytime) {
        _dayNightSectionId = boundSectionId();
        auto *body = makeDayNightBody(controller);
        body->setMaximumWidth(580);
        body->installEventFilter(new LargeLayoutWrappedHeight(body));
        return body;
    }
    if (position < _kindOffset)
        return makeKindSignsSlot(controller, _builtMap, type == TechmapTabType::indicators, true);
    const int i = position - _kindOffset;
    if (type == TechmapTabType::indicators) {
        auto *card = new StepCard(controller, _builtStages.at(i), position, true);
        if (i == 0)
            _firstCard = card;
        return card;
    }
    if (type == TechmapTabType::tasks) {
        const int windowWidth = window() ? window()->width() : width();
        return new StageTasksCard(controller, _builtStages.at(i), true, windowWidth);
    }
    return makeRecipeCard(controller, _builtStages.at(i));
}

void ChooseStepLargeLayout::fillTab(int tab, int from, int to)
{
    if (!_controller)
        return;
    while (_builtCount.size() < _lists.size())
        _builtCount.append(0);
    PositionedList *list = _lists.at(tab);
    QBoxLayout *layout = list->contentLayout();
    const bool daytime = _tabs.at(tab).type == TechmapTabType::daytime;
    QList<QWidget *> items;
    if (from == 0) {
        KitLayout::clear(layout);
        // The list ends in the stretch, and the stages tab with 30 px before it.
        if (tab == 0 && !daytime)
            TechmapViewKit::gap(layout, 30);
        layout->addStretch(1);
    } else {
        for (int i = 0; i < list->itemCount(); ++i)
            items.append(list->item(i));
    }
    const int tail = tab == 0 && !daytime ? 2 : 1;
    for (int position = from; position < to; ++position) {
        QWidget *item = makeItem(tab, position);
        if (daytime)
            layout->insertWidget(layout->count() - tail, item, 0, Qt::AlignLeft | Qt::AlignTop);
        else
            layout->insertWidget(layout->count() - tail, item);
        items.append(item);
    }
    _builtCount[tab] = to;
    list->setItems(items);
}

void ChooseStepLargeLayout::rebuildPanelAndChips(std::optional<int> rowLimit)
{
    if (!_controller)
        return;
    const QList<StageModel> stages = TechmapLists::listedStages(_controller->techmap.value());
    const bool lighting = _tabs.value(_activeTab).type == TechmapTabType::daytime;
    KitLayout::clear(_panelRows->layout());
    _rows.clear();
    static_cast<QBoxLayout *>(_panelRows->layout())->addStretch(1);
    if (!lighting)
        appendPanelRows(stages, int(qMin<qsizetype>(rowLimit.value_or(stages.size()), stages.size())));
    QList<ChipItem> chips;
    if (!lighting) {
        for (int i = 0; i < stages.size(); ++i)
            chips.append({i, stages.at(i).name});
    }
    _chips->setChips(chips);
    _chips->setSelectedIndex(_tracker->selected(_activeTab).value());
    layOutBody();
}

void ChooseStepLargeLayout::appendPanelRows(const QList<StageModel> &stages, int to)
{
    auto *layout = static_cast<QBoxLayout *>(_panelRows->layout());
    for (int i = int(_rows.size()); i < to; ++i) {
        auto *row = new StageNavRow(stages.at(i).name, [this, i] { onStageNavTap(i); });
        row->setSelected(i == _tracker->selected(_activeTab).value());
        // Before the stretch that ends the panel.
        layout->insertWidget(layout->count() - 1, row);
        _rows.append(row);
    }
}

void ChooseStepLargeLayout::layOutBody()
{
    const int windowWidth = window() ? window()->width() : width();
    const bool lighting = _tabs.value(_activeTab).type == TechmapTabType::daytime;
    const Frame frame = frameFor(windowWidth, _body->width(), _activeTab == largeRecipesTab, lighting);
    _chips->setVisible(frame.compact && !_chips->chips().isEmpty());
    const bool panelShown = !frame.compact && !lighting;
    _panel->setVisible(panelShown);
    const int height = _body->height();
    _stack->setGeometry(frame.contentLeft, 0, frame.content, height);
    if (panelShown)
        _panel->setGeometry(frame.contentLeft + frame.content + frame.gap, 0, frame.panel, height);
}

void ChooseStepLargeLayout::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    QTimer::singleShot(0, this, [this] { layOutBody(); });
    layOutBody();
}

void ChooseStepLargeLayout::setActiveTab(int tab)
{
    if (tab < 0 || tab >= _lists.size() || tab == _activeTab)
        return;
    buildRest();
    _activeTab = tab;
    _tabsHeader->setCurrentIndex(tab);
    _stack->setCurrentIndex(tab);
    rebuildPanelAndChips();
    QTimer::singleShot(0, this, [this] { scrollChipsToSelected(); });
}

void ChooseStepLargeLayout::onPositions(int tab)
{
    if (tab != _activeTab || _tabs.value(tab).type == TechmapTabType::daytime)
        return;
    const std::optional<int> first = _lists.at(tab)->firstVisibleIndex();
    if (!first)
        return;
    const int stage = TechmapLists::stageOfPosition(tab, *first, _kindOffset);
    if (_tracker->onVisibleIndex(tab, stage)) {
        for (int i = 0; i < _rows.size(); ++i)
            _rows.at(i)->setSelected(i == stage);
        _chips->setSelectedIndex(stage);
        scrollChipsToSelected();
    }
}

void ChooseStepLargeLayout::onStageNavTap(int stageIndex)
{
    buildRest();
    const int tab = _activeTab;
    _tracker->onTap(tab, stageIndex);
    for (int i = 0; i < _rows.size(); ++i)
        _rows.at(i)->setSelected(i == stageIndex);
    _chips->setSelectedIndex(stageIndex);
    scrollChipsToSelected();
    PositionedList *list = _lists.at(tab);
    const int position = TechmapLists::positionOfStage(tab, stageIndex, _kindOffset);
    if (list->isAttached()) {
        list->animateToItem(position, listAlignment, listAnimation);
    } else {
        QPointer<ChooseStepLargeLayout> self(this);
        QTimer::singleShot(0, this, [self, stageIndex] {
            if (self && self->isVisible())
                self->onStageNavTap(stageIndex);
        });
    }
}

void ChooseStepLargeLayout::scrollChipsToSelected(int retries)
{
    if (!_chips->isVisible()) {
        if (retries > 0) {
            QPointer<ChooseStepLargeLayout> self(this);
            QTimer::singleShot(0, this, [self, retries] {
                if (self && self->isVisible() && self->_chips->isVisibleTo(self))
                    self->scrollChipsToSelected(retries - 1);
            });
        }
        return;
    }
    const int position = _chips->positionOfIndex(_tracker->selected(_activeTab).value());
    if (position >= 0)
        _chips->list()->animateToItem(position, 0.05, chipsAnimation);
}

void ChooseStepLargeLayout::paintEvent(QPaintEvent *event)
{
    // Painted rather than filled from the palette, which the header and lists would inherit.
    QPainter(this).fillRect(event->rect(), Qt::white);
    // The first frame is on screen: the rest of the lists comes on the next turn.
    if (_restPending && !_restScheduled) {
        _restScheduled = true;
        QTimer::singleShot(0, this, [this] {
            _restScheduled = false;
            buildRest();
        });
    }
}

void ChooseStepLargeLayout::mousePressEvent(QMouseEvent *event)
{
    // A tap beside the controls takes the focus from a field, but not from the title's.
    if (QWidget *focused = QApplication::focusWidget();
        focused && focused != _header->titleField() && isAncestorOf(focused))
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}

void ChooseStepLargeLayout::showGuides()
{
    // Polled on a timer the layout owns rather than awaited: a wait that nobody resumes would
    // outlive the layout when the application quits while it waits.
    _guidesPollAttempts = 0;
    _guidesPoll = Clock::instance().startRepeating(std::chrono::milliseconds(50), [this] { pollForGuides(); });
}

void ChooseStepLargeLayout::pollForGuides()
{
    // The guide is a dialog over the editor: shown over a sheet or while a field is being typed
    // in, it would take the field's focus. It waits (the attempts count only its wait for the
    // first card).
    if (const Navigator *navigator = Navigator::instance(); navigator && navigator->topLayerKind())
        return;
    if (const QWidget *focused = fieldBeingTypedIn(window());
        qobject_cast<const QLineEdit *>(focused) || qobject_cast<const QTextEdit *>(focused)
        || qobject_cast<const QPlainTextEdit *>(focused))
        return;
    ++_guidesPollAttempts;
    if (_firstCard && _firstCard->chooseButton() && _firstCard->chooseButton()->isVisible()) {
        _guidesPoll->stop();
        showGuideHint(_firstCard->chooseButton(), translate(QStringLiteral("techmap_name_stage_guide")));
        return;
    }
    if (_guidesPollAttempts >= 40)
        _guidesPoll->stop();
}
