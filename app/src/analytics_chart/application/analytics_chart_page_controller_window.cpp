// The analytics controller's window: the range chosen, the custom range, pans, zooms and the
// cached slice a pan shows at once. The refresh pipeline is in analytics_chart_page_controller.cpp.

#include "analytics_chart/application/analytics_chart_page_controller.h"

#include "analytics_chart/application/analytics_window_time.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "platform/async/clock.h"

#include <algorithm>
#include <cmath>

namespace {

using std::chrono::hours;
using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::minutes;
using AnalyticsWindowTime::lengthOf;
using AnalyticsWindowTime::plus;

// Limits for zooming only. Custom ranges and pans are not held to them.
constexpr microseconds shortestAnalyticsWindow = minutes(30);
constexpr microseconds longestAnalyticsWindow = hours(30 * 24);

} // namespace

// --- the window ---

void AnalyticsChartPageController::_clearViewportOverrideAndBounds()
{
    // The override and the data bounds describe the window being left. Kept, they would hold the
    // new range to the old zoom and stop its pans at the old limits.
    _viewportOverrideStart.reset();
    _viewportOverrideEnd.reset();
    _noMoreDataBefore.reset();
    _noMoreDataAfter.reset();
}

QCoro::Task<> AnalyticsChartPageController::changeRange(QString key)
{
    if (key == selectedRange.value())
        co_return;
    selectedRange = key;
    _clearViewportOverrideAndBounds();
    // The custom dates survive only while the custom range is the selected one.
    if (key != RangeKeys::customRange) {
        _customRangeStart.reset();
        _customRangeEnd.reset();
        _selectedCustomStart.reset();
        _selectedCustomEnd.reset();
    }
    // Pans move the anchor, so a newly chosen range is brought back to the present before the
    // refresh.
    _rangeAnchor = GrowingAreaTimeConverter::now();
    co_await refreshForActiveContext();
}

void AnalyticsChartPageController::setCustomRange(const DateTime &start, const DateTime &end)
{
    const DateTime dayStart = start.withUtcFlag(false).startOfDay();
    // The end is one millisecond short of the next midnight, 23:59:59.999, so choosing the same
    // day twice gives that whole day. An end day before the start day is ignored with nothing
    // changed.
    const DateTime dayEnd = end.withUtcFlag(false).startOfDay().addMicroseconds(DateTime::microsecondsPerDay - 1000);
    if (dayEnd < dayStart)
        return;
    _clearViewportOverrideAndBounds();
    // Two pairs with different lives: the _customRange pair moves with pans, while the
    // _selectedCustom pair keeps the days chosen, so that resetViewportToSelectedRange can return
    // to them.
    _customRangeStart = _selectedCustomStart = dayStart;
    _customRangeEnd = _selectedCustomEnd = dayEnd;
    selectedRange = RangeKeys::customRange;
    _rangeAnchor = dayEnd;
    visibleStart = dayStart;
    visibleEnd = dayEnd;
    _launchRefresh(RefreshOptions(), QStringLiteral("analytics refresh for a custom range"));
}

QCoro::Task<> AnalyticsChartPageController::resetCustomRangeToDefault()
{
    _clearViewportOverrideAndBounds();
    _customRangeStart.reset();
    _customRangeEnd.reset();
    _selectedCustomStart.reset();
    _selectedCustomEnd.reset();
    co_await changeRange(RangeKeys::hours12);
}

QCoro::Task<> AnalyticsChartPageController::resetViewportToSelectedRange()
{
    _clearViewportOverrideAndBounds();
    if (selectedRange.value() == RangeKeys::customRange) {
        // Undoes pans by copying the chosen days back over the shifted ones. The anchor goes to
        // their end, as setCustomRange leaves it.
        if (_selectedCustomStart && _selectedCustomEnd) {
            _customRangeStart = _selectedCustomStart;
            _customRangeEnd = _selectedCustomEnd;
            _rangeAnchor = *_selectedCustomEnd;
            visibleStart = _selectedCustomStart;
            visibleEnd = _selectedCustomEnd;
        }
    } else {
        _rangeAnchor = GrowingAreaTimeConverter::now();
    }
    RefreshOptions options;
    options.showLoader = false;
    options.cancelOngoingRequest = true;
    options.forceNetworkRefresh = true;
    options.allowStickyNoDataDialog = true;
    co_await refreshForActiveContext(options);
}

bool AnalyticsChartPageController::_isPanAllowedForCurrentRange() const
{
    // A custom range can be panned only when both its ends are set. Of the other keys, just the
    // ones listed here allow it.
    const QString key = selectedRange.value();
    if (key == RangeKeys::customRange)
        return _customRangeStart && _customRangeEnd;
    return key == RangeKeys::hours12 || key == RangeKeys::hours24 || key == RangeKeys::hours72
        || key == RangeKeys::days7 || key == RangeKeys::days30;
}

microseconds AnalyticsChartPageController::_clampShiftToAvailableBounds(microseconds shift) const
{
    const std::optional<DateTime> start = visibleStart.value();
    const std::optional<DateTime> end = visibleEnd.value();
    if (!start || !end)
        return shift;
    // Room to the left is zero or negative while the window starts at or after the bound. With a
    // start of 10:00 and data from 09:00 it is -1 h, so a shift of -3 h becomes -1 h.
    if (_noMoreDataBefore) {
        const microseconds room = lengthOf(*start, *_noMoreDataBefore);
        if (shift < room)
            shift = room;
    }
    // The mirror case: an end of 12:00 and a bound of 12:30 cut a shift of 2 h to 30 min.
    if (_noMoreDataAfter) {
        const microseconds room = lengthOf(*end, *_noMoreDataAfter);
        if (room < shift)
            shift = room;
    }
    // Last, so that no earlier step can carry the end past the present. With an end of 11:50 at
    // 12:00, a shift of 1 h becomes 10 min. With no room left the result is zero, which the caller
    // takes as nothing to do.
    const DateTime now = GrowingAreaTimeConverter::now();
    if (plus(*end, shift) > now) {
        shift = lengthOf(*end, now);
        if (shift <= microseconds(0))
            return microseconds(0);
    }
    return shift;
}

void AnalyticsChartPageController::_applyRangeShift(microseconds shift)
{
    // A custom range is moved by both its ends, with the anchor following the end. Any other range
    // has only its anchor moved.
    if (selectedRange.value() == RangeKeys::customRange && _customRangeStart && _customRangeEnd) {
        _customRangeStart = plus(*_customRangeStart, shift);
        _customRangeEnd = plus(*_customRangeEnd, shift);
        _rangeAnchor = *_customRangeEnd;
    } else {
        _rangeAnchor = plus(_rangeAnchor, shift);
    }
    // A zoomed window is moved as well and keeps its length. Otherwise the override would stay at
    // the old place while the range moved on.
    if (_viewportOverrideStart && _viewportOverrideEnd) {
        _viewportOverrideStart = plus(*_viewportOverrideStart, shift);
        _viewportOverrideEnd = plus(*_viewportOverrideEnd, shift);
    }
}

QCoro::Task<> AnalyticsChartPageController::shiftWindowByDuration(microseconds shift, bool immediate)
{
    if (shift == microseconds(0) || !_isPanAllowedForCurrentRange())
        co_return;
    // Clamped before anything changes, so a pan against a bound ends here without touching state
    // or starting a refresh.
    shift = _clampShiftToAvailableBounds(shift);
    if (shift == microseconds(0))
        co_return;
    _applyRangeShift(shift);
    // Must come before the cached slice, which is cut from the visible window.
    if (visibleStart.value() && visibleEnd.value()) {
        visibleStart = plus(*visibleStart.value(), shift);
        visibleEnd = plus(*visibleEnd.value(), shift);
    }
    _applyCachedVisibleSliceIfAvailable(immediate);
    RefreshOptions options;
    options.showLoader = false;
    options.cancelOngoingRequest = true;
    options.allowStickyNoDataDialog = false;
    if (immediate) {
        // This refresh takes the place of one still waiting from an earlier drag.
        _panRefreshTimer.reset();
        co_await refreshForActiveContext(options);
        co_return;
    }
    // Each pan replaces the timer, so a run of pans leads to one refresh, panDebounce after the
    // last. The options are captured by copy because this coroutine has finished by then.
    _panRefreshTimer = Clock::instance().startSingleShot(panDebounce, [this, options] {
        _launchRefresh(options, QStringLiteral("analytics refresh after a pan"));
    });
}

QCoro::Task<> AnalyticsChartPageController::shiftWindowByDirection(int direction)
{
    if (direction == 0 || !_isPanAllowedForCurrentRange())
        co_return;
    const microseconds step = _plotRangeUseCase.panShiftDuration(visibleEnd.value(), visibleStart.value(),
                                                                 selectedRange.value());
    if (step == microseconds(0))
        co_return;
    // Cut to whole milliseconds. The sign of direction picks the side and its size multiplies the
    // step.
    const microseconds shift = std::chrono::duration_cast<milliseconds>(step) * direction;
    co_await shiftWindowByDuration(shift, true);
}

void AnalyticsChartPageController::_applyCachedVisibleSliceIfAvailable(bool force)
{
    // The throttle is about how often the screen redraws, so it runs on the plain clock.
    const QDateTime now = Clock::instance().now();
    if (!force && _lastCachedSliceAppliedAt && _lastCachedSliceAppliedAt->msecsTo(now) < cachedSliceThrottle.count())
        return;
    if (!_currentSectionId || _currentSectionId->isEmpty() || !visibleStart.value() || !visibleEnd.value()
        || _prefetchItems.isEmpty())
        return;
    // Cut from the cache's series, built once: a pan applies this many times a second.
    if (!_prefetchSeries.isBuiltFrom(_prefetchItems))
        _prefetchSeries = AnalyticsSeriesCache(_prefetchItems);
    BuildAnalyticsSeriesResult built = _prefetchSeries.window(*visibleStart.value(), *visibleEnd.value());
    // The limits get an entry for each indicator with points in the window, even when no limit
    // touches it. None at all means the cache has nothing here, and the screen keeps what it
    // shows.
    if (built.limitsByIndicator.isEmpty())
        return;
    const QList<AnalyticsChartSeries> stable = _stabilizeSeriesColors(std::move(built.series));
    if (stable.isEmpty())
        return;
    // Order and selection are derived from the same list that is published, with its colours
    // already settled, so the keys of all three agree.
    limitsByIndicator = std::move(built.limitsByIndicator);
    series = stable;
    _mergeSeriesOrderInMemory(stable);
    _syncSelectionAfterDataUpdate(stable);
    showNoDataState = false;
    errorMessage = QString();
    // Set only after a slice was shown, so an attempt that found nothing does not hold back the
    // next one.
    _lastCachedSliceAppliedAt = now;
}

QCoro::Task<> AnalyticsChartPageController::zoomWindowByScaleFactor(double factor, double focalX, double width)
{
    const std::optional<DateTime> start = visibleStart.value();
    const std::optional<DateTime> end = visibleEnd.value();
    // Written as a negation so that a NaN factor is refused along with zero and negative ones.
    if (!start || !end || !(factor > 0))
        co_return;
    const double plotWidth = std::max(width - plotLeftGutter, 1.0);
    const microseconds oldLength = std::max(lengthOf(*start, *end), microseconds(1));
    // Zooming out never shrinks a window that is already longer than the usual limit.
    const microseconds upper = factor < 1 ? std::max(longestAnalyticsWindow, oldLength) : longestAnalyticsWindow;
    // A factor above 1 zooms in: 12 h with factor 2 becomes 6 h. A length already at its limit
    // comes out unchanged and ends the call below without a refresh.
    const microseconds newLength = std::clamp(microseconds(std::llround(double(oldLength.count()) / factor)),
                                              shortestAnalyticsWindow, upper);
    if (newLength == oldLength)
        co_return;
    // The time under the pointer keeps its place. In a window of 08:00 to 20:00 with ratio 0.25
    // the focal time is 11:00. At 6 h the new start is 1.5 h before it, 09:30, and the end is
    // 15:30.
    const double ratio = std::clamp((focalX - plotLeftGutter) / plotWidth, 0.0, 1.0);
    const DateTime focalTime = plus(*start, microseconds(std::llround(double(oldLength.count()) * ratio)));
    DateTime newStart = plus(focalTime, -microseconds(std::llround(double(newLength.count()) * ratio)));
    DateTime newEnd = plus(newStart, newLength);
    // Each of the three limits moves the whole window and keeps its length. The later ones win, so
    // the end never passes the present, though the start may then lie before _noMoreDataBefore.
    if (_noMoreDataBefore && newStart < *_noMoreDataBefore) {
        newStart = *_noMoreDataBefore;
        newEnd = plus(newStart, newLength);
    }
    if (_noMoreDataAfter && newEnd > *_noMoreDataAfter) {
        newEnd = *_noMoreDataAfter;
        newStart = plus(newEnd, -newLength);
    }
    const DateTime now = GrowingAreaTimeConverter::now();
    if (newEnd > now) {
        newEnd = now;
        newStart = plus(now, -newLength);
    }
    // The zoomed window is held beside selectedRange, which does not change. Pans move it, and
    // choosing a range clears it.
    _viewportOverrideStart = newStart;
    _viewportOverrideEnd = newEnd;
    visibleStart = newStart;
    visibleEnd = newEnd;
    _applyCachedVisibleSliceIfAvailable(true);
    RefreshOptions options;
    options.showLoader = false;
    options.cancelOngoingRequest = true;
    options.allowStickyNoDataDialog = true;
    co_await refreshForActiveContext(options);
}

QCoro::Task<> AnalyticsChartPageController::zoomWindowByScrollDelta(QPointF delta, double focalX, double width)
{
    // The axis with the larger movement decides. A delta of -60 gives exp(0.09), about 1.09, and
    // zooms in. A delta of 120 gives about 0.84, which is held at 0.85 so that one event cannot
    // jump far.
    const double d = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
    const double factor = std::clamp(std::exp(-d * 0.0015), 0.85, 1.15);
    co_await zoomWindowByScaleFactor(factor, focalX, width);
}

std::optional<DateTime> AnalyticsChartPageController::loadedBufferStart() const
{
    // Without a prefetched buffer, the visible window stands for what is loaded.
    return _prefetchStart ? _prefetchStart : visibleStart.value();
}

std::optional<DateTime> AnalyticsChartPageController::loadedBufferEnd() const
{
    return _prefetchEnd ? _prefetchEnd : visibleEnd.value();
}
