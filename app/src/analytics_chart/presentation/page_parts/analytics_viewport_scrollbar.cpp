/*
 * Draws a track with a thumb for the visible time window and turns mouse input on it into time
 * shifts. Painting and the mouse handlers get their pixels from geometryFor, which works on the
 * times in _inputs. The widget does not move the window itself: it calls _onShift with a relative
 * shift and learns the result when setInputs brings new times. During a drag _dragThumbLeft holds
 * the thumb's place and _lastAppliedThumbLeft the place already reported; a release clears both.
 */
#include "analytics_chart/presentation/page_parts/analytics_viewport_scrollbar.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
// The track starts under the plot's time axis.
constexpr int scrollbarIndent = 58;
} // namespace

AnalyticsViewportScrollbar::AnalyticsViewportScrollbar(Shift onShift, QWidget *parent)
    : QWidget(parent)
    , _onShift(std::move(onShift))
{
    setObjectName(QStringLiteral("analytics_viewport_scrollbar"));
    setCursor(Qt::SizeHorCursor);
    setFixedHeight(8);
}

// With 10 h loaded, a 2 h window starting 4 h in and a 500 px track, the thumb is 100 px wide,
// maxLeft is 400, 8 h can be scrolled and the thumb sits at 4/8 of 400, that is 200. A given
// dragThumbLeft replaces only that last step.
std::optional<AnalyticsViewportScrollbar::Geometry> AnalyticsViewportScrollbar::geometryFor(
    const Inputs &in, double trackWidth, std::optional<double> dragThumbLeft)
{
    if (!in.bufferStart || !in.bufferEnd || !in.visibleStart || !in.visibleEnd || trackWidth <= 0)
        return std::nullopt;
    const qint64 window = in.visibleEnd->microsecondsSince(*in.visibleStart);
    if (window <= 0 || in.bufferEnd->microsecondsSince(*in.bufferStart) <= 0)
        return std::nullopt;
    // Loaded data may reach past the present, and the part after now does not count as scrollable.
    // The span is checked again below because this cut can leave nothing.
    const DateTime effectiveEnd = *in.bufferEnd > in.now ? in.now : *in.bufferEnd;
    const qint64 total = effectiveEnd.microsecondsSince(*in.bufferStart);
    if (total <= 0 || total - window <= 0)
        return std::nullopt;
    Geometry g;
    g.scrollableMicros = total - window;
    g.offsetMicros = in.visibleStart->microsecondsSince(*in.bufferStart);
    // The lower bound is min(minThumb, trackWidth) because std::clamp needs its low bound not
    // above its high one, which a track under 18 px would break. Such a track gives maxLeft 0, so
    // callers test maxLeft before dividing by it.
    g.thumbWidth = std::clamp(std::clamp(double(window) / double(total), 0.0, 1.0) * trackWidth, std::min(minThumb, trackWidth),
                              trackWidth);
    g.maxLeft = std::max(0.0, trackWidth - g.thumbWidth);
    const double left =
        dragThumbLeft.value_or(g.maxLeft * std::clamp(double(g.offsetMicros) / double(g.scrollableMicros), 0.0, 1.0));
    g.thumbLeft = std::clamp(left, 0.0, g.maxLeft);
    return g;
}

void AnalyticsViewportScrollbar::setInputs(Inputs inputs)
{
    _inputs = std::move(inputs);
    setAttribute(Qt::WA_TransparentForMouseEvents, _inputs.valuesOverlayOpen);
    update();
}

std::optional<AnalyticsViewportScrollbar::Geometry> AnalyticsViewportScrollbar::currentGeometry() const
{
    // While dragging, the thumb follows the pointer even if new inputs arrive in between;
    // otherwise its place comes from the inputs.
    return geometryFor(_inputs, width() - scrollbarIndent, _dragging ? _dragThumbLeft : std::nullopt);
}

QSize AnalyticsViewportScrollbar::sizeHint() const
{
    return {scrollbarIndent + 100, 8};
}

void AnalyticsViewportScrollbar::paintEvent(QPaintEvent *)
{
    const auto g = currentGeometry();
    if (!g)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool open = _inputs.valuesOverlayOpen;
    if (open)
        painter.setOpacity(0.45);
    const double track = width() - scrollbarIndent;
    const QRectF trackRect(scrollbarIndent, 2, track, height() - 4);
    QColor trackColor(open ? 0xFFDCDCDCu : 0xFFF6F6F6u);
    trackColor.setAlphaF(0.55f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(trackColor);
    painter.drawRoundedRect(trackRect, trackRect.height() / 2, trackRect.height() / 2);
    painter.setBrush(QColor(open ? 0xFFDCDCDCu : 0xFFD9D9D9u));
    const QRectF thumb(scrollbarIndent + g->thumbLeft, 2, g->thumbWidth, height() - 4);
    painter.drawRoundedRect(thumb, thumb.height() / 2, thumb.height() / 2);
}

// Works from an absolute position: x = 100 with maxLeft 400 and 8 h to scroll means an offset of 2
// h, so a window now at 4 h is shifted by -2 h. A tap right of maxLeft counts as maxLeft.
void AnalyticsViewportScrollbar::_jumpToLocalX(double x)
{
    const auto g = geometryFor(_inputs, width() - scrollbarIndent, std::nullopt);
    if (!g || g->maxLeft <= 0)
        return;
    const double left = std::clamp(x, 0.0, g->maxLeft);
    _dragThumbLeft = left;
    _lastAppliedThumbLeft = left;
    const qint64 target = std::llround(left / g->maxLeft * double(g->scrollableMicros));
    if (target != g->offsetMicros && _onShift)
        _onShift(std::chrono::microseconds(target - g->offsetMicros), true);
}

void AnalyticsViewportScrollbar::_applyThumbLeft(double left, bool immediate)
{
    const auto g = geometryFor(_inputs, width() - scrollbarIndent, std::nullopt);
    if (!g || g->maxLeft <= 0)
        return;
    left = std::clamp(left, 0.0, g->maxLeft);
    _dragThumbLeft = left;
    const double delta = left - _lastAppliedThumbLeft.value_or(g->thumbLeft);
    // _lastAppliedThumbLeft stays as it is here, so steps too small to report add up until they
    // reach 0.1 px together.
    if (std::abs(delta) < 0.1) {
        update();
        return;
    }
    _lastAppliedThumbLeft = left;
    const qint64 shift = std::llround(double(g->scrollableMicros) * delta / g->maxLeft);
    if (shift != 0 && _onShift)
        _onShift(std::chrono::microseconds(shift), immediate);
    update();
}

// The steps of a drag were relative and rounded one by one. This compares the thumb's final place
// with the offset in the current inputs and reports what is left, before the drag state is
// cleared.
void AnalyticsViewportScrollbar::_settle()
{
    const auto g = geometryFor(_inputs, width() - scrollbarIndent, std::nullopt);
    if (_dragThumbLeft && g && g->maxLeft > 0) {
        const qint64 target = std::llround(*_dragThumbLeft / g->maxLeft * double(g->scrollableMicros));
        if (target != g->offsetMicros && _onShift)
            _onShift(std::chrono::microseconds(target - g->offsetMicros), true);
    }
    _dragThumbLeft.reset();
    _lastAppliedThumbLeft.reset();
    _dragging = false;
    update();
}

void AnalyticsViewportScrollbar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    _pressed = true;
    _pressX = _lastX = event->position().x();
    const double local = _pressX - scrollbarIndent;
    const auto g = geometryFor(_inputs, width() - scrollbarIndent, std::nullopt);
    _pressedOnThumb = g && local >= g->thumbLeft && local <= g->thumbLeft + g->thumbWidth;
    // A press on the track puts the thumb's left edge under the pointer at once; on the thumb
    // the jump waits for the release (a tap), so that a drag moves the thumb from where it
    // was grabbed.
    if (!_pressedOnThumb)
        _jumpToLocalX(local);
    _dragging = true;
    // A press on the thumb has not set a position yet, so the drag starts from where the thumb is
    // drawn. After a jump the position is set and must stay.
    if (const auto now = geometryFor(_inputs, width() - scrollbarIndent, std::nullopt); now && !_dragThumbLeft) {
        _dragThumbLeft = now->thumbLeft;
        _lastAppliedThumbLeft = now->thumbLeft;
    }
    update();
}

void AnalyticsViewportScrollbar::mouseMoveEvent(QMouseEvent *event)
{
    if (!_pressed || !_dragging)
        return;
    const double delta = event->position().x() - _lastX;
    _lastX = event->position().x();
    const auto g = geometryFor(_inputs, width() - scrollbarIndent, std::nullopt);
    if (!g || g->maxLeft <= 0 || std::abs(delta) < 0.1)
        return;
    _moved = true;
    _applyThumbLeft(_dragThumbLeft.value_or(g->thumbLeft) + delta, false);
}

void AnalyticsViewportScrollbar::mouseReleaseEvent(QMouseEvent *)
{
    if (!_pressed)
        return;
    _pressed = false;
    // A tap on the track has shifted already, one on the thumb shifts now; a drag settles
    // where it ended.
    const bool onThumb = std::exchange(_pressedOnThumb, false);
    // Reading a flag and clearing it in one step leaves nothing behind for the next press,
    // whichever way this method returns.
    if (std::exchange(_moved, false)) {
        _settle();
        return;
    }
    if (onThumb)
        _jumpToLocalX(_pressX - scrollbarIndent);
    _dragThumbLeft.reset();
    _lastAppliedThumbLeft.reset();
    _dragging = false;
    update();
}
