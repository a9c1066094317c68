/*
 * Keeps the analytics chart's window and points in step with the selected section. Tab changes,
 * section changes and the first opening lead to refreshForActiveContext, which settles the window,
 * takes points from the prefetch cache or requests the missing part, and hands the slice to
 * _applyPlotItems for series, order, selection and axis. A refresh can be overtaken, or outlive
 * the controller, while it waits, so a reply is used only after the alive guard and the generation
 * number have been checked.
 */
#include "analytics_chart/application/analytics_chart_page_controller.h"

#include "analytics_chart/application/analytics_chart_hooks.h"
#include "analytics_chart/application/analytics_window_time.h"
#include "analytics_chart/application/plot_item_cache.h"
#include "charts/data/plot_query_lists.h"
#include "common/data/api_client.h"
#include "common/models/indicator.h"
#include "common/utils/translation_lookup.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "platform/async/clock.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"

#include <algorithm>
#include <cmath>

namespace {

using std::chrono::hours;
using std::chrono::microseconds;

using AnalyticsWindowTime::lengthOf;
using AnalyticsWindowTime::plus;

QString chartText(const char *key)
{
    return TranslationLookup::text(QString::fromLatin1(key));
}

} // namespace

const QStringList &AnalyticsChartPageController::analyticsIndicatorCodes()
{
    return PlotQueryLists::allIndicatorCodes();
}

const QList<SourceType> &AnalyticsChartPageController::analyticsSourceTypes()
{
    return PlotQueryLists::allSourceTypes();
}

AnalyticsChartPageController *AnalyticsChartPageController::findOrRegister(ControllerRegistry &registry)
{
    if (registry.isRegistered<AnalyticsChartPageController>())
        return registry.find<AnalyticsChartPageController>();
    return registry.put(std::make_unique<AnalyticsChartPageController>());
}

AnalyticsChartPageController::AnalyticsChartPageController(std::optional<RetryOptions> retryOptions)
    : _retryOptions(retryOptions.value_or(MeasurementsProvider::defaultRetryOptions()))
    , _rangeAnchor(GrowingAreaTimeConverter::now())
{
}

// Defined here because the header only forward-declares ClockTimer, and the unique_ptr members
// need the complete type to destroy it.
AnalyticsChartPageController::~AnalyticsChartPageController() = default;

// 15 and 183 days still take the smaller margin, while exactly 60 days already takes the larger
// one. A 12-hour window gets 24 hours on each side, 59 days gets 7 days, 60 days gets 14 and 200
// days gets 30.
microseconds AnalyticsChartPageController::preloadSpanForVisibleSpan(microseconds visible)
{
    if (visible <= hours(15 * 24))
        return hours(24);
    if (visible < hours(60 * 24))
        return hours(7 * 24);
    if (visible <= hours(183 * 24))
        return hours(14 * 24);
    return hours(30 * 24);
}

// --- lifecycle ---

void AnalyticsChartPageController::onInit()
{
    // A notifier reports later changes only, so a tab that is already open needs the explicit
    // refresh at the end.
    const AnalyticsChartHooks &hooks = AnalyticsChartHooks::installed();
    if (hooks.innerPageTab) {
        QBindable<int> tab = hooks.innerPageTab();
        if (tab.isValid()) {
            _tabWatcher = tab.addNotifier([this, tab] {
                if (tab.value() == analyticsTab)
                    _launchRefresh(RefreshOptions(), QStringLiteral("analytics refresh on tab change"));
            });
        }
    }
    if (hooks.selectedSection) {
        QBindable<std::optional<SectionModel>> section = hooks.selectedSection();
        if (section.isValid()) {
            _sectionWatcher = section.addNotifier([this] {
                if (_isAnalyticsPageActive())
                    _launchRefresh(RefreshOptions(), QStringLiteral("analytics refresh on section change"));
            });
        }
    }
    if (_isAnalyticsPageActive())
        _launchRefresh(RefreshOptions(), QStringLiteral("analytics first refresh"));
}

void AnalyticsChartPageController::onClose()
{
    // Overwriting the notifiers unregisters their handlers, which hold this, so they cannot start
    // another refresh.
    _tabWatcher = QPropertyNotifier();
    _sectionWatcher = QPropertyNotifier();
    _panRefreshTimer.reset();
    if (_plotCancelToken) {
        _plotCancelToken->cancel(disposedReason);
        _plotCancelToken.reset();
    }
    _resetSlowLoadIndicator();
    _resetPrefetchCache();
}

void AnalyticsChartPageController::_launchRefresh(RefreshOptions options, const QString &what)
{
    launch(refreshForActiveContext(options), what);
}

bool AnalyticsChartPageController::_isAnalyticsPageActive() const
{
    const AnalyticsChartHooks &hooks = AnalyticsChartHooks::installed();
    if (!hooks.innerPageTab)
        return false;
    const QBindable<int> tab = hooks.innerPageTab();
    return tab.isValid() && tab.value() == analyticsTab;
}

std::optional<SectionModel> AnalyticsChartPageController::_selectedSection() const
{
    const AnalyticsChartHooks &hooks = AnalyticsChartHooks::installed();
    if (!hooks.selectedSection)
        return std::nullopt;
    const QBindable<std::optional<SectionModel>> section = hooks.selectedSection();
    return section.isValid() ? section.value() : std::nullopt;
}

// --- the refresh pipeline ---

PlotRange AnalyticsChartPageController::_resolveCurrentPlotRange() const
{
    // The viewport override wins over the chosen range, but only with both ends set. Its step
    // follows from its own length, so a zoom can make the cached points unusable.
    if (_viewportOverrideStart && _viewportOverrideEnd)
        return {*_viewportOverrideStart, *_viewportOverrideEnd,
                RangeModelHelper::stepForSpan(lengthOf(*_viewportOverrideStart, *_viewportOverrideEnd))};
    return _plotRangeUseCase.call(_customRangeEnd, _customRangeStart, _rangeAnchor, selectedRange.value());
}

// Moves the window without changing its length. With data from 10:00, a window of 08:00 to 20:00
// becomes 10:00 to 22:00. The later bound is applied last and wins: if data ends at 21:00, the
// result is 09:00 to 21:00.
PlotRange AnalyticsChartPageController::_clampToDataBounds(PlotRange range) const
{
    const microseconds length = lengthOf(range.start, range.end);
    if (_noMoreDataBefore && range.start < *_noMoreDataBefore) {
        range.start = *_noMoreDataBefore;
        range.end = plus(range.start, length);
    }
    if (_noMoreDataAfter && range.end > *_noMoreDataAfter) {
        range.end = *_noMoreDataAfter;
        range.start = plus(range.end, -length);
    }
    return range;
}

// An empty cache counts as incompatible, so a span that returned no points is requested again in
// full at the next refresh.
bool AnalyticsChartPageController::_isPrefetchCacheCompatible(const QString &sectionId, int step) const
{
    return !_prefetchItems.isEmpty() && _prefetchSectionId == sectionId && _prefetchStep == step;
}

bool AnalyticsChartPageController::_hasCoverageFor(const DateTime &start, const DateTime &end) const
{
    return _prefetchStart && _prefetchEnd && !(start < *_prefetchStart) && !(end > *_prefetchEnd);
}

// The built series come from the cached items, so both have to be dropped together with the edges,
// section and step.
void AnalyticsChartPageController::_resetPrefetchCache()
{
    _prefetchItems.clear();
    _prefetchSeries = AnalyticsSeriesCache();
    _prefetchStart.reset();
    _prefetchEnd.reset();
    _prefetchSectionId.reset();
    _prefetchStep.reset();
}

void AnalyticsChartPageController::_clearSeriesAndSelection()
{
    series = QList<AnalyticsChartSeries>();
    seriesOrder = QStringList();
    visibleSeriesKeys = QSet<QString>();
    selectionVersion = selectionVersion.value() + 1;
    _selectionInitialised = false;
}

void AnalyticsChartPageController::_resetForNoSection()
{
    // Forgetting the id makes the next section count as a change, even if it is the same one, so
    // its window starts afresh.
    _currentSectionId.reset();
    _isFirstLoadForSection = true;
    _noMoreDataBefore.reset();
    _resetSlowLoadIndicator();
    errorMessage = chartText("all_chart_error");
    showNoDataState = true;
    _clearSeriesAndSelection();
    overlayFocusedSeriesKey = std::nullopt;
    limitsByIndicator = LimitsByIndicator();
    _resetPrefetchCache();
    _noDataStateSticky = false;
    isLoading = false;
}

// Viewport override and data bounds belong to the old section. The range key stays: a custom range
// returns to its selected dates, anchored at their end; any other range is anchored at the current
// time.
void AnalyticsChartPageController::_resetViewportStateForSectionChange()
{
    _viewportOverrideStart.reset();
    _viewportOverrideEnd.reset();
    _noMoreDataBefore.reset();
    _noMoreDataAfter.reset();
    _resetPrefetchCache();
    if (selectedRange.value() == RangeKeys::customRange && _selectedCustomStart && _selectedCustomEnd) {
        _customRangeStart = _selectedCustomStart;
        _customRangeEnd = _selectedCustomEnd;
        _rangeAnchor = *_selectedCustomEnd;
    } else {
        _rangeAnchor = GrowingAreaTimeConverter::now();
    }
}

// Static, with arguments taken by value: the coroutine frame owns the repository and its inputs,
// so a waiting request needs nothing of the controller. A successful reply is put in time order
// before a caller caches or slices it.
QCoro::Task<AnalyticsChartPageController::PlotReply>
AnalyticsChartPageController::_requestPlotData(RetryOptions retryOptions, QString sectionId, DateTime start,
                                               DateTime end, int step, CancelToken token)
{
    const MeasurementsRepository repository(MeasurementsProvider(ApiClient::instance().httpClient(), std::move(retryOptions)));
    MeasurementsPlotRequest request;
    request.sectionId = sectionId;
    request.indicators = analyticsIndicatorCodes();
    request.start = start; // wall clock: the request writes it in UTC by the area offset
    request.end = end;
    request.step = step;
    request.sourceTypes = analyticsSourceTypes();
    std::optional<CancelToken> requestToken = token;
    auto result = co_await repository.getMeasurementsPlot(std::move(request), std::move(requestToken));
    if (result.isSuccess())
        result.value() = PlotItemCache::sortedByTime(std::move(result.value()));
    co_return result;
}

QCoro::Task<> AnalyticsChartPageController::refreshForActiveContext(RefreshOptions options)
{
    // Taken before the first wait: after a co_await the controller may be gone, and alive() must
    // be asked before members are touched.
    const auto alive = aliveGuard();
    const std::optional<SectionModel> section = _selectedSection();
    if (!section || section->id.isEmpty()) {
        _resetForNoSection();
        co_return;
    }
    const QString sectionId = section->id;
    // Has to run before the range is resolved, since it drops the viewport override and moves the
    // anchor used there.
    if (_currentSectionId != sectionId) {
        _isFirstLoadForSection = true;
        _selectionInitialised = false;
        _resetViewportStateForSectionChange();
        showNoDataState = false;
    }
    _currentSectionId = sectionId;

    if (options.cancelOngoingRequest && _plotCancelToken) {
        _plotCancelToken->cancel(supersededReason);
        _plotCancelToken.reset();
    }
    // The number rises for cached refreshes too, so a slower reply to an earlier refresh is
    // dropped even when that request was not cancelled.
    const int generation = ++_requestGeneration;
    if (options.showLoader)
        _resetSlowLoadIndicator();

    // Clamped first, so margins are measured from the clamped window. For 08:00 to 20:00 with a
    // 24-hour margin, the wanted span runs from 08:00 the day before to 20:00 the day after.
    const PlotRange range = _clampToDataBounds(_resolveCurrentPlotRange());
    visibleStart = range.start;
    visibleEnd = range.end;

    if (options.forceNetworkRefresh || !_isPrefetchCacheCompatible(sectionId, range.stepMinutes))
        _resetPrefetchCache();
    const microseconds margin = preloadSpanForVisibleSpan(lengthOf(range.start, range.end));
    const DateTime wantedStart = plus(range.start, -margin);
    const DateTime wantedEnd = plus(range.end, margin);

    if (!options.forceNetworkRefresh && _hasCoverageFor(wantedStart, wantedEnd)) {
        QList<MeasurementPlotItem> slice = PlotItemCache::slice(_prefetchItems, range.start, range.end);
        co_await _applyPlotItems(std::move(slice), options.allowStickyNoDataDialog, sectionId);
        if (!alive())
            co_return;
        // An overtaken refresh drops its reply without touching the loader, so this one has to
        // clear what that one left on.
        isLoading = false;
        _stopSlowLoadIndicator(generation);
        co_return;
    }

    // The member keeps a copy through which the next refresh or onClose can cancel; the local one
    // stays with this refresh for judging a failure.
    CancelToken token;
    _plotCancelToken = token;
    isLoading = options.showLoader;
    showNoDataState = false;
    errorMessage = QString();
    if (!options.showLoader)
        _startSlowLoadIndicator(generation);

    try {
        // One request spans window and margins. The edges are recorded as asked, not as the first
        // and last point, so gaps in the data count as covered.
        if (_prefetchItems.isEmpty() || !_prefetchStart || !_prefetchEnd) {
            auto result = co_await _requestPlotData(_retryOptions, sectionId, wantedStart, wantedEnd, range.stepMinutes, token);
            // alive() has to stand first, because _isUsableReply reads and writes members.
            if (!alive() || !_isUsableReply(generation, result, token))
                co_return;
            _prefetchItems = result.value();
            _prefetchStart = wantedStart;
            _prefetchEnd = wantedEnd;
            _prefetchSectionId = sectionId;
            _prefetchStep = range.stepMinutes;
        } else {
            // Works on local copies because another refresh can change the cache during a wait.
            // The members are written only once the needed sides have arrived; if the later side
            // fails, points fetched for the earlier one are discarded.
            QList<MeasurementPlotItem> items = _prefetchItems;
            DateTime newStart = *_prefetchStart;
            DateTime newEnd = *_prefetchEnd;
            if (wantedStart < *_prefetchStart) {
                const DateTime cacheStart = *_prefetchStart;
                auto result = co_await _requestPlotData(_retryOptions, sectionId, wantedStart, cacheStart, range.stepMinutes, token);
                if (!alive() || !_isUsableReply(generation, result, token))
                    co_return;
                if (result.value().isEmpty()) {
                    if (!_noMoreDataBefore)
                        _noMoreDataBefore = cacheStart;
                    newStart = cacheStart;
                } else {
                    newStart = wantedStart;
                }
                items = PlotItemCache::merge(items, result.value());
            }
            // Not one helper with the earlier side: only this side clears its mark when data comes.
            if (wantedEnd > newEnd) {
                // Only the missing strip is requested: if the cache ends at 20:00 tomorrow and the
                // window moves one hour later, this asks for 20:00 to 21:00.
                const DateTime cacheEnd = newEnd;
                auto result = co_await _requestPlotData(_retryOptions, sectionId, cacheEnd, wantedEnd, range.stepMinutes, token);
                if (!alive() || !_isUsableReply(generation, result, token))
                    co_return;
                // An empty strip leaves newEnd where it was, so a later refresh that reaches past
                // it asks again; once points arrive, the bound is lifted.
                if (result.value().isEmpty()) {
                    if (!_noMoreDataAfter)
                        _noMoreDataAfter = cacheEnd;
                } else {
                    _noMoreDataAfter.reset();
                    newEnd = wantedEnd;
                }
                items = PlotItemCache::merge(items, result.value());
            }
            _prefetchItems = std::move(items);
            _prefetchStart = newStart;
            _prefetchEnd = newEnd;
            _prefetchSectionId = sectionId;
            _prefetchStep = range.stepMinutes;
        }
    } catch (...) {
        if (alive())
            _stopSlowLoadIndicator(generation);
        throw;
    }

    _stopSlowLoadIndicator(generation);
    if (generation != _requestGeneration)
        co_return;
    // The replies may just have set a bound. If a 12-hour window from 02:00 met an empty reply
    // before a cached start of 08:00, it is shown as 08:00 to 20:00.
    const PlotRange clamped = _clampToDataBounds(range);
    if (clamped.start != range.start || clamped.end != range.end) {
        visibleStart = clamped.start;
        visibleEnd = clamped.end;
    }
    QList<MeasurementPlotItem> slice = PlotItemCache::slice(_prefetchItems, clamped.start, clamped.end);
    co_await _applyPlotItems(std::move(slice), options.allowStickyNoDataDialog, sectionId);
    if (!alive())
        co_return;
    isLoading = false;
}

// The order of steps counts: limits and series are set before the series order is synced, which
// may wait; selection follows, and the axis comes last because it depends on limits, visible keys
// and focus.
QCoro::Task<> AnalyticsChartPageController::_applyPlotItems(QList<MeasurementPlotItem> items,
                                                            bool allowStickyNoDataDialog, QString sectionId)
{
    const auto alive = aliveGuard();
    BuildAnalyticsSeriesResult built = _buildSeriesUseCase.call(items);
    limitsByIndicator = std::move(built.limitsByIndicator);
    const QList<AnalyticsChartSeries> stable = _stabilizeSeriesColors(std::move(built.series));
    series = stable;
    co_await _syncOrderAfterDataUpdate(stable, sectionId);
    if (!alive())
        co_return;
    if (!stable.isEmpty()) {
        _noDataStateSticky = false;
        _syncSelectionAfterDataUpdate(stable);
        showNoDataState = false;
        errorMessage = QString();
        _isFirstLoadForSection = false;
        _recalculateAxisForVisibleSeries();
        co_return;
    }
    axisMin = 0.0;
    axisMax = 1.0;
    // The no-data state appears on a section's first load and persists over further empty
    // refreshes through the sticky flag. A section that has already shown data gets an empty chart
    // without a message when a window holds no points.
    if (allowStickyNoDataDialog && (_isFirstLoadForSection || _noDataStateSticky)) {
        _noDataStateSticky = true;
        showNoDataState = true;
        errorMessage = chartText("all_chart_error");
    } else {
        showNoDataState = false;
        errorMessage = QString();
    }
    _isFirstLoadForSection = false;
}

bool AnalyticsChartPageController::_isUsableReply(int generation, const PlotReply &reply, const CancelToken &token)
{
    // Checked before success, so the failure of a superseded request cannot wipe the newer
    // refresh's series or show an error.
    if (generation != _requestGeneration) {
        _stopSlowLoadIndicator(generation);
        return false;
    }
    if (!reply.isSuccess()) {
        _handleRefreshFailure(token);
        _stopSlowLoadIndicator(generation);
        return false;
    }
    return true;
}

// Cancellation keeps the shown series and just ends the loader. A real failure clears series,
// selection and limits but leaves the prefetch cache for the next refresh with the same section
// and step.
void AnalyticsChartPageController::_handleRefreshFailure(const CancelToken &token)
{
    // Only this refresh's own cancellation is one: a backend text that happens to speak of
    // cancelling is an ordinary failure.
    if (!token.isCancelled()) {
        _clearSeriesAndSelection();
        limitsByIndicator = LimitsByIndicator();
        showNoDataState = false;
        _noDataStateSticky = false;
        errorMessage = chartText("chart_error");
    }
    isLoading = false;
}

void AnalyticsChartPageController::_recalculateAxisForVisibleSeries()
{
    // Bounds depend on the focused and visible series as well as the limits, so a change of any of
    // them calls for a new calculation.
    const LimitsByIndicator limits = limitsByIndicator.value();
    const AxisBounds bounds = _plotAxisUseCase.call(
        activeIndicatorLimitsForPlot(), overlayFocusedSeriesKey.value(),
        [&limits](const QString &indicator) { return limits.value(indicator); }, focusedSeriesForPlot());
    axisMin = bounds.min;
    axisMax = bounds.max;
}

// --- slow-load indicator ---

void AnalyticsChartPageController::_startSlowLoadIndicator(int generation)
{
    _slowLoadTimer.reset();
    _slowLoadRequestId = generation;
    showSlowLoadIndicator = false;
    _slowLoadTimer = Clock::instance().startSingleShot(slowLoadDelay, [this, generation] {
        if (_slowLoadRequestId == generation)
            showSlowLoadIndicator = true;
    });
}

void AnalyticsChartPageController::_stopSlowLoadIndicator(int generation)
{
    // Refresh 5 may finish after refresh 6 has started its own timer; stopping 5 then finds 6
    // stored and leaves that countdown running.
    if (_slowLoadRequestId != generation)
        return;
    _resetSlowLoadIndicator();
}

void AnalyticsChartPageController::_resetSlowLoadIndicator()
{
    _slowLoadTimer.reset();
    _slowLoadRequestId.reset();
    showSlowLoadIndicator = false;
}

// --- overlay and interaction ---

void AnalyticsChartPageController::setActiveTime(std::optional<DateTime> time)
{
    activeTime = time;
    // Setting an equal time does not notify watchers of a QProperty; the rising number does.
    activeTimeVersion = activeTimeVersion.value() + 1;
}

void AnalyticsChartPageController::setOverlayFocusedSeries(std::optional<QString> key)
{
    // A blank key means no focus. Trimming serves this test only; other keys are stored as given
    // and compared exactly with series keys.
    if (key && key->trimmed().isEmpty())
        key.reset();
    if (key == overlayFocusedSeriesKey.value())
        return;
    overlayFocusedSeriesKey = key;
    _recalculateAxisForVisibleSeries();
}

void AnalyticsChartPageController::setValuesOverlayOpen(bool open)
{
    if (isValuesOverlayOpen.value() != open)
        isValuesOverlayOpen = open;
}

void AnalyticsChartPageController::setChartInteractionLocked(bool locked)
{
    if (isChartInteractionLocked.value() != locked)
        isChartInteractionLocked = locked;
}

// An empty key set means nothing is visible, not everything. The result follows the order of
// series, not seriesOrder.
QList<AnalyticsChartSeries> AnalyticsChartPageController::visibleSeriesForPlot() const
{
    const QSet<QString> keys = visibleSeriesKeys.value();
    QList<AnalyticsChartSeries> visible;
    if (keys.isEmpty())
        return visible;
    for (const AnalyticsChartSeries &s : series.value()) {
        if (keys.contains(s.key))
            visible.append(s);
    }
    return visible;
}

// Focus widens from one series to its indicator: with two visible series of one indicator and one
// of another, focusing either of the two returns both. A focus on a series that is not visible is
// ignored.
QList<AnalyticsChartSeries> AnalyticsChartPageController::focusedSeriesForPlot() const
{
    QList<AnalyticsChartSeries> visible = visibleSeriesForPlot();
    const std::optional<QString> focused = overlayFocusedSeriesKey.value();
    if (!focused)
        return visible;
    const auto found = std::find_if(visible.cbegin(), visible.cend(),
                                    [&](const AnalyticsChartSeries &s) { return s.key == *focused; });
    if (found == visible.cend())
        return visible;
    const QString indicator = found->indicator;
    QList<AnalyticsChartSeries> sameIndicator;
    for (const AnalyticsChartSeries &s : visible) {
        if (s.indicator == indicator)
            sameIndicator.append(s);
    }
    return sameIndicator;
}

// Limits belong to one indicator, so a mix of indicators yields none, while several series of the
// same indicator still get theirs.
QList<MeasurementIndicatorLimit> AnalyticsChartPageController::activeIndicatorLimitsForPlot() const
{
    const QList<AnalyticsChartSeries> focused = focusedSeriesForPlot();
    if (focused.isEmpty())
        return {};
    const QString indicator = focused.front().indicator;
    for (const AnalyticsChartSeries &s : focused) {
        if (s.indicator != indicator)
            return {};
    }
    return limitsByIndicator.value().value(indicator);
}

QList<AnalyticsStageTransition> AnalyticsChartPageController::stageTransitionsForPlot() const
{
    const std::optional<SectionModel> section = _selectedSection();
    const std::optional<DateTime> start = visibleStart.value();
    const std::optional<DateTime> end = visibleEnd.value();
    // Both ends stay unset until a refresh with a section has resolved a window.
    if (!section || !start || !end)
        return {};
    return _stageTransitionsUseCase.call(*end, *section, *start);
}
