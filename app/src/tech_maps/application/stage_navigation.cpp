/*
 * Maps stages to positions in the editor's tab lists, keeps each tab's selected stage in step with
 * scrolling, and splits long jumps into timed steps. Scroll reports and taps both write a tab's
 * selection, but a tap also leaves a pending target that mutes the reports until it is reached or
 * released. Each timer is held by the tab or scroller it acts on.
 */
#include "tech_maps/application/stage_navigation.h"

#include "platform/async/clock.h"

namespace TechmapLists {

QList<StageModel> listedStages(const std::optional<TechmapModel> &map)
{
    QList<StageModel> listed;
    if (!map || !map->stages)
        return listed;
    for (const StageModel &stage : *map->stages) {
        if (stage.type != StageType::initial)
            listed.append(stage);
    }
    return listed;
}

int kindOffsetWide(const std::optional<TechmapModel> &map)
{
    return map && (map->yieldForecast || !map->variety.features.isEmpty()) ? 1 : 0;
}

int kindOffsetNarrow(const std::optional<TechmapModel> &map)
{
    return map && map->yieldForecast ? 1 : 0;
}

int positionOfStage(int tab, int stageIndex, int kindOffset)
{
    return tab >= 0 && tab <= 2 ? stageIndex + kindOffset : stageIndex;
}

int stageOfPosition(int tab, int position, int kindOffset)
{
    // With an offset of 1, position 0 is the kind-signs block; the clamp turns its -1 into stage
    // 0, while position 3 gives stage 2.
    return tab >= 0 && tab <= 2 ? qMax(0, position - kindOffset) : position;
}

} // namespace TechmapLists

StageNavigationTracker::StageNavigationTracker(int tabCount, std::optional<std::chrono::milliseconds> release)
    : _release(release)
{
    for (int i = 0; i < tabCount; ++i)
        _tabs.push_back(std::make_unique<Tab>());
}

StageNavigationTracker::~StageNavigationTracker() = default;

QProperty<int> &StageNavigationTracker::selected(int tab)
{
    return _tabs.at(std::size_t(tab))->selected;
}

std::optional<int> StageNavigationTracker::pending(int tab) const
{
    return _tabs.at(std::size_t(tab))->pending;
}

bool StageNavigationTracker::onVisibleIndex(int tab, int index)
{
    Tab &state = *_tabs.at(std::size_t(tab));
    // While a tap scrolls from 0 to 4, the reports of 1, 2 and 3 stop here and the selection stays
    // at 4.
    if (state.pending && *state.pending != index)
        return false;
    if (state.pending) {
        state.pending.reset();
        state.release.reset();
    }
    // Reaching a tapped target normally ends here, since onTap() has already selected it.
    if (state.selected.value() == index)
        return false;
    state.selected = index;
    return true;
}

void StageNavigationTracker::onTap(int tab, int index)
{
    Tab &state = *_tabs.at(std::size_t(tab));
    state.pending = index;
    if (_release) {
        // Each Tab sits on the heap behind its own pointer, so this address stays valid if the
        // vector moves its elements.
        Tab *target = &state;
        state.release = Clock::instance().startSingleShot(*_release, [target] {
            target->pending.reset();
            target->release.reset();
        });
    }
    state.selected = index;
}

StepScroller::StepScroller(std::function<void(int)> scrollTo)
    : _scrollTo(std::move(scrollTo))
{
}

StepScroller::~StepScroller() = default;

void StepScroller::start(int from, int to)
{
    _timer.reset();
    if (from == to) {
        _scrollTo(to);
        return;
    }
    const int generation = ++_generation;
    QList<int> steps;
    const int direction = to > from ? 1 : -1;
    // Leaves out the start and includes the target: 2 to 5 gives 3, 4, 5, and 5 to 2 gives 4, 3,
    // 2.
    for (int p = from + direction; p != to + direction; p += direction)
        steps.append(p);
    _runStep(generation, steps, 0);
}

void StepScroller::stop()
{
    ++_generation;
    _timer.reset();
}

void StepScroller::_runStep(int generation, QList<int> steps, int k)
{
    // stop() and each jump of at least one stage raise the number, so a step carrying an older one
    // does nothing.
    if (generation != _generation || k >= steps.size())
        return;
    _scrollTo(steps.at(k));
    if (k + 1 < steps.size()) {
        _timer = Clock::instance().startSingleShot(
            interval, [this, generation, steps, k] { _runStep(generation, steps, k + 1); });
    }
}
