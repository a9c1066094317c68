#pragma once

#include "analytics_chart/presentation/page_parts/analytics_series_table.h"
#include "analytics_chart/presentation/page_parts/analytics_viewport_scrollbar.h"
#include "analytics_chart/presentation/widgets/analytics_plot_canvas.h"

#include "common/widgets/deferred_rebuild.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class AnalyticsChartPageController;
class CupertinoLoader;
class Effect;
class HorizontalViewportScrollbar;
class QScrollArea;
class QVBoxLayout;
class RangeSelector;

// The plot's height for a window `width` wide: 402 from 1440, 327 above 1200, else 283. The
// loading skeleton's chart block uses the same rule.
class AnalyticsChartLayout {
public:
    AnalyticsChartLayout() = delete;
    static int chartHeightForWidth(double width);
    static int chartHeightForContext(const QWidget &context);
    // Whether the page-wide scrollbar is needed for an available width: the 800 px table
    // does not fit, with half a pixel of margin.
    static bool tableOverflows(double availableWidth);
};

// The analytics tab: a header with the growing-area and section pickers and the range
// selector, the plot with its zoom controls, the viewport scrollbar and the series table.
// It holds no data: it renders from the controller's observables and calls its operations.
class AnalyticsChartPage : public QWidget {
    Q_OBJECT
public:
    struct Options {
        // The header's growing-area and section pickers (built by the inner page).
        std::function<QWidget *()> buildGrowingAreaPicker;
        std::function<QWidget *()> buildSectionSelector;
        // The empty state's button: the inner page's indicators tab.
        std::function<void()> onGoToIndicators;
    };

    enum class Body { loading, noData, error, empty, chart };

    AnalyticsChartPage(AnalyticsChartPageController &controller, Options options, QWidget *parent = nullptr);
    ~AnalyticsChartPage() override;

    Body body() const { return _body; }
    AnalyticsPlotCanvas *canvas() const { return _canvas; }
    AnalyticsSeriesTable *table() const { return _table; }
    RangeSelector *rangeSelector() const { return _rangeSelector; }
    AnalyticsViewportScrollbar *viewportScrollbar() const { return _viewportScrollbar; }
    HorizontalViewportScrollbar *pageScrollbar() const { return _pageScrollbar; }
    QScrollArea *scrollArea() const { return _scroll; }
    bool isPageScrollbarShown() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Body _bodyFor() const;
    void _render();
    void _buildBody(Body body);
    void _updateChart();
    void _layoutChartArea();
    void _updatePageScrollbar();
    void _apply();

    AnalyticsChartPageController &_controller;
    Options _options;
    Body _body = Body::empty;
    bool _bodyBuilt = false;
    QScrollArea *_scroll;
    QWidget *_content;
    QVBoxLayout *_bodyLayout;
    QWidget *_bodyWidget = nullptr;
    RangeSelector *_rangeSelector;
    QPointer<QWidget> _chartArea;
    QPointer<AnalyticsPlotCanvas> _canvas;
    QPointer<QWidget> _controls;
    QPointer<CupertinoLoader> _slowLoader;
    QPointer<AnalyticsViewportScrollbar> _viewportScrollbar;
    QPointer<AnalyticsSeriesTable> _table;
    QWidget *_bottomStrip;
    HorizontalViewportScrollbar *_pageScrollbar;
    DeferredRebuild _deferredApply;
    std::unique_ptr<Effect> _effect;
};
