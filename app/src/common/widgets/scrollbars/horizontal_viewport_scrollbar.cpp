/*
 * Draws a horizontal scrollbar and turns mouse input into values for another QScrollBar, the
 * controller. Painting, taps and drags share one calculation, geometry(), which derives the thumb
 * from the widths in the options and the controller's current value. A press records where it
 * began and the offset at that moment; moves and the release then decide between arrow step, tap
 * and drag. The new value goes to the controller, whose signal brings the repaint, so the thumb
 * has no position of its own to keep in step.
 */
#include "common/widgets/scrollbars/horizontal_viewport_scrollbar.h"

#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

constexpr double minimumThumb = 24;

} // namespace

HorizontalViewportScrollbar::HorizontalViewportScrollbar(QScrollBar *controller, Options options, QWidget *parent)
    : QWidget(parent)
    , _options(std::move(options))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setController(controller);
    _refreshShown();
}

// With a 424 wide bar, arrows of 12, a viewport of 400 and content of 1000, the track is 400, the
// range 600 and the thumb 0.4 * 400 = 160, which leaves 240 of travel. An offset of 300 is half
// the range, so the thumb starts at 120.
HorizontalViewportScrollbar::Geometry HorizontalViewportScrollbar::geometryFor(double barWidth, double viewportWidth,
                                                                               double contentWidth, double arrowWidth,
                                                                               std::optional<double> offset)
{
    Geometry g;
    g.range = std::max(0.0, contentWidth - viewportWidth);
    g.track = std::max(0.0, barWidth - 2 * arrowWidth);
    const double proportional = contentWidth > 0 ? viewportWidth / contentWidth * g.track : g.track;
    // A track narrower than the minimum thumb is filled by the thumb.
    g.thumb = std::clamp(proportional, std::min(minimumThumb, g.track), g.track);
    g.travel = std::max(0.0, g.track - g.thumb);
    // An absent offset puts the thumb at the left end.
    g.offset = offset ? std::clamp(*offset, 0.0, g.range) : 0.0;
    g.thumbLeft = g.range > 0 ? g.offset / g.range * g.travel : 0.0;
    return g;
}

HorizontalViewportScrollbar::Geometry HorizontalViewportScrollbar::geometry() const
{
    std::optional<double> offset;
    if (_controller)
        offset = _controller->value();
    return geometryFor(width(), _options.viewportWidth, _options.contentWidth, _options.arrowWidth, offset);
}

bool HorizontalViewportScrollbar::isShown() const
{
    return _options.contentWidth - _options.viewportWidth > 0;
}

void HorizontalViewportScrollbar::setWidths(double viewportWidth, double contentWidth)
{
    _options.viewportWidth = viewportWidth;
    _options.contentWidth = contentWidth;
    _refreshShown();
    update();
}

void HorizontalViewportScrollbar::setController(QScrollBar *controller)
{
    // Drops the connections to the previous bar, which would otherwise go on repainting this one.
    // It also keeps a second call with the same controller from connecting it twice.
    if (_controller)
        _controller->disconnect(this);
    _controller = controller;
    if (_controller) {
        // Scrolling done elsewhere, such as by the table itself, reaches the thumb through these
        // signals too.
        connect(_controller, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
        connect(_controller, &QScrollBar::rangeChanged, this, qOverload<>(&QWidget::update));
    }
    update();
}

QSize HorizontalViewportScrollbar::sizeHint() const
{
    return QSize(int(4 * _options.arrowWidth), isShown() ? int(_options.height) : 0);
}

void HorizontalViewportScrollbar::_refreshShown()
{
    // A fixed height of zero gives the space back to the layout when the content fits, so this has
    // to run after every change of the widths.
    setFixedHeight(isShown() ? int(_options.height) : 0);
    updateGeometry();
}

// Needs a controller: the callers check for one first. The limits are the controller's own, not
// the range computed from the options, and the offset is rounded to the nearest whole value.
void HorizontalViewportScrollbar::_jumpTo(double offset)
{
    const double clamped = std::clamp(offset, double(_controller->minimum()), double(_controller->maximum()));
    _controller->setValue(int(std::lround(clamped)));
}

void HorizontalViewportScrollbar::_stepScroll(double step)
{
    if (!_controller)
        return;
    _jumpTo(_controller->value() + step);
}

void HorizontalViewportScrollbar::_jumpToTap(double x)
{
    const Geometry g = geometry();
    if (!_controller || g.track <= 0)
        return;
    // The thumb is centred on the tap but kept on the track. In a track of 400 with a thumb of
    // 160, a tap at 200 puts its left edge at 120 of 240, which scrolls to half the range.
    const double thumbLeft = std::clamp(x - g.thumb / 2, 0.0, g.travel);
    const double fraction = g.travel > 0 ? thumbLeft / g.travel : 0.0;
    _jumpTo(fraction * g.range);
}

void HorizontalViewportScrollbar::_dragBy(double travel)
{
    const Geometry g = geometry();
    if (!_controller || g.travel <= 0 || g.range <= 0)
        return;
    // Pointer distance is scaled from thumb travel to content: with a range of 600 and a travel of
    // 240, dragging 24 pixels scrolls 60. The early return above keeps the divisor from being
    // zero.
    _jumpTo(_pressOffset + travel * g.range / g.travel);
}

void HorizontalViewportScrollbar::mousePressEvent(QMouseEvent *event)
{
    if (!isShown() || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const double x = event->position().x();
    if (x < _options.arrowWidth)
        _press = Press::LeftArrow;
    else if (x >= width() - _options.arrowWidth)
        _press = Press::RightArrow;
    else
        _press = Press::Track;
    _pressX = x;
    _pressOffset = _controller ? _controller->value() : 0;
    _dragging = false;
    event->accept();
}

void HorizontalViewportScrollbar::mouseMoveEvent(QMouseEvent *event)
{
    if (_press != Press::Track)
        return;
    const double x = event->position().x();
    // Shorter movements remain a tap. Once the threshold is passed, the full distance from the
    // press counts, and the gesture stays a drag even if the pointer comes back.
    if (!_dragging && std::abs(x - _pressX) >= QApplication::startDragDistance())
        _dragging = true;
    if (_dragging)
        _dragBy(x - _pressX);
    event->accept();
}

void HorizontalViewportScrollbar::mouseReleaseEvent(QMouseEvent *event)
{
    const Press press = _press;
    _press = Press::None;
    const double x = event->position().x();
    event->accept();
    // An arrow steps only when the release is still on its side, so sliding away cancels it. A tap
    // uses the point of the press, less the left arrow's width, because _jumpToTap counts from the
    // start of the track.
    if (press == Press::LeftArrow && x < _options.arrowWidth)
        _stepScroll(-_options.step);
    else if (press == Press::RightArrow && x >= width() - _options.arrowWidth)
        _stepScroll(_options.step);
    else if (press == Press::Track && !_dragging)
        _jumpToTap(_pressX - _options.arrowWidth);
    _dragging = false;
}

void HorizontalViewportScrollbar::paintEvent(QPaintEvent *)
{
    if (!isShown())
        return;
    QPainter painter(this);
    const QColor fill = KitColors::page;
    const double arrow = _options.arrowWidth;
    // The half-pixel inset keeps the one-pixel outline inside the widget.
    const QRectF bar = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(_options.color, 1));
    painter.setBrush(fill);
    painter.drawRect(bar);

    const Geometry g = geometry();
    painter.setBrush(KitColors::inactive);
    // thumbLeft is measured from the track, hence the added arrow width. The lower limit of zero
    // covers a bar with no room for a track, where the thumb is 0 wide.
    painter.drawRect(QRectF(arrow + g.thumbLeft + 0.5, 0.5, std::max(0.0, g.thumb - 1), height() - 1.0));

    for (bool left : {true, false}) {
        const QRectF box(left ? 0.5 : width() - arrow + 0.5, 0.5, arrow - 1, height() - 1.0);
        painter.setBrush(fill);
        painter.drawRect(box);
        const QRectF icon(box.center().x() - 5, box.center().y() - 5, 10, 10);
        KitIcon{left ? KitIcons::chevronLeft : KitIcons::chevronRight, _options.color}.paint(painter, icon);
    }
}
