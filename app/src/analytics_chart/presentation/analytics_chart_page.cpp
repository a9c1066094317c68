/*
 * Shows the analytics tab and keeps its widgets in step with the controller. An effect runs
 * _render, which reads the controller's properties and schedules _apply; _apply then picks one
 * body (skeleton, no data, error, blank or chart), rebuilds it when the kind changes and feeds the
 * chart. User input travels the other way: the range selector, canvas, buttons and scrollbar call
 * the controller, whose changed properties start the next round. The header and the bottom strip
 * stay for the page's life, while the chart widgets belong to the chart body and go with it.
 */
#include "analytics_chart/presentation/analytics_chart_page.h"

#include "analytics_chart/application/analytics_chart_page_controller.h"
#include "analytics_chart/presentation/empty_state/analytics_no_data_state.h"
#include "analytics_chart/presentation/page_parts/analytics_chart_control_button.h"
#include "analytics_chart/presentation/page_parts/analytics_series_table.h"
#include "analytics_chart/presentation/page_parts/range_selector.h"
#include "analytics_chart/presentation/widgets/analytics_plot_canvas.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/screen_padding.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/loaders/analytics_chart_loading_skeleton.h"
#include "common/widgets/loaders/cupertino_loader.h"
#include "common/widgets/scrollbars/horizontal_viewport_scrollbar.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/tooltip/registry_styled_tooltip.h"
#include "common/widgets/wrappers/transparent_scroll_area.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "platform/async/launch.h"
#include "platform/state/effect.h"
#include "platform/translations/translations.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int analyticsBottomStripHeight = 28;

// Returns the tooltip that wraps the button, so callers lay out the wrapper. Its object name is
// the untranslated key and stays the same in every language.
QWidget *chartControlButton(const QString &icon, double iconSize, const QString &labelKey, std::function<void()> onTap)
{
    auto *button = new AnalyticsChartControlButton(icon, iconSize, std::move(onTap));
    auto *tooltip = new RegistryStyledTooltip(button, RegistryTooltipOptions{.message = translate(labelKey)});
    tooltip->setObjectName(labelKey);
    return tooltip;
}

} // namespace

// Shares the skeleton's height rule, so the content below does not jump when the chart replaces
// the skeleton.
int AnalyticsChartLayout::chartHeightForWidth(double width)
{
    return AnalyticsChartLoadingSkeleton::chartHeightFor(width);
}

int AnalyticsChartLayout::chartHeightForContext(const QWidget &context)
{
    return chartHeightForWidth(CustomSizeSelection::getWidth(&context));
}

bool AnalyticsChartLayout::tableOverflows(double availableWidth)
{
    // The half pixel absorbs rounding: a table 0.4 px too wide still counts as fitting, one 0.6 px
    // too wide does not.
    return AnalyticsSeriesTable::tableWidth - availableWidth > 0.5;
}

// Builds the lasting frame and leaves the body slot empty; the first _apply fills it, once the
// controller's state has been read.
AnalyticsChartPage::AnalyticsChartPage(AnalyticsChartPageController &controller, Options options, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _options(std::move(options))
    , _deferredApply(this, [this] { _apply(); })
{
    setObjectName(QStringLiteral("AnalyticsChartPage"));
    // The tab's own background, the light page colour of the other tabs' content (the inner
    // page frames it).
    setAutoFillBackground(true);
    QPalette pagePalette = palette();
    pagePalette.setColor(QPalette::Window, KitColors::page);
    setPalette(pagePalette);
    _scroll = new QScrollArea(this);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Wheel events reach the viewport rather than the scroll area, so the filter that holds them
    // back during chart interaction has to sit there.
    _scroll->viewport()->installEventFilter(this);
    _content = new QWidget;
    auto *column = new QVBoxLayout(_content);
    column->setSpacing(24);

    auto *header = new QWidget(_content);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(0);
    // The title and the pickers scroll sideways where the window is too narrow for the row,
    // so the range selector keeps its whole label instead of being squeezed to one letter.
    auto *pickers = new QWidget;
    auto *pickersRow = new QHBoxLayout(pickers);
    pickersRow->setContentsMargins(0, 0, 0, 0);
    pickersRow->setSpacing(0);
    auto *title = new QLabel(translate(QStringLiteral("analytics_header")), pickers);
    title->setFont(KitText::style(Qt::black, 24, 400).font());
    pickersRow->addWidget(title);
    pickersRow->addSpacing(24);
    if (_options.buildGrowingAreaPicker)
        pickersRow->addWidget(_options.buildGrowingAreaPicker());
    pickersRow->addSpacing(8);
    if (_options.buildSectionSelector)
        pickersRow->addWidget(_options.buildSectionSelector());
    pickersRow->addStretch(1);
    QScrollArea *pickersScroll = sidewaysScrollArea(pickers);
    pickersScroll->setParent(header);
    // Measured after the pickers are in the row, because the scroll area does not take over their
    // height by itself.
    pickersScroll->setFixedHeight(pickers->sizeHint().height());
    headerRow->addWidget(pickersScroll, 1);
    // Where the pickers scroll, they end a gap before the range selector.
    headerRow->addSpacing(8);
    // The selector's callbacks hold a guarded pointer, so a call that arrives after the page is
    // gone does nothing.
    QPointer<AnalyticsChartPage> self(this);
    _rangeSelector = new RangeSelector(
        RangeSelector::Callbacks{
            .onRangeChanged =
                [self](const QString &key) {
                    if (self)
                        launch(self->_controller.changeRange(key), QStringLiteral("analytics range change"));
                },
            .onCustomRangeSelected =
                [self](DateTime start, DateTime end) {
                    if (self)
                        self->_controller.setCustomRange(start, end);
                },
            .onCustomRangeReset =
                [self] {
                    if (self)
                        launch(self->_controller.resetCustomRangeToDefault(),
                               QStringLiteral("analytics custom range reset"));
                }},
        header);
    // Holds the selector at its size hint; _render calls updateGeometry when its values change so
    // that the row asks for that hint again.
    _rangeSelector->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    headerRow->addWidget(_rangeSelector);
    column->addWidget(header);

    auto *body = new QWidget(_content);
    _bodyLayout = new QVBoxLayout(body);
    _bodyLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(body);
    column->addStretch(1);
    _scroll->setWidget(_content);

    // A child of the page and not of the scrolled content, so it stays at the bottom edge while
    // the content moves vertically.
    _bottomStrip = new QWidget(this);
    _bottomStrip->setAutoFillBackground(true);
    _bottomStrip->hide();
    _pageScrollbar = new HorizontalViewportScrollbar(nullptr, {}, _bottomStrip);
    _pageScrollbar->setObjectName(QStringLiteral("analytics_page_scrollbar"));

    // Created last, since _render uses the range selector and the widgets above must exist by the
    // time it runs.
    _effect = std::make_unique<Effect>(this, [this] { _render(); });
}

AnalyticsChartPage::~AnalyticsChartPage()
{
    // Stops the effect before the members it reads and the child widgets are torn down, so no
    // render can start on a half-destroyed page.
    _effect.reset();
}

// The first match wins, so the order matters: loading hides an older error, and an error takes
// over the page just when there is no series left to show. Reaching `chart` guarantees that both
// ends of the visible window are set, which _updateChart relies on.
AnalyticsChartPage::Body AnalyticsChartPage::_bodyFor() const
{
    if (_controller.isLoading.value())
        return Body::loading;
    if (_controller.showNoDataState.value())
        return Body::noData;
    if (!_controller.errorMessage.value().isEmpty() && _controller.series.value().isEmpty())
        return Body::error;
    if (!_controller.visibleStart.value() || !_controller.visibleEnd.value())
        return Body::empty;
    return Body::chart;
}

// Reads every property the page depends on, even those whose value is not used here, because
// reading is what subscribes the effect. A property that _apply starts to use must be read here as
// well, or its changes will not refresh the page.
void AnalyticsChartPage::_render()
{
    const Body body = _bodyFor();
    const QString range = _controller.selectedRange.value();
    const auto visibleStart = _controller.visibleStart.value();
    const auto visibleEnd = _controller.visibleEnd.value();
    const bool custom = range == RangeKeys::customRange;
    // In a custom range the selector follows the visible window, so panning or zooming shows in
    // its dates; otherwise it gets the controller's custom dates.
    _rangeSelector->setValues(range, custom && visibleStart ? visibleStart : _controller.customRangeStart(),
                              custom && visibleEnd ? visibleEnd : _controller.customRangeEnd());
    _rangeSelector->updateGeometry();
    // What the chart reads, so that a change of any of it renders the page again.
    (void)_controller.selectionVersion.value();
    (void)_controller.series.value();
    (void)_controller.visibleSeriesKeys.value();
    (void)_controller.overlayFocusedSeriesKey.value();
    (void)_controller.axisMin.value();
    (void)_controller.axisMax.value();
    (void)_controller.limitsByIndicator.value();
    (void)_controller.showSlowLoadIndicator.value();
    (void)_controller.isValuesOverlayOpen.value();
    (void)_controller.isChartInteractionLocked.value();
    // Widgets are built and fed after the render: feeding the canvas can report a cursor
    // back to the controller, which must not happen while its properties are being read.
    (void)body;
    _deferredApply.schedule();
}

void AnalyticsChartPage::_apply()
{
    // Asks for the state again instead of taking it from _render, as it may have changed between
    // scheduling and this call.
    const Body current = _bodyFor();
    // An unchanged kind keeps its widgets, so a pan feeds the existing canvas instead of making a
    // new one. The flag forces the first build, when `_body` does not yet describe a real widget.
    if (!_bodyBuilt || current != _body)
        _buildBody(current);
    if (_body == Body::chart)
        _updateChart();
    // The lock covers both ways of scrolling: the bar is disabled here, and the wheel is swallowed
    // in eventFilter.
    _scroll->verticalScrollBar()->setEnabled(!_controller.isChartInteractionLocked.value());
    _updatePageScrollbar();
}

void AnalyticsChartPage::_buildBody(Body body)
{
    _body = body;
    _bodyBuilt = true;
    if (_bodyWidget) {
        // Hidden at once because deleteLater waits for the event loop; until then the old body
        // would show next to the new one.
        _bodyWidget->hide();
        _bodyWidget->deleteLater();
    }
    const int plotHeight = AnalyticsChartLayout::chartHeightForContext(*this);
    QWidget *widget = nullptr;
    switch (body) {
    case Body::loading:
        widget = new AnalyticsChartLoadingSkeleton;
        break;
    case Body::noData: {
        QPointer<AnalyticsChartPage> self(this);
        widget = new AnalyticsNoDataState([self] {
            if (self && self->_options.onGoToIndicators)
                self->_options.onGoToIndicators();
        });
        break;
    }
    case Body::error: {
        auto *label = new QLabel(_controller.errorMessage.value());
        label->setObjectName(QStringLiteral("analytics_error"));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setFont(KitText::style(Qt::black, 14, 400).font());
        // As tall as the plot, so the page keeps its height between an error and a chart.
        label->setFixedHeight(plotHeight);
        widget = label;
        break;
    }
    case Body::empty:
        widget = new QWidget;
        widget->setFixedHeight(plotHeight);
        break;
    case Body::chart: {
        widget = new QWidget;
        auto *column = new QVBoxLayout(widget);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        _chartArea = new QWidget;
        _chartArea->setObjectName(QStringLiteral("analytics_chart_area"));
        _chartArea->setFixedHeight(plotHeight);
        // The overlays are placed by hand, so they must be laid out again whenever this area is
        // resized.
        _chartArea->installEventFilter(this);
        QPointer<AnalyticsChartPage> self(this);
        // The canvas and control callbacks keep this plain pointer, so the controller has to
        // outlive the chart widgets.
        AnalyticsChartPageController *c = &_controller;
        AnalyticsPlotCanvasCallbacks callbacks{
            .onActiveTimeChanged = [c](std::optional<DateTime> t) { c->setActiveTime(t); },
            .onOverlayFocusedSeriesChanged = [c](std::optional<QString> key) { c->setOverlayFocusedSeries(key); },
            .onShiftByDirection =
                [c](int direction) { launch(c->shiftWindowByDirection(direction), QStringLiteral("analytics key pan")); },
            .onShiftByDuration =
                [c](std::chrono::microseconds shift, bool immediate) {
                    // The pan runs as a launched task; the canvas does not wait for it and gets
                    // the moved window through the next render.
                    launch(c->shiftWindowByDuration(shift, immediate), QStringLiteral("analytics pan"));
                },
            .onZoomByScrollDelta =
                [c](QPointF delta, double x, double width) {
                    launch(c->zoomWindowByScrollDelta(delta, x, width), QStringLiteral("analytics wheel zoom"));
                },
            .onZoomByScaleFactor =
                [c](double factor, double x, double width) {
                    launch(c->zoomWindowByScaleFactor(factor, x, width), QStringLiteral("analytics pinch zoom"));
                },
            .onInteractionLockChanged = [c](bool locked) { c->setChartInteractionLocked(locked); },
            .onValuesOverlayOpenChanged = [c](bool open) { c->setValuesOverlayOpen(open); }};
        // Starts with empty inputs; _updateChart supplies the real ones later in the same _apply.
        _canvas = new AnalyticsPlotCanvas({}, std::move(callbacks), _chartArea);
        _controls = new QWidget(_chartArea);
        _controls->setObjectName(QStringLiteral("analytics_chart_controls"));
        auto *row = new QHBoxLayout(_controls);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(chartControlButton(KitIcons::arrowClockwise, 12, QStringLiteral("reset_chart_state"), [c] {
            launch(c->resetViewportToSelectedRange(), QStringLiteral("analytics reset"));
        }));
        row->addSpacing(12);
        // The buttons have no pointer position to zoom around, so they use the middle of the plot:
        // in an area 800 px wide, x is 400.
        const auto zoom = [self, c](double factor) {
            if (!self || !self->_chartArea)
                return;
            const double width = self->_chartArea->width();
            launch(c->zoomWindowByScaleFactor(factor, width / 2, width), QStringLiteral("analytics button zoom"));
        };
        // 0.8 and 1.25 are reciprocals, so the factors of one step out and one step in multiply to
        // 1.
        row->addWidget(chartControlButton(QStringLiteral(":/assets/icons/dash-lg.svg"), 10, QStringLiteral("zoom_out"),
                                     [zoom] { zoom(0.8); }));
        row->addSpacing(4);
        row->addWidget(chartControlButton(QStringLiteral(":/assets/icons/plus-lg.svg"), 10, QStringLiteral("zoom_in"),
                                     [zoom] { zoom(1.25); }));
        _slowLoader = new CupertinoLoader(6, _chartArea);
        // Lets the mouse through, so the plot under the loader can still be panned and zoomed
        // during a slow load.
        _slowLoader->setAttribute(Qt::WA_TransparentForMouseEvents);
        _slowLoader->hide();
        column->addWidget(_chartArea);

        _viewportScrollbar = new AnalyticsViewportScrollbar([c](std::chrono::microseconds shift, bool immediate) {
            launch(c->shiftWindowByDuration(shift, immediate), QStringLiteral("analytics viewport scroll"));
        });
        column->addWidget(_viewportScrollbar);
        _table = new AnalyticsSeriesTable(_controller);
        column->addWidget(_table);
        _layoutChartArea();
        break;
    }
    }
    _bodyWidget = widget;
    _bodyLayout->addWidget(widget);
}

// Stacks the overlapping children without a layout: the canvas fills the area, with the controls
// and the loader raised above it. Runs after a build, on a resize of the area and after each feed.
void AnalyticsChartPage::_layoutChartArea()
{
    if (!_chartArea)
        return;
    const QRect area = _chartArea->rect();
    if (_canvas)
        _canvas->setGeometry(area);
    if (_controls) {
        const QSize size = _controls->sizeHint();
        // Keeps 32 px from the top and right edges: with an area of 1000 px and controls of 120
        // px, x is 848.
        _controls->setGeometry(area.width() - 32 - size.width(), 32, size.width(), size.height());
        _controls->raise();
    }
    if (_slowLoader) {
        const QSize size = _slowLoader->sizeHint();
        _slowLoader->setGeometry(QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size));
        _slowLoader->raise();
    }
}

// Hands the controller's current state to the chart widgets. Called for the chart body alone,
// since both ends of the visible window are dereferenced without a check.
void AnalyticsChartPage::_updateChart()
{
    if (!_canvas)
        return;
    const AnalyticsChartPageController &c = _controller;
    AnalyticsPlotCanvasInputs inputs{.series = c.visibleSeriesForPlot(),
                                     .overlayFocusedSeriesKey = c.overlayFocusedSeriesKey.value(),
                                     .axisMin = c.axisMin.value(),
                                     .axisMax = c.axisMax.value(),
                                     .visibleStart = *c.visibleStart.value(),
                                     .visibleEnd = *c.visibleEnd.value(),
                                     .selectedRange = c.selectedRange.value(),
                                     .activeIndicatorLimits = c.activeIndicatorLimitsForPlot(),
                                     .limitsByIndicator = c.limitsByIndicator.value(),
                                     .stageTransitions = c.stageTransitionsForPlot(),
                                     .noMoreDataBefore = c.noMoreDataBefore()};
    _canvas->setInputs(std::move(inputs));
    const bool overlayOpen = c.isValuesOverlayOpen.value();
    // While the values overlay is open the buttons let the mouse pass to the canvas beneath; the
    // same calls switch them back on when it closes.
    _controls->setAttribute(Qt::WA_TransparentForMouseEvents, overlayOpen);
    for (QWidget *child : _controls->findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents, overlayOpen);
    _slowLoader->setVisible(c.showSlowLoadIndicator.value());
    _viewportScrollbar->setInputs({.bufferStart = c.loadedBufferStart(),
                                   .bufferEnd = c.loadedBufferEnd(),
                                   .visibleStart = c.visibleStart.value(),
                                   .visibleEnd = c.visibleEnd.value(),
                                   .now = GrowingAreaTimeConverter::now(),
                                   .valuesOverlayOpen = overlayOpen});
    _layoutChartArea();
}

bool AnalyticsChartPage::isPageScrollbarShown() const
{
    // Also false while the page itself is hidden, because isVisible takes the parents into
    // account.
    return _bottomStrip->isVisible();
}

// Shows the strip just for a chart whose table is wider than the padded page. Depends on both the
// width and the body, so it runs from resizeEvent and from _apply.
void AnalyticsChartPage::_updatePageScrollbar()
{
    const double padding = ScreenPadding::getInnerPageScreenPadding(this);
    // A page of 1000 px with a padding of 24 leaves 952; a page narrower than its padding gives 0
    // rather than a negative width.
    const double available = std::max(0.0, width() - 2 * padding);
    const bool shown = CustomSizeSelection::isMoreThen550(this) && _body == Body::chart
        && AnalyticsChartLayout::tableOverflows(available);
    // The extra 24 px at the bottom give the end of the table room to scroll up from behind the
    // strip.
    _content->layout()->setContentsMargins(int(padding), int(padding), int(padding),
                                           int(padding) + (shown ? 24 : 0));
    _bottomStrip->setVisible(shown);
    if (shown && _table) {
        // Connected again on each update, because a rebuilt chart body brings a new table with its
        // own scroll bar.
        _pageScrollbar->setController(_table->horizontalScrollBar());
        _pageScrollbar->setWidths(available, AnalyticsSeriesTable::tableWidth);
        _bottomStrip->setGeometry(0, height() - analyticsBottomStripHeight, width(), analyticsBottomStripHeight);
        // The bar starts at 28 - 8 - 8 = 12 and is 8 px high, which leaves 8 px under it.
        _pageScrollbar->setGeometry(int(padding), analyticsBottomStripHeight - 8 - 8, int(available), 8);
        _bottomStrip->raise();
    }
}

void AnalyticsChartPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The scroll area is not in a layout, so it has to be fitted to the page here.
    _scroll->setGeometry(rect());
    if (_chartArea)
        _chartArea->setFixedHeight(AnalyticsChartLayout::chartHeightForContext(*this));
    _updatePageScrollbar();
}

bool AnalyticsChartPage::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true stops the event, so a wheel turn meant for the locked chart does not scroll
    // the page as well.
    if (watched == _scroll->viewport() && event->type() == QEvent::Wheel
        && _controller.isChartInteractionLocked.value())
        return true;
    // Falls through to the base class, so the area still handles its own resize.
    if (watched == _chartArea && event->type() == QEvent::Resize)
        _layoutChartArea();
    return QWidget::eventFilter(watched, event);
}
