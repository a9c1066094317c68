#include "analytics_chart/application/analytics_chart_page_controller.h"

#include "analytics_chart/application/analytics_chart_hooks.h"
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
using std::chrono::milliseconds;
using std::chrono::minutes;

constexpr microseconds shortestWindow = minutes(30);
constexpr microseconds longestWindow = hours(30 * 24);

microseconds lengthOf(const DateTime &start, const DateTime &end)
{
    return microseconds(end.microsecondsSince(start));
}

DateTime plus(const DateTime &time, microseconds by)
{
    return time.addMicroseconds(by.count());
}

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

AnalyticsChartPageController::~AnalyticsChartPageController() = default;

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
    if (_viewportOverrideStart && _viewportOverrideEnd)
        return {*_viewportOverrideStart, *_viewportOverrideEnd,
                RangeModelHelper::stepForSpan(lengthOf(*_viewportOverrideStart, *_viewportOverrideEnd))};
    return _plotRangeUseCase.call(_customRangeEnd, _customRangeStart, _rangeAnchor, selectedRange.value());
}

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

bool AnalyticsChartPageController::_isPrefetchCacheCompatible(const QString &sectionId, int step) const
{
    return !_prefetchItems.isEmpty() && _prefetchSectionId == sectionId && _prefetchStep == step;
}

bool AnalyticsChartPageController::_hasCoverageFor(const DateTime &start, const DateTime &end) const
{
    return _prefetchStart && _prefetchEnd && !(start < *_prefetchStart) && !(end > *_prefetchEnd);
}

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
    const auto alive = aliveGuard();
    const std::optional<SectionModel> section = _selectedSection();
    if (!section || section->id.isEmpty()) {
        _resetForNoSection();
        co_return;
    }
    const QString sectionId = section->id;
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
    const int generation = ++_requestGeneration;
    if (options.showLoader)
        _resetSlowLoadIndicator();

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
        isLoading = false;
        _stopSlowLoadIndicator(generation);
        co_return;
    }

    CancelToken token;
    _plotCancelToken = token;
    isLoading = options.showLoader;
    showNoDataState = false;
    errorMessage = QString();
    if (!options.showLoader)
        _startSlowLoadIndicator(generation);

    try {
        if (_prefetchItems.isEmpty() || !_prefetchStart || !_prefetchEnd) {
            auto result = co_await _requestPlotData(_retryOptions, sectionId, wantedStart, wantedEnd, range.stepMinutes, token);
            if (!alive() || !_isUsableReply(generation, result, token))
                co_return;
            _prefetchItems = result.value();
            _prefetchStart = wantedStart;
            _prefetchEnd = wantedEnd;
            _prefetchSectionId = sectionId;
            _prefetchStep = range.stepMinutes;
        } else {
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
            if (wantedEnd > newEnd) {
                const DateTime cacheEnd = newEnd;
                auto result = co_await _requestPlotData(_retryOptions, sectionId, cacheEnd, wantedEnd, range.stepMinutes, token);
                if (!alive() || !_isUsableReply(generation, result, token))
                    co_return;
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
    activeTimeVersion = activeTimeVersion.value() + 1;
}

void AnalyticsChartPageController::setOverlayFocusedSeries(std::optional<QString> key)
{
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
    if (!section || !start || !end)
        return {};
    return _stageTransitionsUseCase.call(*end, *section, *start);
}

// --- the window ---

void AnalyticsChartPageController::_clearViewportOverrideAndBounds()
{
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
    if (key != RangeKeys::customRange) {
        _customRangeStart.reset();
        _customRangeEnd.reset();
        _selectedCustomStart.reset();
        _selectedCustomEnd.reset();
    }
    _rangeAnchor = GrowingAreaTimeConverter::now();
    co_await refreshForActiveContext();
}

void AnalyticsChartPageController::setCustomRange(const DateTime &start, const DateTime &end)
{
    const DateTime dayStart = start.withUtcFlag(false).startOfDay();
    const DateTime dayEnd = end.withUtcFlag(false).startOfDay().addMicroseconds(DateTime::microsecondsPerDay - 1000);
    if (dayEnd < dayStart)
        return;
    _clearViewportOverrideAndBounds();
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
    if (_noMoreDataBefore) {
        const microseconds room = lengthOf(*start, *_noMoreDataBefore);
        if (shift < room)
            shift = room;
    }
    if (_noMoreDataAfter) {
        const microseconds room = lengthOf(*end, *_noMoreDataAfter);
        if (room < shift)
            shift = room;
    }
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
    if (selectedRange.value() == RangeKeys::customRange && _customRangeStart && _customRangeEnd) {
        _customRangeStart = plus(*_customRangeStart, shift);
        _customRangeEnd = plus(*_customRangeEnd, shift);
        _rangeAnchor = *_customRangeEnd;
    } else {
        _rangeAnchor = plus(_rangeAnchor, shift);
    }
    if (_viewportOverrideStart && _viewportOverrideEnd) {
        _viewportOverrideStart = plus(*_viewportOverrideStart, shift);
        _viewportOverrideEnd = plus(*_viewportOverrideEnd, shift);
    }
}

QCoro::Task<> AnalyticsChartPageController::shiftWindowByDuration(microseconds shift, bool immediate)
{
    if (shift == microseconds(0) || !_isPanAllowedForCurrentRange())
        co_return;
    shift = _clampShiftToAvailableBounds(shift);
    if (shift == microseconds(0))
        co_return;
    _applyRangeShift(shift);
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
        _panRefreshTimer.reset();
        co_await refreshForActiveContext(options);
        co_return;
    }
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
    if (built.limitsByIndicator.isEmpty())
        return;
    const QList<AnalyticsChartSeries> stable = _stabilizeSeriesColors(std::move(built.series));
    if (stable.isEmpty())
        return;
    limitsByIndicator = std::move(built.limitsByIndicator);
    series = stable;
    _mergeSeriesOrderInMemory(stable);
    _syncSelectionAfterDataUpdate(stable);
    showNoDataState = false;
    errorMessage = QString();
    _lastCachedSliceAppliedAt = now;
}

QCoro::Task<> AnalyticsChartPageController::zoomWindowByScaleFactor(double factor, double focalX, double width)
{
    const std::optional<DateTime> start = visibleStart.value();
    const std::optional<DateTime> end = visibleEnd.value();
    if (!start || !end || !(factor > 0))
        co_return;
    const double plotWidth = std::max(width - plotLeftGutter, 1.0);
    const microseconds oldLength = std::max(lengthOf(*start, *end), microseconds(1));
    // Zooming out never shrinks a window that is already longer than the usual limit.
    const microseconds upper = factor < 1 ? std::max(longestWindow, oldLength) : longestWindow;
    const microseconds newLength = std::clamp(microseconds(std::llround(double(oldLength.count()) / factor)),
                                              shortestWindow, upper);
    if (newLength == oldLength)
        co_return;
    const double ratio = std::clamp((focalX - plotLeftGutter) / plotWidth, 0.0, 1.0);
    const DateTime focalTime = plus(*start, microseconds(std::llround(double(oldLength.count()) * ratio)));
    DateTime newStart = plus(focalTime, -microseconds(std::llround(double(newLength.count()) * ratio)));
    DateTime newEnd = plus(newStart, newLength);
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
    const double d = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
    const double factor = std::clamp(std::exp(-d * 0.0015), 0.85, 1.15);
    co_await zoomWindowByScaleFactor(factor, focalX, width);
}

std::optional<DateTime> AnalyticsChartPageController::loadedBufferStart() const
{
    return _prefetchStart ? _prefetchStart : visibleStart.value();
}

std::optional<DateTime> AnalyticsChartPageController::loadedBufferEnd() const
{
    return _prefetchEnd ? _prefetchEnd : visibleEnd.value();
}

// --- series: colours, order, visibility, search ---

QList<AnalyticsChartSeries> AnalyticsChartPageController::_stabilizeSeriesColors(QList<AnalyticsChartSeries> list)
{
    for (AnalyticsChartSeries &s : list) {
        const auto found = _seriesColors.constFind(s.key);
        if (found == _seriesColors.cend())
            _seriesColors.insert(s.key, s.color);
        else
            s.color = *found;
    }
    return list;
}

void AnalyticsChartPageController::_setVisibleKeys(QSet<QString> keys)
{
    visibleSeriesKeys = std::move(keys);
    selectionVersion = selectionVersion.value() + 1;
}

void AnalyticsChartPageController::_syncSelectionAfterDataUpdate(const QList<AnalyticsChartSeries> &list)
{
    QSet<QString> keys;
    for (const AnalyticsChartSeries &s : list)
        keys.insert(s.key);
    if (!_selectionInitialised) {
        _setVisibleKeys(keys);
        _selectionInitialised = true;
        return;
    }
    // Only shrinks: a series that (re)appears stays hidden until the user ticks it.
    QSet<QString> kept = visibleSeriesKeys.value();
    kept.intersect(keys);
    _setVisibleKeys(kept);
    const std::optional<QString> focused = overlayFocusedSeriesKey.value();
    if (focused && !keys.contains(*focused))
        overlayFocusedSeriesKey = std::nullopt;
}

QCoro::Task<> AnalyticsChartPageController::_syncOrderAfterDataUpdate(QList<AnalyticsChartSeries> list,
                                                                      QString sectionId)
{
    const auto alive = aliveGuard();
    if (list.isEmpty())
        co_return;
    QSet<QString> keys;
    for (const AnalyticsChartSeries &s : list)
        keys.insert(s.key);
    const QStringList current = seriesOrder.value();
    if (!current.isEmpty()) {
        const QSet<QString> held(current.cbegin(), current.cend());
        if (held.size() == keys.size() && held.contains(keys))
            co_return;
    }
    const QStringList stored = co_await _seriesOrderStorage.read(sectionId);
    if (!alive())
        co_return;
    QStringList order;
    QSet<QString> placed;
    for (const QString &key : stored) {
        if (keys.contains(key) && !placed.contains(key)) {
            order.append(key);
            placed.insert(key);
        }
    }
    QList<const AnalyticsChartSeries *> rest;
    for (const AnalyticsChartSeries &s : list) {
        if (!placed.contains(s.key))
            rest.append(&s);
    }
    std::stable_sort(rest.begin(), rest.end(), [](const AnalyticsChartSeries *a, const AnalyticsChartSeries *b) {
        const int pa = IndicatorHelper::getPosition(a->indicator);
        const int pb = IndicatorHelper::getPosition(b->indicator);
        if (pa != pb)
            return pa < pb;
        return a->sourceTitle < b->sourceTitle;
    });
    for (const AnalyticsChartSeries *s : rest)
        order.append(s->key);
    seriesOrder = order;
    co_await _persistSeriesOrder();
}

QCoro::Task<> AnalyticsChartPageController::_persistSeriesOrder()
{
    if (!_currentSectionId || _currentSectionId->isEmpty())
        co_return;
    QString sectionId = *_currentSectionId;
    QStringList order = seriesOrder.value();
    co_await _seriesOrderStorage.write(std::move(sectionId), std::move(order));
}

void AnalyticsChartPageController::_mergeSeriesOrderInMemory(const QList<AnalyticsChartSeries> &list)
{
    if (list.isEmpty())
        return;
    QStringList listKeys;
    for (const AnalyticsChartSeries &s : list)
        listKeys.append(s.key);
    const QStringList current = seriesOrder.value();
    if (current.isEmpty()) {
        seriesOrder = listKeys;
        return;
    }
    const QSet<QString> inList(listKeys.cbegin(), listKeys.cend());
    QStringList merged;
    for (const QString &key : current) {
        if (inList.contains(key))
            merged.append(key);
    }
    const QSet<QString> inMerged(merged.cbegin(), merged.cend());
    for (const QString &key : listKeys) {
        if (!inMerged.contains(key))
            merged.append(key);
    }
    seriesOrder = merged;
}

void AnalyticsChartPageController::setSearchQuery(const QString &text)
{
    searchQuery = text;
}

QList<AnalyticsChartSeries> AnalyticsChartPageController::orderedFilteredSeries() const
{
    const QList<AnalyticsChartSeries> all = series.value();
    QHash<QString, qsizetype> indexByKey;
    for (qsizetype i = 0; i < all.size(); ++i)
        indexByKey.insert(all.at(i).key, i);
    const QString query = searchQuery.value().trimmed().toLower();
    QList<AnalyticsChartSeries> result;
    for (const QString &key : seriesOrder.value()) {
        const auto found = indexByKey.constFind(key);
        if (found == indexByKey.cend())
            continue;
        const AnalyticsChartSeries &s = all.at(*found);
        if (query.isEmpty() || s.title.toLower().contains(query))
            result.append(s);
    }
    return result;
}

bool AnalyticsChartPageController::allFilteredSelected() const
{
    const QList<AnalyticsChartSeries> filtered = orderedFilteredSeries();
    if (filtered.isEmpty())
        return false;
    const QSet<QString> keys = visibleSeriesKeys.value();
    return std::all_of(filtered.cbegin(), filtered.cend(),
                       [&](const AnalyticsChartSeries &s) { return keys.contains(s.key); });
}

void AnalyticsChartPageController::toggleAllFiltered(bool visible)
{
    QSet<QString> keys = visibleSeriesKeys.value();
    for (const AnalyticsChartSeries &s : orderedFilteredSeries()) {
        if (visible)
            keys.insert(s.key);
        else
            keys.remove(s.key);
    }
    if (!visible) {
        const std::optional<QString> focused = overlayFocusedSeriesKey.value();
        if (focused && !keys.contains(*focused))
            overlayFocusedSeriesKey = std::nullopt;
    }
    _setVisibleKeys(keys);
    _recalculateAxisForVisibleSeries();
}

void AnalyticsChartPageController::toggleSeriesVisibility(const QString &key, bool visible)
{
    QSet<QString> keys = visibleSeriesKeys.value();
    if (visible) {
        keys.insert(key);
    } else {
        keys.remove(key);
        if (overlayFocusedSeriesKey.value() == key)
            overlayFocusedSeriesKey = std::nullopt;
    }
    _setVisibleKeys(keys);
    _recalculateAxisForVisibleSeries();
}

void AnalyticsChartPageController::reorderGroupedSeries(const QList<QStringList> &groups, int oldIndex, int newIndex)
{
    if (!searchQuery.value().trimmed().isEmpty() || oldIndex < 0 || oldIndex >= groups.size())
        return;
    if (oldIndex < newIndex)
        newIndex -= 1;
    if (newIndex < 0 || newIndex > groups.size())
        return;
    QList<QStringList> moved = groups;
    const QStringList group = moved.takeAt(oldIndex);
    moved.insert(std::min<qsizetype>(newIndex, moved.size()), group);
    QStringList order;
    for (const QStringList &g : moved)
        order.append(g);
    const QSet<QString> inOrder(order.cbegin(), order.cend());
    for (const QString &key : seriesOrder.value()) {
        if (!inOrder.contains(key))
            order.append(key);
    }
    seriesOrder = order;
    launch(_persistSeriesOrder(), QStringLiteral("store the analytics series order"));
}
