#pragma once

#include "analytics_chart/application/use_cases/analytics_chart_series.h"
#include "analytics_chart/application/use_cases/build_analytics_series_use_case.h"
#include "analytics_chart/application/use_cases/plot_axis_and_range.h"
#include "analytics_chart/application/use_cases/series_order_storage_use_case.h"
#include "charts/data/range_model.h"
#include "common/domain/scada/measurements_repository.h"
#include "platform/async/retry.h"
#include "platform/controllers/controller.h"
#include "platform/http/cancel_token.h"

#include <QColor>
#include <QHash>
#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QProperty>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

class ClockTimer;
class ControllerRegistry;

// How a refresh of the analytics tab behaves: tab, section and range changes use the
// defaults; pans and zooms refresh in the background and cancel the request before them.
struct AnalyticsRefreshOptions {
    bool showLoader = true;
    bool cancelOngoingRequest = false;
    bool forceNetworkRefresh = false;
    bool allowStickyNoDataDialog = true;
};

// The analytics tab (tab 7 of the inner page): the series of all 40 indicators from all
// four sources for the inner page's selected section, over a window the user pans and
// zooms. A prefetch cache reaches a margin beyond the window on both sides, so pans inside
// it show cached points at once; leaving it fetches only the missing side. Refreshes are
// numbered: a reply is applied only while its refresh is the latest one.
//
// Every time here is area wall clock (GrowingAreaTimeConverter); requests go out in UTC by
// the area offset. Timers run on the app-wide Clock.
class AnalyticsChartPageController : public Controller {
    Q_OBJECT
public:
    using RefreshOptions = AnalyticsRefreshOptions;

    static constexpr int analyticsTab = 7;
    static constexpr double plotLeftGutter = 58;
    static constexpr std::chrono::milliseconds panDebounce{120};
    static constexpr std::chrono::milliseconds cachedSliceThrottle{90};
    static constexpr std::chrono::milliseconds slowLoadDelay{2500};
    static inline const QString supersededReason = QStringLiteral("superseded_by_new_range");
    static inline const QString disposedReason = QStringLiteral("controller_disposed");

    static const QStringList &analyticsIndicatorCodes();
    static const QList<SourceType> &analyticsSourceTypes();

    // The tab's one instance: the registered one, else a new one registered now (linked to
    // the route that is current, the inner page).
    static AnalyticsChartPageController *findOrRegister(ControllerRegistry &registry);

    explicit AnalyticsChartPageController(std::optional<RetryOptions> retryOptions = std::nullopt);
    ~AnalyticsChartPageController() override;

    // --- what the screens read ---
    QProperty<bool> isLoading{false};
    QProperty<QString> errorMessage;
    QProperty<QString> selectedRange{RangeKeys::hours12};
    QProperty<QString> searchQuery;
    QProperty<QList<AnalyticsChartSeries>> series;
    QProperty<QStringList> seriesOrder;
    QProperty<QSet<QString>> visibleSeriesKeys;
    // Raised on every change of visibleSeriesKeys (also one that leaves the set as it was)
    // and every clearing of the series.
    QProperty<int> selectionVersion{0};
    QProperty<LimitsByIndicator> limitsByIndicator;
    QProperty<std::optional<DateTime>> visibleStart;
    QProperty<std::optional<DateTime>> visibleEnd;
    QProperty<std::optional<DateTime>> activeTime;
    // Raised by every setActiveTime, also when the time stays the same.
    QProperty<int> activeTimeVersion{0};
    QProperty<std::optional<QString>> overlayFocusedSeriesKey;
    QProperty<double> axisMin{0.0};
    QProperty<double> axisMax{1.0};
    QProperty<bool> isChartInteractionLocked{false};
    QProperty<bool> isValuesOverlayOpen{false};
    QProperty<bool> showNoDataState{false};
    QProperty<bool> showSlowLoadIndicator{false};

    // --- the refresh pipeline ---
    QCoro::Task<> refreshForActiveContext(RefreshOptions options = {});

    // --- overlay and interaction ---
    void setActiveTime(std::optional<DateTime> time);
    void setOverlayFocusedSeries(std::optional<QString> key);
    void setValuesOverlayOpen(bool open);
    void setChartInteractionLocked(bool locked);
    QList<AnalyticsChartSeries> visibleSeriesForPlot() const;
    QList<AnalyticsChartSeries> focusedSeriesForPlot() const;
    QList<MeasurementIndicatorLimit> activeIndicatorLimitsForPlot() const;
    QList<AnalyticsStageTransition> stageTransitionsForPlot() const;

    // --- the window ---
    QCoro::Task<> changeRange(QString key);
    void setCustomRange(const DateTime &start, const DateTime &end);
    QCoro::Task<> resetCustomRangeToDefault();
    QCoro::Task<> resetViewportToSelectedRange();
    QCoro::Task<> shiftWindowByDuration(std::chrono::microseconds shift, bool immediate = false);
    QCoro::Task<> shiftWindowByDirection(int direction);
    // factor > 1 zooms in; focal x and width in logical pixels of the canvas, gutter included.
    QCoro::Task<> zoomWindowByScaleFactor(double factor, double focalX, double width);
    QCoro::Task<> zoomWindowByScrollDelta(QPointF delta, double focalX, double width);
    std::optional<DateTime> loadedBufferStart() const;
    std::optional<DateTime> loadedBufferEnd() const;
    std::optional<DateTime> noMoreDataBefore() const { return _noMoreDataBefore; }
    std::optional<DateTime> noMoreDataAfter() const { return _noMoreDataAfter; }
    // The custom dates the range selector shows while the custom range is not the window.
    std::optional<DateTime> customRangeStart() const { return _customRangeStart; }
    std::optional<DateTime> customRangeEnd() const { return _customRangeEnd; }

    // --- series: order, visibility, search ---
    void setSearchQuery(const QString &text);
    QList<AnalyticsChartSeries> orderedFilteredSeries() const;
    bool allFilteredSelected() const;
    void toggleAllFiltered(bool visible);
    void toggleSeriesVisibility(const QString &key, bool visible);
    void reorderGroupedSeries(const QList<QStringList> &groups, int oldIndex, int newIndex);

    // The preload margin on each side of a window of the given length.
    static std::chrono::microseconds preloadSpanForVisibleSpan(std::chrono::microseconds visible);

protected:
    void onInit() override;
    void onClose() override;

private:
    struct Window {
        DateTime start;
        DateTime end;
    };

    bool _isAnalyticsPageActive() const;
    std::optional<SectionModel> _selectedSection() const;
    PlotRange _resolveCurrentPlotRange() const;
    PlotRange _clampToDataBounds(PlotRange range) const;
    bool _isPrefetchCacheCompatible(const QString &sectionId, int step) const;
    bool _hasCoverageFor(const DateTime &start, const DateTime &end) const;
    void _resetPrefetchCache();
    void _resetForNoSection();
    void _resetViewportStateForSectionChange();
    using PlotReply = Result<QList<MeasurementPlotItem>, IndicatorInputFailure>;
    static QCoro::Task<PlotReply> _requestPlotData(RetryOptions retryOptions, QString sectionId, DateTime start,
                                                   DateTime end, int step, CancelToken token);
    QCoro::Task<> _applyPlotItems(QList<MeasurementPlotItem> items, bool allowStickyNoDataDialog, QString sectionId);
    // After an awaited request: false when the refresh ends here, because a newer one started
    // (the reply is dropped) or the request failed (handled here).
    bool _isUsableReply(int generation, const PlotReply &reply, const CancelToken &token);
    void _handleRefreshFailure(const CancelToken &token);
    void _recalculateAxisForVisibleSeries();
    void _clearSeriesAndSelection();

    void _startSlowLoadIndicator(int generation);
    void _stopSlowLoadIndicator(int generation);
    void _resetSlowLoadIndicator();

    bool _isPanAllowedForCurrentRange() const;
    std::chrono::microseconds _clampShiftToAvailableBounds(std::chrono::microseconds shift) const;
    void _applyRangeShift(std::chrono::microseconds shift);
    void _applyCachedVisibleSliceIfAvailable(bool force);
    void _clearViewportOverrideAndBounds();
    void _launchRefresh(RefreshOptions options, const QString &what);

    QList<AnalyticsChartSeries> _stabilizeSeriesColors(QList<AnalyticsChartSeries> list);
    void _syncSelectionAfterDataUpdate(const QList<AnalyticsChartSeries> &list);
    QCoro::Task<> _syncOrderAfterDataUpdate(QList<AnalyticsChartSeries> list, QString sectionId);
    void _mergeSeriesOrderInMemory(const QList<AnalyticsChartSeries> &list);
    QCoro::Task<> _persistSeriesOrder();
    void _setVisibleKeys(QSet<QString> keys);

    // The measurements repository is built per request over these (the 2 s back-off factor),
    // so a request still on its way when the controller goes owns what it runs on.
    RetryOptions _retryOptions;
    BuildAnalyticsSeriesUseCase _buildSeriesUseCase;
    CalculatePlotAxisUseCase _plotAxisUseCase;
    ResolvePlotRangeUseCase _plotRangeUseCase;
    ResolveStageTransitionsForPlotUseCase _stageTransitionsUseCase;
    SeriesOrderStorageUseCase _seriesOrderStorage;

    QPropertyNotifier _tabWatcher;
    QPropertyNotifier _sectionWatcher;
    std::unique_ptr<ClockTimer> _panRefreshTimer;
    std::unique_ptr<ClockTimer> _slowLoadTimer;
    std::optional<CancelToken> _plotCancelToken;
    std::optional<QDateTime> _lastCachedSliceAppliedAt;
    std::optional<int> _slowLoadRequestId;
    int _requestGeneration = 0;
    DateTime _rangeAnchor;
    std::optional<QString> _currentSectionId;
    bool _isFirstLoadForSection = true;
    bool _selectionInitialised = false;
    bool _noDataStateSticky = false;
    std::optional<DateTime> _customRangeStart;
    std::optional<DateTime> _customRangeEnd;
    std::optional<DateTime> _selectedCustomStart;
    std::optional<DateTime> _selectedCustomEnd;
    std::optional<DateTime> _viewportOverrideStart;
    std::optional<DateTime> _viewportOverrideEnd;
    std::optional<DateTime> _noMoreDataBefore;
    std::optional<DateTime> _noMoreDataAfter;
    QList<MeasurementPlotItem> _prefetchItems;
    // The series of _prefetchItems, built at the first pan after they changed.
    AnalyticsSeriesCache _prefetchSeries;
    std::optional<DateTime> _prefetchStart;
    std::optional<DateTime> _prefetchEnd;
    std::optional<QString> _prefetchSectionId;
    std::optional<int> _prefetchStep;
    QHash<QString, QColor> _seriesColors;
};
