#pragma once

#include "analytics_chart/application/use_cases/analytics_chart_series.h"
#include "analytics_chart/application/use_cases/plot_axis_and_range.h"
#include "analytics_chart/presentation/widgets/analytics_values_panel.h"
#include "analytics_chart/presentation/widgets/plot_parts/analytics_plot_painter.h"
#include "analytics_chart/presentation/widgets/plot_parts/analytics_series_layer.h"

#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class ClockTimer;

// What the page hands the canvas on every rebuild: the controller's plot state.
struct AnalyticsPlotCanvasInputs {
    QList<AnalyticsChartSeries> series;
    std::optional<QString> overlayFocusedSeriesKey;
    double axisMin = 0;
    double axisMax = 1;
    DateTime visibleStart;
    DateTime visibleEnd;
    QString selectedRange;
    QList<MeasurementIndicatorLimit> activeIndicatorLimits;
    LimitsByIndicator limitsByIndicator;
    QList<AnalyticsStageTransition> stageTransitions;
    std::optional<DateTime> noMoreDataBefore;
};

// The controller's operations, as the canvas calls them. Scroll deltas follow the content:
// a positive y scrolls down (the opposite sign of Qt's wheel angle).
struct AnalyticsPlotCanvasCallbacks {
    std::function<void(std::optional<DateTime>)> onActiveTimeChanged;
    std::function<void(std::optional<QString>)> onOverlayFocusedSeriesChanged;
    std::function<void(int)> onShiftByDirection;
    std::function<void(std::chrono::microseconds, bool)> onShiftByDuration;
    std::function<void(QPointF, double, double)> onZoomByScrollDelta;
    std::function<void(double, double, double)> onZoomByScaleFactor;
    std::function<void(bool)> onInteractionLockChanged;
    std::function<void(bool)> onValuesOverlayOpenChanged;
};

// Where the values panel goes for a cursor at `cursorX` on a canvas `canvasWidth` wide.
struct ValuesPanelGeometry {
    double left = 0;
    double width = 0;
    bool onLeft = false;
};

// The interactive analytics plot. It keeps a cursor (a time under the pointer), turns the
// mouse, a trackpad, touch and the arrow keys into cursor moves, pans and zooms of the
// controller's window, shows a hint after the pointer rests a second and opens a values
// panel on a tap. The series layer is one cached pixmap (AnalyticsSeriesLayer), painted
// again only when what it shows changes and, during a drag, scrolled with only the strip
// coming into view painted; the labels, the cursor and the markers are drawn over it on
// every frame and the panel is a child.
//
// Mouse drags never pan directly: the pixels of all moves of one event-loop turn are
// summed and applied once, so a burst of moves costs one window shift.
class AnalyticsPlotCanvas : public QWidget {
    Q_OBJECT
public:
    static constexpr double tapSlop = 6;

    AnalyticsPlotCanvas(AnalyticsPlotCanvasInputs inputs, AnalyticsPlotCanvasCallbacks callbacks,
                        QWidget *parent = nullptr);
    ~AnalyticsPlotCanvas() override;

    // A rebuild of the page: new inputs, the cursor snapped to a focused series.
    void setInputs(AnalyticsPlotCanvasInputs inputs);
    const AnalyticsPlotCanvasInputs &inputs() const { return _inputs; }

    // --- what it shows ---
    std::optional<DateTime> activeTime() const { return _activeTime; }
    std::optional<double> cursorX() const { return _cursorX; }
    std::optional<double> cursorY() const { return _cursorY; }
    bool isHintVisible() const { return _holdHintVisible; }
    bool isValuesPanelOpen() const { return _valuesOverlayVisible; }
    std::optional<QString> selectedSeriesKeyForPlot() const;
    QList<AnalyticsChartSeries> plotSeries() const;
    AxisBounds plotAxisBounds() const;
    AnalyticsPlotPainter currentPainter() const;
    QString timeLabelText() const;
    QString valueLabelText() const;
    AnalyticsValuesPanel *valuesPanel() const { return _panel; }
    const AnalyticsSeriesLayer &seriesLayer() const { return _layer; }

    static ValuesPanelGeometry valuesPanelGeometry(double canvasWidth, std::optional<double> cursorX);
    static std::optional<AnalyticsChartPoint> nearestPoint(const AnalyticsChartSeries &series, const DateTime &time);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    enum class Pointer { mouse, touch };

    friend class AnalyticsValuesPanel;

    double _plotWidth() const { return width() - AnalyticsPlotPainter::insetLeft; }
    double _chartHeight() const { return std::max(0.0, double(height()) - 48); }
    qint64 _spanMs() const;
    QList<MeasurementIndicatorLimit> _chartIndicatorLimits(const QList<AnalyticsChartSeries> &plotted) const;

    void _setActiveByLocalPosition(QPointF position, bool restartHint);
    void _restartHoldHintTimer();
    void _cancelHintTimer();
    void _clearInteractionState();
    // No cursor, hint, panel or focused series (the callbacks are the caller's).
    void _dropCursorAndPanel();
    // No tap on its way and no mouse drag armed or going.
    void _dropPointerGesture();
    void _endMouseDrag();
    void _setValuesOverlayVisible(bool visible);
    void _queueDragPanByPixels(double dx);
    void _flushQueuedDragPan();
    void _panByPixels(double dx);
    bool _handleTouchPinch();
    void _endTouchPinch();
    void _syncActiveCursorToSelectedSeries();
    void _setFocusedKey(std::optional<QString> key);
    void _stateChanged();

    void _pointerDown(Pointer kind, int id, QPointF position, bool primary);
    void _pointerMove(Pointer kind, int id, QPointF position, bool primaryHeld);
    void _pointerUp(Pointer kind, int id, QPointF position);
    void _pointerCancel();
    void _scroll(QPointF delta, bool trackpad, QPointF position);
    void _panZoomStart();
    void _panZoomUpdate(double cumulativeScale, QPointF panDelta, QPointF position);

    // The plot's x of a time in the window, clamped to the plot.
    double _xForTime(const DateTime &time, double plotWidth, double spanMs) const;
    std::optional<AnalyticsStageTransition> _stageTransitionUnderCursor() const;
    std::optional<std::pair<AnalyticsChartPoint, AnalyticsChartSeries>> _manualPointUnderCursor() const;
    void _paintOverlays(QPainter &painter);

    AnalyticsPlotCanvasInputs _inputs;
    AnalyticsPlotCanvasCallbacks _callbacks;

    std::optional<DateTime> _activeTime;
    std::optional<double> _cursorX;
    std::optional<double> _cursorY;
    bool _holdHintVisible = false;
    bool _valuesOverlayVisible = false;
    std::optional<QString> _overlayFocusedKey;
    std::optional<QString> _hoveredRowKey;
    std::unique_ptr<ClockTimer> _holdHintTimer;
    bool _mouseDragArmed = false;
    bool _mouseDragging = false;
    bool _tapCandidate = false;
    std::optional<QPointF> _pointerDownPosition;
    std::optional<QPointF> _mouseDownPosition;
    std::optional<double> _lastDragX;
    QList<std::pair<int, QPointF>> _touchPositions;
    bool _pinching = false;
    std::optional<double> _lastPinchDistance;
    std::optional<double> _lastPanZoomScale;
    double _queuedPanPixels = 0;
    bool _panFlushScheduled = false;

    // The axis of the last plotted series: a paint reads it without walking every point.
    struct AxisMemo {
        QList<AnalyticsChartSeries> series;
        QList<MeasurementIndicatorLimit> limits;
        AxisBounds bounds;
    };

    CalculatePlotAxisUseCase _axisUseCase;
    mutable std::optional<AxisMemo> _axisMemo;
    AnalyticsSeriesLayer _layer;
    AnalyticsPlotLabelMeasures _labelMeasures;
    QWidget *_dismissArea;
    AnalyticsValuesPanel *_panel;
};
