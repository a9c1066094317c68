#pragma once

#include "tech_maps/application/stage_navigation.h"
#include "common/models/techmap_model.h"
#include "tech_maps/application/techmap_tabs.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class ChooseStepController;
class ClockTimer;
class DeferredRebuild;
class Effect;
class PositionedList;
class QStackedWidget;
class StageNavRow;
class TechmapBigHeader;
class TechmapChipsBar;
class TechmapTabsHeader;
class StepCard;

// The editor on wide windows: the header, the tabs, and per tab a list of the stages beside
// a panel of stage rows (or, up to 1000 px, a chips bar under the tabs instead of the
// panel). The selected row follows the topmost visible stage; a tap on a row or chip scrolls
// the list to its stage.
class ChooseStepLargeLayout : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds releaseAfter{900};
    static constexpr std::chrono::milliseconds listAnimation{420};
    static constexpr double listAlignment = 0.02;
    static constexpr std::chrono::milliseconds chipsAnimation{240};

    // The frame's widths for a window W wide and a body M wide.
    struct Frame {
        bool compact;        // chips bar, no panel
        bool compactSidebar; // the content fills, 36 px gap
        int panel;
        int rightInset;
        int content;
        int gap;
        int contentLeft;
    };
    static Frame frameFor(int windowWidth, int bodyWidth, bool recipesTab, bool lightingTab);

    // `frameHeight`: the height of the page frame it will stand in, when it is made for one.
    ChooseStepLargeLayout(ChooseStepController &controller, bool showBackButton, std::optional<int> frameHeight,
                          QWidget *parent);
    ~ChooseStepLargeLayout() override;

    int activeTab() const { return _activeTab; }
    void setActiveTab(int tab);
    int tabCount() const { return int(_tabs.size()); }
    StageNavigationTracker &tracker() { return *_tracker; }
    PositionedList *tabList(int tab) const;
    TechmapChipsBar *chipsBar() const { return _chips; }
    QWidget *stagePanel() const { return _panel; }
    QList<StageNavRow *> panelRows() const { return _rows; }
    TechmapBigHeader *header() const { return _header; }
    TechmapTabsHeader *tabsHeader() const { return _tabsHeader; }
    int kindOffset() const { return _kindOffset; }
    // The first listed stage's card (the guide points at its choose button).
    StepCard *firstStageCard() const { return _firstCard; }
    // Whether every tab lists all its items (the ones out of view come after the first frame).
    bool listsWhole() const { return !_restPending; }

    // A tap on a row or chip of the active tab, with the stage's index.
    void onStageNavTap(int stageIndex);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Builds every tab's list whole, from the controller's map.
    void rebuildLists();
    // Builds what the first frame shows: of the active tab the items that can reach into the
    // window, none of the other tabs. The rest is appended after that frame, or at once when a
    // tab change or a tap needs it; the items built first stay.
    void buildFirstFrame();
    // The widest an item of the tab's list can be in this window.
    int widestItemWidth(int tab) const;
    // Takes the map and its listed stages from the controller; false when it is gone.
    bool takeStages();
    void buildRest();
    // Appends the items at positions [from, to) of a tab's list (clearing the list first when
    // `from` is 0), from the stages the lists were last built from.
    void fillTab(int tab, int from, int to);
    QWidget *makeItem(int tab, int position);
    int positionCount(int tab) const;
    // The id of the section the editor is bound to, empty without one.
    QString boundSectionId() const;
    // Builds the stage panel's rows (at most `rowLimit` of them, the rest come with the rest of
    // the lists) and the chips anew.
    void rebuildPanelAndChips(std::optional<int> rowLimit = std::nullopt);
    // Appends the panel's rows up to `to`.
    void appendPanelRows(const QList<StageModel> &stages, int to);
    void layOutBody();
    void onPositions(int tab);
    void scrollChipsToSelected(int retries = 3);
    void showGuides();
    void pollForGuides();

    QPointer<ChooseStepController> _controller;
    std::optional<int> _frameHeight;
    QList<TechmapTabConfig> _tabs;
    std::unique_ptr<StageNavigationTracker> _tracker;
    int _activeTab = 0;
    int _kindOffset = 0;
    TechmapBigHeader *_header;
    TechmapTabsHeader *_tabsHeader;
    TechmapChipsBar *_chips;
    QWidget *_body;
    QStackedWidget *_stack;
    QWidget *_panel;
    QWidget *_panelRows;
    QList<StageNavRow *> _rows;
    QList<PositionedList *> _lists;
    // What the lists are built from, and how many items of each are built so far.
    std::optional<TechmapModel> _builtMap;
    QList<StageModel> _builtStages;
    QList<int> _builtCount;
    // The section the lighting tab's form was made for.
    QString _dayNightSectionId;
    bool _restPending = false;
    bool _restScheduled = false;
    QPointer<StepCard> _firstCard;
    std::unique_ptr<DeferredRebuild> _rebuild;
    std::unique_ptr<Effect> _effect;
    // Looks for the first stage card's button before the guide points at it.
    std::unique_ptr<ClockTimer> _guidesPoll;
    int _guidesPollAttempts = 0;
};
