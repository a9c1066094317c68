/*
 * Shows measurement series on a plot and lets the user read a time and a value off it with a
 * cursor. The cursor is the trio _activeTime, _cursorX and _cursorY, set from a local position or
 * snapped to a data point. After a change of state, _stateChanged lays out the values panel over
 * its dismiss area and schedules a repaint. Painting takes a snapshot from currentPainter, passes
 * it through the layer and draws labels, cursor and marker boxes on top. The selected key decides
 * which series are plotted, these decide the limits, and both decide the axis. The owner is told
 * of changes through callbacks, which may be unset.
 */
#include "analytics_chart/presentation/widgets/analytics_plot_canvas.h"

#include "analytics_chart/presentation/analytics_value_format.h"
#include "analytics_chart/presentation/widgets/panel_dismiss_area.h"
#include "common/widgets/kit_text.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "platform/async/clock.h"
#include "platform/translations/translations.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

constexpr double plotLeft = AnalyticsPlotPainter::insetLeft;
constexpr double plotTop = AnalyticsPlotPainter::insetTop;

const QColor markerBoxFill{0xFFFDFDFDu};
const QColor markerBoxBorder{0xFFDCDCDCu};

// A cheap test for "nothing to recompute". A list built anew from the same series, as plotSeries
// does for a selected key, still matches, because the elements are compared when the lists
// themselves are not shared.
bool sameSeriesLists(const QList<AnalyticsChartSeries> &a, const QList<AnalyticsChartSeries> &b)
{
    if (a.isSharedWith(b))
        return true;
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        // Points are compared by shared buffer, not by value, so the cost does not grow with their
        // number. Equal points in separate buffers count as a change, which costs a recalculation
        // but never hides new data.
        if (a[i].key != b[i].key || a[i].color != b[i].color || !a[i].points.isSharedWith(b[i].points))
            return false;
    }
    return true;
}

// "5 mar. 14:05": the stage transition and day-month time of the time label.
QString dayMonthTime(const DateTime &t)
{
    return QString::number(t.day()) + QLatin1Char(' ') + AnalyticsPlotPainter::monthLabel(t.month())
        + QStringLiteral(". ") + twoDigitNumber(t.hour()) + QLatin1Char(':') + twoDigitNumber(t.minute());
}

TextStyle markerStyle()
{
    return KitText::style(Qt::black, 12, 300, 1.2);
}

// The box for unwrapped text: the widest line plus 18 pixels, and one line height per line plus 4.
// An empty text still splits into one empty line, so its box is one line high.
QSizeF markerSize(const QString &text)
{
    const TextStyle style = markerStyle();
    const QFontMetricsF metrics = KitText::metrics(style);
    double width = 0;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    return {width + 18, KitText::lineHeight(style) * lines.size() + 4};
}

void drawMarkerBox(QPainter &painter, const QRectF &box, const QString &text, const TextStyle &style)
{
    painter.setPen(QPen(markerBoxBorder, 1));
    painter.setBrush(markerBoxFill);
    // The half-pixel inset keeps the one-pixel border inside the box instead of straddling its
    // edge.
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(style.color);
    painter.setFont(style.font());
    painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, text);
}

// Positive when a is later than b; callers that need a distance take the absolute value.
qint64 millisBetween(const DateTime &a, const DateTime &b)
{
    return a.millisecondsSinceEpoch() - b.millisecondsSinceEpoch();
}

// The candidate nearest the cursor in pixels, then in time; the first on a full tie.
template<typename T>
struct NearestPick {
    std::optional<T> best;
    // The two distances belong to best and mean nothing until it holds a candidate.
    double pixels = 0;
    qint64 time = 0;

    void offer(T candidate, double candidatePixels, qint64 candidateTime)
    {
        // Offers of (3 px, 500 ms), (3 px, 200 ms) and (2 px, 900 ms) each replace the one before:
        // the second on time, the third on pixels. The strict comparisons are what let the first
        // candidate stand on a full tie.
        if (!best || candidatePixels < pixels || (candidatePixels == pixels && candidateTime < time)) {
            best = std::move(candidate);
            pixels = candidatePixels;
            time = candidateTime;
        }
    }
};

} // namespace

AnalyticsPlotCanvas::AnalyticsPlotCanvas(AnalyticsPlotCanvasInputs inputs, AnalyticsPlotCanvasCallbacks callbacks,
                                         QWidget *parent)
    : QWidget(parent)
    , _inputs(std::move(inputs))
    , _callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("analytics_plot_canvas"));
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends move events only while a button is held, and a plain hover would
    // go unseen.
    setMouseTracking(true);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setCursor(Qt::ArrowCursor);
    // setInputs copies this key only when it differs from the previous inputs, so the initial one
    // has to be taken here.
    _overlayFocusedKey = _inputs.overlayFocusedSeriesKey;
    // The dismiss area and the panel start hidden; _stateChanged alone decides when they are
    // shown.
    _dismissArea = new PanelDismissArea([this] { _clearInteractionState(); }, this);
    _dismissArea->hide();
    _panel = new AnalyticsValuesPanel(*this);
    _panel->hide();
}

// Both callbacks get false whether or not the lock or the panel was active, so an owner cannot be
// left locked by a canvas that goes away. They must therefore still be callable at this point.
AnalyticsPlotCanvas::~AnalyticsPlotCanvas()
{
    _cancelHintTimer();
    if (_callbacks.onInteractionLockChanged)
        _callbacks.onInteractionLockChanged(false);
    if (_callbacks.onValuesOverlayOpenChanged)
        _callbacks.onValuesOverlayOpenChanged(false);
}

void AnalyticsPlotCanvas::setInputs(AnalyticsPlotCanvasInputs inputs)
{
    // The old inputs are kept for the comparisons below, while _inputs already holds the new ones
    // that the helper methods read.
    const AnalyticsPlotCanvasInputs old = std::exchange(_inputs, std::move(inputs));
    const bool keyChanged = old.overlayFocusedSeriesKey != _inputs.overlayFocusedSeriesKey;
    // The local focus follows the input only when the input itself changes. A focus set through
    // _setFocusedKey thus survives an update that merely brings new points.
    if (keyChanged)
        _overlayFocusedKey = _inputs.overlayFocusedSeriesKey;
    // The cursor is snapped again only when something that places it has changed. An update of
    // noMoreDataBefore alone, for example, leaves it where it is.
    if (keyChanged || old.axisMin != _inputs.axisMin || old.axisMax != _inputs.axisMax
        || old.visibleStart != _inputs.visibleStart || old.visibleEnd != _inputs.visibleEnd
        || !sameSeriesLists(old.series, _inputs.series))
        _syncActiveCursorToSelectedSeries();
    _stateChanged();
}

// At least 1, so that an empty or reversed visible range can still be used as a divisor.
qint64 AnalyticsPlotCanvas::_spanMs() const
{
    return std::max<qint64>(1, millisBetween(_inputs.visibleEnd, _inputs.visibleStart));
}

// The owner's key comes first, then the local one, then the only series there is. A key that
// matches no current series is passed over, so a result is certain to name an entry of
// _inputs.series; plotSeries relies on that.
std::optional<QString> AnalyticsPlotCanvas::selectedSeriesKeyForPlot() const
{
    const auto hasKey = [this](const std::optional<QString> &key) {
        return key && std::any_of(_inputs.series.cbegin(), _inputs.series.cend(),
                                  [&](const AnalyticsChartSeries &s) { return s.key == *key; });
    };
    if (hasKey(_inputs.overlayFocusedSeriesKey))
        return _inputs.overlayFocusedSeriesKey;
    if (hasKey(_overlayFocusedKey))
        return _overlayFocusedKey;
    // With the values panel open, a lone series is not selected by itself; it needs an explicit
    // key.
    if (!_valuesOverlayVisible && _inputs.series.size() == 1)
        return _inputs.series.first().key;
    return std::nullopt;
}

// A selection keeps every series of the same indicator, not just the selected one. With A and B of
// one indicator and C of another, selecting A plots A and B; with no selection all three are
// plotted.
QList<AnalyticsChartSeries> AnalyticsPlotCanvas::plotSeries() const
{
    const std::optional<QString> key = selectedSeriesKeyForPlot();
    if (!key)
        return _inputs.series;
    // Dereferenced below without a check against the end, which holds because the key was just
    // found in the same list.
    const auto selected = std::find_if(_inputs.series.cbegin(), _inputs.series.cend(),
                                       [&](const AnalyticsChartSeries &s) { return s.key == *key; });
    QList<AnalyticsChartSeries> plotted;
    for (const AnalyticsChartSeries &s : _inputs.series) {
        if (s.indicator == selected->indicator)
            plotted.append(s);
    }
    return plotted;
}

// The limits of the plotted indicator apply when all plotted series share it and the map has an
// entry, even an empty one. Mixed indicators, no series or a missing entry fall back to
// activeIndicatorLimits.
QList<MeasurementIndicatorLimit> AnalyticsPlotCanvas::_chartIndicatorLimits(
    const QList<AnalyticsChartSeries> &plotted) const
{
    if (!plotted.isEmpty()) {
        const QString indicator = plotted.first().indicator;
        const bool one = std::all_of(plotted.cbegin(), plotted.cend(),
                                     [&](const AnalyticsChartSeries &s) { return s.indicator == indicator; });
        const auto found = _inputs.limitsByIndicator.constFind(indicator);
        if (one && found != _inputs.limitsByIndicator.cend())
            return *found;
    }
    return _inputs.activeIndicatorLimits;
}

AxisBounds AnalyticsPlotCanvas::plotAxisBounds() const
{
    const QList<AnalyticsChartSeries> plotted = plotSeries();
    const QList<MeasurementIndicatorLimit> limits = _chartIndicatorLimits(plotted);
    // One paint can ask for the bounds several times, from currentPainter and from the value
    // label, so the last result is kept with the series and limits it was computed from.
    if (_axisMemo && sameSeriesLists(_axisMemo->series, plotted) && AnalyticsPlotPainter::sameLimits(_axisMemo->limits, limits))
        return _axisMemo->bounds;
    const LimitsByIndicator &byIndicator = _inputs.limitsByIndicator;
    const AxisBounds bounds = _axisUseCase.call(
        limits, std::nullopt, [&byIndicator](const QString &code) { return byIndicator.value(code); }, plotted);
    _axisMemo = AxisMemo{plotted, limits, bounds};
    return bounds;
}

AnalyticsPlotPainter AnalyticsPlotCanvas::currentPainter() const
{
    AnalyticsPlotPainter painter;
    painter.series = plotSeries();
    // The same list as last time keeps its identity, so an unchanged picture is not redrawn.
    const std::optional<AnalyticsPlotPainter> &shown = _layer.shown();
    if (shown && sameSeriesLists(shown->series, painter.series))
        painter.series = shown->series;
    const AxisBounds bounds = plotAxisBounds();
    painter.minY = bounds.min;
    painter.maxY = bounds.max;
    painter.start = _inputs.visibleStart;
    painter.end = _inputs.visibleEnd;
    painter.selectedRange = _inputs.selectedRange;
    painter.activeTime = _activeTime;
    painter.cursorY = _cursorY;
    painter.limits = _chartIndicatorLimits(painter.series);
    // As with the series above, an equal list is swapped for the one already shown.
    if (shown && AnalyticsPlotPainter::sameLimits(shown->limits, painter.limits))
        painter.limits = shown->limits;
    painter.selectedSeriesKey = selectedSeriesKeyForPlot();
    // Without both a selected series and a cursor the active limit keeps its default, as there is
    // no one curve or time to relate it to.
    if (painter.selectedSeriesKey && _activeTime)
        painter.activeLimit = AnalyticsPlotPainter::limitForTime(painter.limits, *_activeTime);
    painter.noMoreDataBefore = _inputs.noMoreDataBefore;
    return painter;
}

std::optional<AnalyticsChartPoint> AnalyticsPlotCanvas::nearestPoint(const AnalyticsChartSeries &series,
                                                                     const DateTime &time)
{
    if (series.points.isEmpty())
        return std::nullopt;
    // Points are sorted: the nearest is at the first point not before the time or the one before it.
    const auto it = std::lower_bound(series.points.cbegin(), series.points.cend(), time,
                                     [](const AnalyticsChartPoint &p, const DateTime &t) { return p.time < t; });
    std::optional<AnalyticsChartPoint> best;
    qint64 bestDistance = 0;
    const auto consider = [&](const AnalyticsChartPoint &p) {
        const qint64 d = std::abs(millisBetween(p.time, time));
        // The point before the time is offered first and only a strictly smaller distance replaces
        // it. For points at 10:00 and 10:10 and a time of 10:05 the result is 10:00.
        if (!best || d < bestDistance) {
            best = p;
            bestDistance = d;
        }
    };
    if (it != series.points.cbegin()) {
        // The earliest of equal times before the cursor wins a tie.
        auto before = it - 1;
        while (before != series.points.cbegin() && (before - 1)->time == before->time)
            --before;
        consider(*before);
    }
    if (it != series.points.cend())
        consider(*it);
    return best;
}

// Brings the panel, the dismiss area and the picture in line with the current fields. Code that
// changes the cursor, the focus or the panel's visibility must call it afterwards, since the
// setters of single fields do not.
void AnalyticsPlotCanvas::_stateChanged()
{
    const bool panelShown = _valuesOverlayVisible && _activeTime && !_inputs.series.isEmpty();
    if (panelShown) {
        _dismissArea->setGeometry(rect());
        _dismissArea->show();
        // The dismiss area is raised before the panel, so that the panel ends on top and receives
        // its own clicks.
        _dismissArea->raise();
        // The rows are rebuilt before the panel is measured, so the size below fits what it now
        // shows.
        _panel->rebuild();
        const ValuesPanelGeometry g = valuesPanelGeometry(width(), _cursorX);
        // The panel starts 48 pixels down, so a height of 600 allows 512 and leaves 40 below it.
        // The floor of 120 applies to canvases lower than 208.
        const int maxHeight = int(std::max(120.0, height() - 88.0));
        // As wide and as high as the rows need, within the room beside the cursor.
        const int panelWidth = std::min(int(g.width), _panel->contentWidth() + 32);
        const int panelHeight = std::min(maxHeight, _panel->contentHeight() + 32);
        // A panel narrower than its room on the left is pushed right, to stay beside the cursor.
        // With room from 348 to 788 and a panel 200 wide, it starts at 588.
        const double panelLeft = g.onLeft ? g.left + g.width - panelWidth : g.left;
        _panel->setGeometry(int(panelLeft), 48, panelWidth, panelHeight);
        _panel->show();
        _panel->raise();
    } else {
        _panel->hide();
        _dismissArea->hide();
    }
    update();
}

// Prefers the right of the cursor and goes left when the right has under 440 pixels and less room
// than the left. On a canvas 1000 wide, a cursor at 300 gives a panel from 312, 440 wide; a cursor
// at 800 leaves 180 on the right and 780 on the left, so the panel runs from 348 to 788.
ValuesPanelGeometry AnalyticsPlotCanvas::valuesPanelGeometry(double canvasWidth, std::optional<double> cursorX)
{
    // At least 16, so that the bounds 8 and w - 8 of the next clamp stay in order; std::clamp is
    // undefined otherwise.
    const double w = std::max(canvasWidth, 16.0);
    const double anchor = std::clamp(cursorX.value_or(plotLeft), 8.0, w - 8);
    // The 20 pixels are the gap of 12 to the cursor and the margin of 8 at the canvas edge.
    const double roomRight = std::max(0.0, w - anchor - 20);
    const double roomLeft = std::max(0.0, anchor - 20);
    bool onLeft = roomRight < 440 && roomRight < roomLeft;
    double width = onLeft ? roomLeft : roomRight;
    if (width < 180) {
        onLeft = roomRight < roomLeft;
        width = std::max(roomLeft, roomRight);
    }
    width = std::clamp(width, 180.0, 440.0);
    double left = onLeft ? anchor - 12 - width : anchor + 12;
    // The minimum width can exceed the room, and the panel then covers the cursor rather than
    // leave the canvas. At 200 wide with the cursor at 100, the left edge moves from 112 to 12.
    left = std::clamp(left, 8.0, std::max(8.0, w - 8 - width));
    return {left, width, onLeft};
}

// Maps the position linearly to a time, after pulling it to the plot's edge when it lies outside.
// On a plot 800 pixels wide showing 24 hours, 200 pixels from the left edge is 6 hours after the
// start. The fields are updated before the callback, so an owner that reads the canvas from it
// sees the new cursor.
void AnalyticsPlotCanvas::_setActiveByLocalPosition(QPointF position, bool restartHint)
{
    const double plotWidth = _plotWidth();
    if (width() <= 0 || height() <= 0 || plotWidth <= 0)
        return;
    const double x = std::clamp(position.x(), plotLeft, plotLeft + plotWidth);
    const double y = std::clamp(position.y(), plotTop, plotTop + _chartHeight());
    const qint64 span = _inputs.visibleEnd.microsecondsSince(_inputs.visibleStart);
    const DateTime time = _inputs.visibleStart.addMicroseconds(
        std::llround(double(span) * std::clamp((x - plotLeft) / plotWidth, 0.0, 1.0)));
    _activeTime = time;
    _cursorX = x;
    _cursorY = y;
    _hoveredRowKey.reset();
    _stateChanged();
    if (_callbacks.onActiveTimeChanged)
        _callbacks.onActiveTimeChanged(time);
    if (restartHint)
        _restartHoldHintTimer();
}

void AnalyticsPlotCanvas::_cancelHintTimer()
{
    if (_holdHintTimer)
        _holdHintTimer->stop();
    _holdHintTimer.reset();
}

// Each call hides a visible hint and starts the one-second wait over, so the hint appears only
// after the cursor has rested. During a drag, with the panel open, or without a cursor or series,
// no new wait begins.
void AnalyticsPlotCanvas::_restartHoldHintTimer()
{
    _cancelHintTimer();
    if (_holdHintVisible) {
        _holdHintVisible = false;
        _stateChanged();
    }
    if (_mouseDragging || _valuesOverlayVisible || !_activeTime || _inputs.series.isEmpty())
        return;
    QPointer<AnalyticsPlotCanvas> self(this);
    _holdHintTimer = Clock::instance().startSingleShot(std::chrono::seconds(1), [self] {
        // Checked again because the canvas may be gone, the cursor cleared or the panel opened
        // within that second.
        if (!self || !self->_activeTime || self->_valuesOverlayVisible)
            return;
        self->_holdHintVisible = true;
        self->_stateChanged();
    });
}

// The lock and focus callbacks run while the cursor is still set; onActiveTimeChanged runs last,
// when the fields are cleared and the layout is done. Keep this order in mind when a callback
// reads the canvas.
void AnalyticsPlotCanvas::_clearInteractionState()
{
    _cancelHintTimer();
    if (_callbacks.onInteractionLockChanged)
        _callbacks.onInteractionLockChanged(false);
    if (_callbacks.onOverlayFocusedSeriesChanged)
        _callbacks.onOverlayFocusedSeriesChanged(std::nullopt);
    _dropCursorAndPanel();
    _stateChanged();
    if (_callbacks.onActiveTimeChanged)
        _callbacks.onActiveTimeChanged(std::nullopt);
}

// Reports only the closing of the panel. The caller must call _stateChanged and tell the owner
// about the lost time and focus, as _clearInteractionState does.
void AnalyticsPlotCanvas::_dropCursorAndPanel()
{
    _activeTime.reset();
    _cursorX.reset();
    _cursorY.reset();
    _holdHintVisible = false;
    _setValuesOverlayVisible(false);
    _overlayFocusedKey.reset();
    _hoveredRowKey.reset();
}

void AnalyticsPlotCanvas::_setValuesOverlayVisible(bool visible)
{
    // The owner hears only real transitions, so closing a closed panel is silent.
    if (visible == _valuesOverlayVisible)
        return;
    _valuesOverlayVisible = visible;
    if (_callbacks.onValuesOverlayOpenChanged)
        _callbacks.onValuesOverlayOpenChanged(visible);
}

// Moves the cursor onto the point of the focused series nearest the active time. Only the owner's
// key counts here, not the local focus; without a key, a cursor or points the cursor stays as it
// is.
void AnalyticsPlotCanvas::_syncActiveCursorToSelectedSeries()
{
    const auto &key = _inputs.overlayFocusedSeriesKey;
    if (!key || !_activeTime)
        return;
    const auto found = std::find_if(_inputs.series.cbegin(), _inputs.series.cend(),
                                    [&](const AnalyticsChartSeries &s) { return s.key == *key; });
    if (found == _inputs.series.cend() || found->points.isEmpty() || _chartHeight() <= 0)
        return;
    const AnalyticsChartPoint point = *nearestPoint(*found, *_activeTime);
    const AxisBounds bounds = plotAxisBounds();
    // A flat axis would divide by zero; with a range of 1 a value equal to the minimum lands on
    // the bottom edge.
    const double range = bounds.max == bounds.min ? 1 : bounds.max - bounds.min;
    const double h = _chartHeight();
    // Pixels grow downwards, so the share is taken off the bottom. With bounds 10 to 30, a height
    // of 400 and a value of 25, the share is 0.75 and y is 100 below plotTop. Values beyond the
    // axis stop at its edge.
    const double y = plotTop + h - h * std::clamp((point.value - bounds.min) / range, 0.0, 1.0);
    const qint64 span = _inputs.visibleEnd.microsecondsSince(_inputs.visibleStart);
    _activeTime = point.time;
    _cursorY = y;
    if (width() > 0 && _plotWidth() > 0 && span > 0)
        _cursorX = plotLeft
            + _plotWidth()
                * std::clamp(double(point.time.microsecondsSince(_inputs.visibleStart)) / double(span), 0.0, 1.0);
    _stateChanged();
    // Snapping runs while the page renders; the controller hears of it right after.
    QPointer<AnalyticsPlotCanvas> self(this);
    const DateTime time = point.time;
    QTimer::singleShot(0, this, [self, time] {
        if (self && self->_callbacks.onActiveTimeChanged)
            self->_callbacks.onActiveTimeChanged(time);
    });
}

// The owner's key still outranks this one in selectedSeriesKeyForPlot, so a differing selection
// takes full effect once the owner passes the new key back through setInputs.
void AnalyticsPlotCanvas::_setFocusedKey(std::optional<QString> key)
{
    _overlayFocusedKey = key;
    _stateChanged();
    if (_callbacks.onOverlayFocusedSeriesChanged)
        _callbacks.onOverlayFocusedSeriesChanged(key);
}

void AnalyticsPlotCanvas::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The panel and the dismiss area are placed from the canvas size, so they have to be laid out
    // again.
    _stateChanged();
}

// --- painting ---

void AnalyticsPlotCanvas::paintEvent(QPaintEvent *)
{
    // While the mouse drags the plot, the layer may scroll; the labels and the cursor then
    // follow its whole-pixel frame. The release repaints it exactly.
    const AnalyticsPlotPainter painter = _layer.update(currentPainter(), size(), devicePixelRatioF(), _mouseDragging);
    QPainter p(this);
    _layer.draw(p, size());
    painter.paintLabels(p, QSizeF(size()), &_labelMeasures);
    painter.paintCursor(p, QSizeF(size()));
    _paintOverlays(p);
}

// Times outside the visible range land on the nearer edge. Callers that look for something under
// the cursor must therefore check the distance in time as well.
double AnalyticsPlotCanvas::_xForTime(const DateTime &time, double plotWidth, double spanMs) const
{
    return plotLeft + plotWidth * std::clamp(double(millisBetween(time, _inputs.visibleStart)) / spanMs, 0.0, 1.0);
}

std::optional<AnalyticsStageTransition> AnalyticsPlotCanvas::_stageTransitionUnderCursor() const
{
    const double plotWidth = _plotWidth();
    if (_inputs.stageTransitions.isEmpty() || !_cursorX || !_activeTime || !_cursorY || plotWidth <= 0)
        return std::nullopt;
    const double mid = _chartHeight() / 2 + plotTop;
    // Transitions are marked around the middle of the plot's height, so the cursor has to be
    // within 12 pixels of it.
    if (std::abs(*_cursorY - mid) > 12)
        return std::nullopt;
    const qint64 span = _spanMs();
    // Ten pixels expressed as time: 24 hours on 800 pixels give 18 minutes. This keeps out
    // transitions far beyond the visible range, which _xForTime puts on the edge where they would
    // pass the pixel check.
    const qint64 tolerance = std::clamp<qint64>(std::llround(double(span) / plotWidth * 10), 1, span);
    NearestPick<AnalyticsStageTransition> pick;
    for (const AnalyticsStageTransition &t : _inputs.stageTransitions) {
        const qint64 timeDistance = std::abs(millisBetween(t.time, *_activeTime));
        if (timeDistance > tolerance)
            continue;
        const double pixels = std::abs(_xForTime(t.time, plotWidth, double(span)) - *_cursorX);
        if (pixels <= 10)
            pick.offer(t, pixels, timeDistance);
    }
    return pick.best;
}

// Each manual series offers its point nearest the active time, and the closest of these within 4
// pixels wins. The cursor's height plays no part.
std::optional<std::pair<AnalyticsChartPoint, AnalyticsChartSeries>> AnalyticsPlotCanvas::_manualPointUnderCursor() const
{
    const double plotWidth = _plotWidth();
    if (!_cursorX || !_activeTime || plotWidth <= 0)
        return std::nullopt;
    const qint64 span = _spanMs();
    const qint64 tolerance = std::clamp<qint64>(std::llround(double(span) / plotWidth * 4), 1, span);
    NearestPick<std::pair<AnalyticsChartPoint, AnalyticsChartSeries>> pick;
    for (const AnalyticsChartSeries &s : _inputs.series) {
        if (s.sourceType != SourceType::manual)
            continue;
        const auto point = nearestPoint(s, *_activeTime);
        if (!point)
            continue;
        const qint64 timeDistance = std::abs(millisBetween(point->time, *_activeTime));
        if (timeDistance > tolerance)
            continue;
        const double pixels = std::abs(_xForTime(point->time, plotWidth, double(span)) - *_cursorX);
        if (pixels <= 4)
            pick.offer(std::make_pair(*point, s), pixels, timeDistance);
    }
    return pick.best;
}

// A stage transition under the cursor takes over the whole label. Otherwise the time is worked out
// first, and a manual point under the cursor adds its heading and value above it.
QString AnalyticsPlotCanvas::timeLabelText() const
{
    if (const auto transition = _stageTransitionUnderCursor())
        return translate(QStringLiteral("new_stage")) + QLatin1Char('\n') + transition->label + QLatin1Char('\n')
            + dayMonthTime(transition->time);
    if (!_activeTime)
        return {};
    // Each series' points are sorted by time: its last one is its latest.
    std::optional<DateTime> latest;
    for (const AnalyticsChartSeries &s : _inputs.series) {
        if (!s.points.isEmpty() && (!latest || s.points.last().time > *latest))
            latest = s.points.last().time;
    }
    QString timeText;
    // The division drops the seconds, so a distance of 2 minutes 59 seconds still counts as 2
    // below.
    const qint64 minutesFromNow =
        std::abs(GrowingAreaTimeConverter::now().microsecondsSince(*_activeTime)) / DateTime::microsecondsPerMinute;
    // The times must be exactly equal, which is what snapping to a point yields; a cursor merely
    // close to the latest point shows a clock time.
    if (latest && *latest == *_activeTime && minutesFromNow <= 2)
        timeText = translate(QStringLiteral("right_now"));
    else if (_inputs.selectedRange == RangeKeys::hours12)
        timeText = twoDigitNumber(_activeTime->hour()) + QLatin1Char(':') + twoDigitNumber(_activeTime->minute());
    else
        timeText = dayMonthTime(*_activeTime);
    if (const auto manual = _manualPointUnderCursor()) {
        QString value = formatAnalyticsValue(manual->first.value);
        if (!manual->second.unit.trimmed().isEmpty())
            value += QLatin1Char(' ') + manual->second.unit;
        return translate(QStringLiteral("manual_input")) + QLatin1Char('\n') + value + QLatin1Char('\n') + timeText;
    }
    return timeText;
}

// The inverse of the mapping in _syncActiveCursorToSelectedSeries: with bounds 10 to 30 and a
// height of 400, a cursor 100 below plotTop reads 10 + 300 / 400 * 20 = 25.
QString AnalyticsPlotCanvas::valueLabelText() const
{
    const double h = _chartHeight();
    if (!_cursorY || h <= 0)
        return {};
    const AxisBounds bounds = plotAxisBounds();
    const double y = std::clamp(*_cursorY, plotTop, plotTop + h);
    return formatAnalyticsValue(bounds.min + (plotTop + h - y) / h * (bounds.max - bounds.min));
}

// Later items cover earlier ones: stage marks, the box for missing data, the hint, then the time
// and value labels.
void AnalyticsPlotCanvas::_paintOverlays(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const double plotWidth = _plotWidth();
    const double h = _chartHeight();
    const double span = double(_spanMs());
    const TextStyle small = KitText::style(Qt::black, 10, 300);

    if (plotWidth > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xFF828282u));
        for (const AnalyticsStageTransition &t : _inputs.stageTransitions)
            painter.drawEllipse(QRectF(_xForTime(t.time, plotWidth, span) - 10, h / 2 + plotTop - 10, 13, 13));
        painter.setBrush(Qt::NoBrush);
    }
    if (_inputs.noMoreDataBefore && plotWidth > 0 && _inputs.visibleStart <= *_inputs.noMoreDataBefore
        && *_inputs.noMoreDataBefore <= _inputs.visibleEnd) {
        // Centred in the plot; on one lower than 44 pixels the next check aligns the box with the
        // bottom and lets it rise above the top.
        double top = std::max(plotTop, (h - 44) / 2 + plotTop);
        if (top + 44 > h + plotTop)
            top = h + plotTop - 44;
        // Canvases narrower than 154 pixels move the box left to keep it whole: at 140 it starts
        // at 56.
        drawMarkerBox(painter, QRectF(std::min(70.0, width() - 84.0), top, 84, 44),
                translate(QStringLiteral("no_more_data")), small);
    }
    if (_holdHintVisible && _cursorX && _activeTime && !_valuesOverlayVisible) {
        const QString hint = translate(QStringLiteral("analytics_plot_overlay_hint"));
        const QFontMetricsF metrics = KitText::metrics(small);
        // Wrapping is measured at 224 pixels but drawn across 248, so the drawn text needs no more
        // lines than the box was sized for.
        const QRectF textBox = metrics.boundingRect(QRectF(0, 0, 248 - 24, 200), Qt::TextWordWrap, hint);
        const double boxHeight = textBox.height() + 20;
        drawMarkerBox(painter, QRectF((width() - 248) / 2.0, (height() - boxHeight) / 2, 248, boxHeight), hint, small);
    }
    if (_activeTime && _cursorX) {
        const QString text = timeLabelText();
        const QSizeF size = markerSize(text);
        // Centred on the cursor but kept 2 pixels from the sides: a label 100 wide at cursor 30
        // starts at 2, not -20. The inner maximum keeps the clamp bounds in order when the label
        // is wider than the canvas.
        const double left = std::clamp(*_cursorX - size.width() / 2, 2.0, std::max(2.0, width() - size.width() - 2));
        drawMarkerBox(painter, QRectF(QPointF(left, h + plotTop - size.height() / 2), size), text, markerStyle());
        if (_cursorY) {
            const QString value = valueLabelText();
            const QSizeF valueSize = markerSize(value);
            // The value label follows the cursor's height along the left side and stays within the
            // plot; if it is taller than the plot, the bottom edge decides.
            double top = std::max(plotTop, *_cursorY - valueSize.height() / 2);
            if (top + valueSize.height() > h + plotTop)
                top = h + plotTop - valueSize.height();
            drawMarkerBox(painter, QRectF(QPointF(0, top), valueSize), value, markerStyle());
        }
    }
}
