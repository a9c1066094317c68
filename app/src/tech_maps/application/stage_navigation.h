#pragma once

#include "common/models/stage_model.h"
#include "common/models/techmap_model.h"

#include <QList>
#include <QObject>
#include <QProperty>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ClockTimer;

// How the editor's tab lists are made of the map: the listed stages (every stage but the
// initial ones, in stored order), after an optional kind-signs block at position 0.
namespace TechmapLists {

QList<StageModel> listedStages(const std::optional<TechmapModel> &map);
// The wide layout shows the kind signs for a yield forecast or any variety feature…
int kindOffsetWide(const std::optional<TechmapModel> &map);
// …the narrow one for a yield forecast only.
int kindOffsetNarrow(const std::optional<TechmapModel> &map);
// Stage index ↔ list position in the stage, task and recipe tabs (0–2); other tabs map 1:1.
int positionOfStage(int tab, int stageIndex, int kindOffset);
int stageOfPosition(int tab, int position, int kindOffset);

} // namespace TechmapLists

// The selected stage of each tab, following the list as it scrolls: the topmost visible
// stage is selected, except while a scroll started by a tap is on its way — then the stages
// passed are ignored until the target is reached or, with a release time, that time passed.
class StageNavigationTracker {
public:
    StageNavigationTracker(int tabCount, std::optional<std::chrono::milliseconds> release);
    ~StageNavigationTracker();

    int tabCount() const { return int(_tabs.size()); }
    QProperty<int> &selected(int tab);
    std::optional<int> pending(int tab) const;

    // The list reported `index` as its topmost visible entry; true when the selection changed.
    bool onVisibleIndex(int tab, int index);
    // A tap on a row or chip: the tab's target, selected at once.
    void onTap(int tab, int index);

private:
    struct Tab {
        QProperty<int> selected{0};
        std::optional<int> pending;
        std::unique_ptr<ClockTimer> release;
    };
    std::vector<std::unique_ptr<Tab>> _tabs;
    std::optional<std::chrono::milliseconds> _release;
};

// A long jump of the narrow list, made of short scrolls one stage apart, `interval` apart.
// A newer jump ends the steps of the older one.
class StepScroller {
public:
    static constexpr std::chrono::milliseconds interval{90};

    explicit StepScroller(std::function<void(int position)> scrollTo);
    ~StepScroller();

    void start(int from, int to);
    void stop();
    int generation() const { return _generation; }

private:
    void _runStep(int generation, QList<int> steps, int k);

    std::function<void(int)> _scrollTo;
    int _generation = 0;
    std::unique_ptr<ClockTimer> _timer;
};

// The narrow layout shows the chips once the tabs header has scrolled this far out.
constexpr double chipsPinnedShrink = 51.5;
inline bool isTabsHeaderPinned(double shrink)
{
    return shrink >= chipsPinnedShrink;
}
