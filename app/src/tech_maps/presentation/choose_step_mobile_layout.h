#pragma once

#include "tech_maps/application/stage_navigation.h"
#include "tech_maps/application/techmap_tabs.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class ChooseStepController;
class DeferredRebuild;
class Effect;
class PositionedList;
class QGraphicsOpacityEffect;
class QPropertyAnimation;
class TechmapChipsBar;
class TechmapTabsHeader;

// The editor on narrow windows: one scroll view under a pinned app bar, in which the map's
// header and the tabs scroll away above the active tab's list. Once the tabs have scrolled
// out, the stage chips slide in under the app bar; a chip tap steps the list to its stage,
// one stage every 90 ms. Selections and chips count in list positions (the kind-signs block,
// shown for a yield forecast, is position 0). The header part of the scroll is shared by the
// tabs, the part below it is each tab's own: a tab comes back where it was left.
class ChooseStepMobileLayout : public QWidget {
    Q_OBJECT
public:
    static constexpr int appBarHeight = 56;
    static constexpr int chipsHeight = 60;
    static constexpr int itemGapBelowChips = 36;
    static constexpr std::chrono::milliseconds itemAnimation{450};
    static constexpr std::chrono::milliseconds chipsFade{180};
    static constexpr std::chrono::milliseconds chipsSlide{200};

    explicit ChooseStepMobileLayout(ChooseStepController &controller, QWidget *parent = nullptr);
    ~ChooseStepMobileLayout() override;

    int activeTab() const { return _activeTab; }
    void setActiveTab(int tab);
    int tabCount() const { return int(_tabs.size()); }
    PositionedList *scrollView() const { return _scroll; }
    TechmapChipsBar *chipsBar() const { return _chips; }
    TechmapTabsHeader *tabsHeader() const { return _tabsHeader; }
    bool areChipsVisible() const { return _chipsVisible; }
    // The chips bar's opacity now (it fades in and out).
    double chipsOpacity() const;
    // How far the scroll goes before the tab's own list starts to move under the app bar.
    int headerScrollExtent() const;
    StageNavigationTracker &tracker() { return *_tracker; }
    StepScroller &stepScroller() { return *_stepper; }
    int kindOffset() const { return _kindOffset; }
    QWidget *initStepChooser() const { return _initStep; }
    // How far the tabs header has scrolled past the top of the list's viewport.
    double tabsHeaderShrink() const;

    void onChipTap(int position);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void buildTabs();
    void onScrolled();
    void placeOverlays();
    void placeChips();
    void restoreTabOffset(int offset);
    void scrollToItem(int position);
    void setChipsVisible(bool visible);
    // The id of the section the editor is bound to, empty without one.
    QString boundSectionId() const;
    // Brings the selected chip into view when it is not (the bar keeps its place otherwise).
    void revealSelectedChip();

    QPointer<ChooseStepController> _controller;
    QList<TechmapTabConfig> _tabs;
    std::unique_ptr<StageNavigationTracker> _tracker;
    std::unique_ptr<StepScroller> _stepper;
    int _activeTab = 0;
    int _kindOffset = 0;
    bool _chipsVisible = false;
    bool _chipsShown = false; // the bar's animated state
    QGraphicsOpacityEffect *_chipsOpacity = nullptr;
    QPropertyAnimation *_chipsFadeAnimation = nullptr;
    QPropertyAnimation *_chipsSlideAnimation = nullptr;
    // Per tab: how far its list was scrolled below the header part when it was left.
    QHash<int, int> _tabListOffsets;
    PositionedList *_scroll;
    QWidget *_headerHolder;
    TechmapTabsHeader *_tabsHeader = nullptr;
    QWidget *_tabsHolder;
    QList<QWidget *> _tabColumns;
    QList<QList<QWidget *>> _tabItems;
    // What the tab columns were built from: the listed stages' count, the kind-signs offset,
    // and the section of the lighting form.
    qsizetype _builtStageCount = -1;
    int _builtKindOffset = -1;
    QString _dayNightSectionId;
    QWidget *_appBar = nullptr;
    TechmapChipsBar *_chips;
    QWidget *_initStep = nullptr;
    std::unique_ptr<DeferredRebuild> _rebuild;
    std::unique_ptr<Effect> _effect;
};
