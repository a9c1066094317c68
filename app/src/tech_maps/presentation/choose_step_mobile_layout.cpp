/*
 * Shows the techmap editor as one scrolling column, with the app bar, the chips bar and the
 * initial-stage chooser laid over it by hand. rebuild() takes the map and section from the
 * controller, makes the bars and the header anew and has buildTabs() fill a column per tab, of
 * which the active one is visible. Scrolling feeds the first visible item to the tracker, which
 * moves the selected chip; a chip tap goes the other way, through the stepper to scrollToItem().
 * Item positions, chip indices and the tracker's selection share one numbering, the stage's index
 * plus _kindOffset, and have to change together.
 */
#include "tech_maps/presentation/choose_step_mobile_layout.h"

#include "common/utils/screen_padding.h"
#include "common/widgets/layout_clear.h"
#include "common/widgets/page_frames/custom_divider.h"
#include "common/widgets/deferred_rebuild.h"
#include "platform/state/effect.h"
#include "tech_maps/application/choose_step_controller.h"
#include "tech_maps/presentation/editor_slots.h"
#include "tech_maps/presentation/kind_signs.h"
#include "tech_maps/presentation/positioned_list.h"
#include "tech_maps/presentation/recipes/stage_recipe_card.h"
#include "tech_maps/presentation/stage_card.h"
#include "tech_maps/presentation/stage_tasks_card.h"
#include "tech_maps/presentation/techmap_header.h"
#include "tech_maps/presentation/techmap_navigation_bars.h"
#include "tech_maps/presentation/techmap_view_kit.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTimer>

// The chips bar is a child of this widget and not of the scrolled content, so it stays in place
// while the content moves. The two holders have no parent yet; they get one when they are added to
// the content's layout.
ChooseStepMobileLayout::ChooseStepMobileLayout(ChooseStepController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(&controller)
    , _stepper(std::make_unique<StepScroller>([this](int position) { scrollToItem(position); }))
    , _scroll(new PositionedList(Qt::Vertical, this))
    , _headerHolder(new QWidget)
    , _tabsHolder(new QWidget)
    , _chips(new TechmapChipsBar(this))
{
    setObjectName(QStringLiteral("chooseStepMobileLayout"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#chooseStepMobileLayout { background: #FDFDFD; }"));
    // The app bar covers the top of the scroll area, so the list is told of the inset and the
    // content begins with a blank of the same height.
    _scroll->setLeadingInset(appBarHeight);
    QBoxLayout *content = _scroll->contentLayout();
    content->addSpacing(appBarHeight);
    auto *headerLayout = new QVBoxLayout(_headerHolder);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(0);
    content->addWidget(_headerHolder);
    auto *tabsLayout = new QVBoxLayout(_tabsHolder);
    tabsLayout->setContentsMargins(0, 0, 0, 0);
    tabsLayout->setSpacing(0);
    content->addWidget(_tabsHolder);
    // Takes up the spare height, so that content shorter than the window stays at the top.
    content->addStretch(1);
    _chips->hide();
    // Starts at 0 to match the hidden bar: the first fade-in takes its start value from here.
    _chipsOpacity = new QGraphicsOpacityEffect(_chips);
    _chipsOpacity->setOpacity(0);
    _chips->setGraphicsEffect(_chipsOpacity);
    _chipsFadeAnimation = new QPropertyAnimation(_chipsOpacity, "opacity", this);
    _chipsFadeAnimation->setDuration(int(chipsFade.count()));
    _chipsFadeAnimation->setEasingCurve(QEasingCurve::OutCubic);
    _chipsSlideAnimation = new QPropertyAnimation(_chips, "pos", this);
    _chipsSlideAnimation->setDuration(int(chipsSlide.count()));
    _chipsSlideAnimation->setEasingCurve(QEasingCurve::OutCubic);
    // Gone once faded out, so the bar neither paints nor takes a tap while hidden; once in,
    // it paints directly again (the effect draws through a pixmap).
    connect(_chipsFadeAnimation, &QPropertyAnimation::finished, this, [this] {
        // Reads the state at the end of the fade. A fade stopped halfway by placeChips() doesn't
        // emit finished, so a bar on its way back in isn't hidden.
        if (!_chipsShown)
            _chips->hide();
        _chipsOpacity->setEnabled(!_chipsShown);
    });
    connect(_chips, &TechmapChipsBar::chipTapped, this, &ChooseStepMobileLayout::onChipTap);
    connect(_scroll, &PositionedList::positionsChanged, this, &ChooseStepMobileLayout::onScrolled);
    _rebuild = std::make_unique<DeferredRebuild>(this, [this] { rebuild(); });
    // The first build runs at once: the tabs and the tracker, which the scroll and tap handlers
    // use, exist before the watcher is set up. The watcher is handed *_rebuild, so that has to be
    // made before it.
    rebuild();
    _effect = TechmapViewKit::watchEditorLists(this, controller, *_rebuild);
}

ChooseStepMobileLayout::~ChooseStepMobileLayout()
{
    // Reverse of the order of creation: the watcher was given the rebuild by reference, and the
    // rebuild's callback captures this widget.
    _effect.reset();
    _rebuild.reset();
}

// Brings the whole page in line with the controller and does nothing once that is gone. The tabs,
// the tracker and _kindOffset are settled first, because buildTabs() reads them; the overlays are
// placed last, when they all exist.
void ChooseStepMobileLayout::rebuild()
{
    if (!_controller)
        return;
    ChooseStepController &controller = *_controller;
    const std::optional<TechmapModel> map = controller.techmap.value();
    const bool hasSection = controller.section.value().has_value();
    const QList<TechmapTabConfig> desired = visibleTechmapTabs(hasSection);
    if (desired.size() != _tabs.size()) {
        // A section bound or unbound meanwhile: the tabs start afresh on the same index.
        _tabs = desired;
        _tabListOffsets.clear();
        _tracker = std::make_unique<StageNavigationTracker>(int(_tabs.size()), std::chrono::milliseconds(900));
        // Keeps the index within the new tabs: with tab 3 active and three tabs left, it becomes
        // 2.
        _activeTab = qBound(0, _activeTab, int(_tabs.size()) - 1);
    }
    // When this is 1, the kind signs slot takes position 0 and the first stage is at position 1;
    // when it is 0, the stages start at 0.
    _kindOffset = TechmapLists::kindOffsetNarrow(map);

    delete _appBar;
    _appBar = makeAppBarSelect(controller, map ? map->name : QString());
    // Changing the parent hides a widget, hence the show() after it. The bar has no geometry until
    // placeOverlays().
    _appBar->setParent(this);
    _appBar->show();

    auto *headerLayout = static_cast<QBoxLayout *>(_headerHolder->layout());
    KitLayout::clear(headerLayout);
    headerLayout->addWidget(new TechmapBigHeader(controller, false, false));
    TechmapViewKit::gap(headerLayout, 12);
    buildTabs();

    delete _initStep;
    _initStep = nullptr;
    // The chooser stands over the page only while the controller has an initial stage and its
    // navigation is in the create state; otherwise it stays null, which placeOverlays() allows
    // for.
    if (const std::optional<StageModel> initial = controller.initialStage();
        initial && controller.sectionNavigation() == SectionNavigation::create) {
        // The callback holds a guarded pointer and its own copy of the stage, so a late tap after
        // the controller is gone does nothing.
        QPointer<ChooseStepController> owner(&controller);
        _initStep = makeChooseInitStep([owner, stage = *initial] {
            if (owner)
                owner->chooseSkipInitialStep(stage);
        });
        _initStep->setParent(this);
        _initStep->show();
    }
    placeOverlays();
}

// Refills the tabs holder in three steps: take out the columns worth keeping, clear the layout,
// then add a column per tab in tab order, kept or new. _tabColumns and _tabItems are filled side
// by side, so an index means the same tab in both.
void ChooseStepMobileLayout::buildTabs()
{
    ChooseStepController &controller = *_controller;
    const std::optional<TechmapModel> map = controller.techmap.value();
    const QList<StageModel> stages = TechmapLists::listedStages(map);
    auto *tabsLayout = static_cast<QBoxLayout *>(_tabsHolder->layout());
    // Columns that follow their own state stay the same widgets (taken out of the layout, not
    // deleted, so a field in them keeps its focus): the lighting form of the same section, and
    // the recipe cards while the map lists as many stages (they get the stages as they are now).
    QHash<int, std::pair<QWidget *, QList<QWidget *>>> kept;
    // With another number of tabs an old index may stand for a different tab, so nothing is kept
    // then.
    if (_tabColumns.size() == _tabs.size()) {
        // The offset counts too: when the kind signs slot comes or goes, the items' positions
        // shift and the old recipe column no longer fits them.
        const bool sameStages = _builtStageCount == stages.size() && _builtKindOffset == _kindOffset;
        for (int tab = 0; tab < _tabs.size(); ++tab) {
            const TechmapTabType type = _tabs.at(tab).type;
            const bool keep = (type == TechmapTabType::daytime && _dayNightSectionId == boundSectionId())
                              || (type == TechmapTabType::recipes && sameStages);
            if (!keep || !_tabColumns.at(tab))
                continue;
            if (type == TechmapTabType::recipes)
                feedRecipeCards(_tabItems.value(tab), _kindOffset, stages);
            // Has to come before the clear below, which would otherwise take the kept column along
            // with the rest.
            tabsLayout->removeWidget(_tabColumns.at(tab));
            kept.insert(tab, {_tabColumns.at(tab), _tabItems.value(tab)});
        }
    }
    // Recorded after the comparison above, which needs the values of the previous build.
    _builtStageCount = stages.size();
    _builtKindOffset = _kindOffset;
    KitLayout::clear(tabsLayout);
    _tabColumns.clear();
    _tabItems.clear();
    _tabsHeader = new TechmapTabsHeader(_tabs, int(ScreenPadding::getScreenPadding()));
    _tabsHeader->setCurrentIndex(_activeTab);
    connect(_tabsHeader, &TechmapTabsHeader::tabTapped, this, &ChooseStepMobileLayout::setActiveTab);
    tabsLayout->addWidget(_tabsHeader);
    QPointer<ChooseStepController> owner(&controller);
    const int side = int(ScreenPadding::getScreenPadding());
    for (int tab = 0; tab < _tabs.size(); ++tab) {
        // A kept column needs no setVisible(): columns are kept only while the tab count, and so
        // the active index, is unchanged since they were last shown or hidden.
        if (const auto found = kept.constFind(tab); found != kept.cend()) {
            tabsLayout->addWidget(found->first);
            _tabColumns.append(found->first);
            _tabItems.append(found->second);
            continue;
        }
        auto *column = new QWidget;
        auto *layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        QList<QWidget *> items;
        const TechmapTabType type = _tabs.at(tab).type;
        if (type == TechmapTabType::daytime) {
            // Remembered so that the next build can tell whether the form still belongs to the
            // bound section. This tab's item list stays empty, and the scroll and chip handlers
            // return early for it.
            _dayNightSectionId = boundSectionId();
            auto *body = makeDayNightBody(controller);
            body->setContentsMargins(side, 24, side, 0);
            layout->addWidget(body);
        } else {
            if (_kindOffset == 1) {
                QWidget *slot = makeKindSignsSlot(controller, map, type == TechmapTabType::indicators, false);
                layout->addWidget(slot);
                // Goes in ahead of the stages, since an item's place in this list is its position
                // for scrolling.
                items.append(slot);
            }
            for (int i = 0; i < stages.size(); ++i) {
                QWidget *item = nullptr;
                if (type == TechmapTabType::indicators) {
                    item = new StepCard(controller, stages.at(i), i + _kindOffset, false);
                } else {
                    // The tasks card sits between the side paddings; the recipe card insets
                    // its own parts, so that its tables can run to the window's edge.
                    const bool tasks = type == TechmapTabType::tasks;
                    auto *holder = new QWidget;
                    auto *holderLayout = new QVBoxLayout(holder);
                    holderLayout->setContentsMargins(tasks ? side : 0, 0, tasks ? side : 0, 0);
                    holderLayout->setSpacing(0);
                    holderLayout->addWidget(tasks ? static_cast<QWidget *>(new StageTasksCard(controller, stages.at(i), false, width()))
                                                  : makeRecipeCard(controller, stages.at(i)));
                    // A line between neighbours and none after the last: three stages get two.
                    if (i + 1 < stages.size())
                        holderLayout->addWidget(new CustomDivider(0, 1, TechmapViewKit::lightGrey));
                    item = holder;
                }
                layout->addWidget(item);
                items.append(item);
            }
            TechmapViewKit::gap(layout, 30);
        }
        // Room for the initial-stage chooser over the bottom.
        TechmapViewKit::gap(layout, 120);
        column->setVisible(tab == _activeTab);
        tabsLayout->addWidget(column);
        _tabColumns.append(column);
        _tabItems.append(items);
    }
    // The list gets the active tab's items alone, so the positions it reports are those of the
    // visible column.
    _scroll->setItems(_tabItems.value(_activeTab));
    QList<ChipItem> chips;
    // The lighting tab gets no chips, and placeChips() keeps an empty bar away.
    if (_tabs.value(_activeTab).type != TechmapTabType::daytime) {
        for (int i = 0; i < stages.size(); ++i)
            chips.append({i + _kindOffset, stages.at(i).name});
    }
    _chips->setChips(chips);
    // The selection outlives a rebuild, as the tracker is replaced only when the number of tabs
    // changes.
    _chips->setSelectedIndex(_tracker->selected(_activeTab).value());
}

// Switches columns without rebuilding them. The header's extent and the scroll offset are read
// first, while the old column still sets the content's height.
void ChooseStepMobileLayout::setActiveTab(int tab)
{
    if (tab < 0 || tab >= _tabColumns.size() || tab == _activeTab)
        return;
    const int header = headerScrollExtent();
    const int offset = _scroll->scrollOffset();
    // Stored relative to the header's end: with a header extent of 300 and an offset of 500, the
    // tab remembers 200. Coming back from an offset of 350 then leads to 500, while from 100 the
    // page stays at 100.
    _tabListOffsets.insert(_activeTab, std::max(0, offset - header));
    _activeTab = tab;
    // Steps left from a chip tap would otherwise scroll the new tab to positions meant for the old
    // one.
    _stepper->stop();
    for (int i = 0; i < _tabColumns.size(); ++i)
        _tabColumns.at(i)->setVisible(i == tab);
    _tabsHeader->setCurrentIndex(tab);
    _scroll->setItems(_tabItems.value(tab));
    const std::optional<TechmapModel> map = _controller ? _controller->techmap.value() : std::nullopt;
    const QList<StageModel> stages = TechmapLists::listedStages(map);
    QList<ChipItem> chips;
    if (_tabs.value(tab).type != TechmapTabType::daytime) {
        for (int i = 0; i < stages.size(); ++i)
            chips.append({i + _kindOffset, stages.at(i).name});
    }
    _chips->setChips(chips);
    _chips->setSelectedIndex(_tracker->selected(tab).value());
    revealSelectedChip();
    // The new tab may have gained or lost its chips, which decides whether the bar is shown.
    placeOverlays();
    // The header part stays as it is; the tab's own list only counts once the header is out.
    restoreTabOffset(offset >= header ? header + _tabListOffsets.value(tab, 0) : offset);
}

// Empty when no section is bound or the controller is gone.
QString ChooseStepMobileLayout::boundSectionId() const
{
    const std::optional<SectionModel> section = _controller ? _controller->section.value() : std::nullopt;
    return section ? section->id : QString();
}

// The scroll offset at which the tabs bar has just gone under the app bar and the column's top
// touches the app bar's lower edge. With the holder at 260, a tabs bar 48 high and an app bar of
// 56, that is 260 + 48 - 56 = 252.
int ChooseStepMobileLayout::headerScrollExtent() const
{
    if (_tabColumns.isEmpty())
        return 0;
    const int columnTop = _tabsHolder->mapTo(_scroll->content(), QPoint(0, 0)).y() + (_tabsHeader ? _tabsHeader->height() : 0);
    return std::max(0, columnTop - appBarHeight);
}

void ChooseStepMobileLayout::restoreTabOffset(int offset)
{
    // The content's new height is laid out first, else the bar's range is still the old tab's.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The bar clamps the value to its range, so the check below shows whether the layout has
    // caught up.
    _scroll->verticalScrollBar()->setValue(offset);
    if (_scroll->scrollOffset() == offset)
        return;
    QPointer<ChooseStepMobileLayout> self(this);
    const int tab = _activeTab;
    // One more try on the next turn of the event loop, dropped if the tab has changed by then,
    // since the offset belongs to the old one.
    QTimer::singleShot(0, this, [self, tab, offset] {
        if (self && self->_activeTab == tab)
            self->_scroll->verticalScrollBar()->setValue(offset);
    });
}

double ChooseStepMobileLayout::chipsOpacity() const
{
    return _chipsOpacity->opacity();
}

// How far the app bar's lower edge has passed the top of the tabs bar, negative while it is still
// above it. With an app bar of 56 and the tabs bar at 300, an offset of 100 gives -144 and one of
// 264 gives 20.
double ChooseStepMobileLayout::tabsHeaderShrink() const
{
    if (!_tabsHeader)
        return 0;
    const int headerY = _tabsHeader->mapTo(_scroll->content(), QPoint(0, 0)).y();
    return double(_scroll->scrollOffset() + appBarHeight - headerY);
}

void ChooseStepMobileLayout::onScrolled()
{
    // Done before the early return, as the bar's state has to follow the scrolling on every tab.
    setChipsVisible(isTabsHeaderPinned(tabsHeaderShrink()));
    if (_tabs.value(_activeTab).type == TechmapTabType::daytime)
        return;
    const std::optional<int> first = _scroll->firstVisibleIndex();
    if (!first)
        return;
    // The tracker has the last word: the chips move only when it accepts the new position.
    if (_tracker->onVisibleIndex(_activeTab, *first)) {
        _chips->setSelectedIndex(*first);
        const int chip = _chips->positionOfIndex(*first);
        // The position may have no chip: with an offset of 1, position 0 is the kind signs slot.
        if (chip >= 0 && _chips->isVisible())
            _chips->list()->animateToItem(chip, 0.05, std::chrono::milliseconds(240));
    }
}

// _chipsVisible is what the scrolling asks for; _chipsShown, set in placeChips(), also requires
// that there are chips.
void ChooseStepMobileLayout::setChipsVisible(bool visible)
{
    if (visible == _chipsVisible)
        return;
    _chipsVisible = visible;
    placeOverlays();
    if (visible) {
        const int chip = _chips->positionOfIndex(_tracker->selected(_activeTab).value());
        // Jumps without animation, because onScrolled() leaves the chip list alone while the bar
        // is hidden and it may be far from the selection.
        if (chip >= 0)
            _chips->list()->jumpToItem(chip, 0.05);
    }
}

void ChooseStepMobileLayout::revealSelectedChip()
{
    const int chip = _chips->positionOfIndex(_chips->selectedIndex());
    if (chip < 0 || !_chipsVisible)
        return;
    // The bar makes only the chips in view: one not made is out of it.
    if (QWidget *shown = _chips->chipWidget(_chips->selectedIndex())) {
        const QWidget *viewport = _chips->list()->viewport();
        // A chip cut off at the edge counts as out of view, since the whole rectangle has to fit.
        if (viewport->rect().contains(QRect(shown->mapTo(viewport, QPoint(0, 0)), shown->size())))
            return;
    }
    _chips->list()->jumpToItem(chip, 0.05);
}

void ChooseStepMobileLayout::onChipTap(int position)
{
    if (_tabs.value(_activeTab).type == TechmapTabType::daytime)
        return;
    // Read before onTap() records the new selection: the stepper needs the old position as its
    // start.
    const int previous = _tracker->selected(_activeTab).value();
    _tracker->onTap(_activeTab, position);
    _chips->setSelectedIndex(position);
    const int chip = _chips->positionOfIndex(position);
    if (chip >= 0)
        _chips->list()->animateToItem(chip, 0.05, std::chrono::milliseconds(240));
    _stepper->start(previous, position);
}

// Called by the stepper with an item position. The item's top comes to rest below the app bar, the
// chips bar if it is wanted at that moment, and a small gap.
void ChooseStepMobileLayout::scrollToItem(int position)
{
    if (_tabs.value(_activeTab).type == TechmapTabType::daytime)
        return;
    const int chipsSpace = _chipsVisible ? chipsHeight : 0;
    _scroll->animateToItem(position, 0, itemAnimation, QEasingCurve::InOutCubic,
                           appBarHeight + chipsSpace + itemGapBelowChips);
}

// Sets geometry and stacking together, as these widgets are in no layout. It can be called at any
// time after a change; the app bar and the chooser may be null.
void ChooseStepMobileLayout::placeOverlays()
{
    _scroll->setGeometry(rect());
    if (_appBar) {
        _appBar->setGeometry(0, 0, width(), appBarHeight);
        _appBar->raise();
    }
    placeChips();
    if (_appBar)
        _appBar->raise(); // the chips slide away under it
    if (_initStep) {
        // heightForWidth() gives -1 for a widget whose height doesn't depend on its width; the
        // size hint serves then.
        const int height = _initStep->heightForWidth(width()) > 0 ? _initStep->heightForWidth(width())
                                                                   : _initStep->sizeHint().height();
        _initStep->setGeometry(0, this->height() - height, width(), height);
        _initStep->raise();
    }
}

// Slides and fades the bar between its place under the app bar and a spot behind it. With heights
// of 56 and 44 it would move between y 56 and y 12.
void ChooseStepMobileLayout::placeChips()
{
    const bool shown = _chipsVisible && !_chips->chips().isEmpty();
    const QPoint place(0, appBarHeight);
    const QPoint away(0, appBarHeight - chipsHeight);
    _chips->resize(width(), chipsHeight);
    // Set at once and not at the end of the fade, so a bar on its way out already lets taps
    // through to the list.
    _chips->setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
    _chips->raise();
    if (shown == _chipsShown) {
        // Nothing to animate, but the bar still has to sit at its end point; a running slide is
        // left to get there by itself.
        if (_chipsSlideAnimation->state() != QAbstractAnimation::Running)
            _chips->move(shown ? place : away);
        return;
    }
    _chipsShown = shown;
    if (shown)
        _chips->show();
    _chipsFadeAnimation->stop();
    // The finished handler turns the effect off once the bar is fully in, and without it a
    // fade-out wouldn't be seen.
    _chipsOpacity->setEnabled(true);
    // Both animations start from the present values, so a change of direction halfway, say at
    // opacity 0.4, goes on from there without a jump.
    _chipsFadeAnimation->setStartValue(_chipsOpacity->opacity());
    _chipsFadeAnimation->setEndValue(shown ? 1.0 : 0.0);
    _chipsFadeAnimation->start();
    _chipsSlideAnimation->stop();
    _chipsSlideAnimation->setStartValue(_chips->pos());
    _chipsSlideAnimation->setEndValue(shown ? place : away);
    _chipsSlideAnimation->start();
}

void ChooseStepMobileLayout::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeOverlays();
}
