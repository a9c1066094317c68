/*
 * Turns a viewport, a content length and an offset into a painted thumb, and presses and drags
 * back into offsets. `ScrollbarGeometry` does the arithmetic; the widget feeds it from
 * `setExtents` and `resizeEvent`. Input does not move the thumb directly: it emits
 * `offsetRequested`, and the thumb moves once `setExtents` is called with the new offset.
 */
#include "household_registry/household_registry_table/table_scrollbar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

double ScrollbarGeometry::maxOffset() const
{
    return std::max(0.0, content - viewport);
}

// The thumb takes the share of the track that the viewport takes of the content: 300 of 1200 on a
// track of 260 gives 65, unless `minThumb` is larger.
double ScrollbarGeometry::thumbLength() const
{
    if (content <= 0 || track <= 0)
        return 0;
    // A track shorter than the minimum thumb is filled by the thumb.
    return std::clamp(viewport / content * track, std::min(minThumb, track), track);
}

double ScrollbarGeometry::thumbStart() const
{
    const double max = maxOffset();
    if (max <= 0)
        return 0;
    const double free = std::max(0.0, track - thumbLength());
    // In that example the largest offset is 900 and the thumb has 195 free, so offset 450 puts its
    // start at 97.5.
    return std::clamp(offset, 0.0, max) / max * free;
}

double ScrollbarGeometry::offsetForPress(double position) const
{
    const double free = std::max(0.0, track - thumbLength());
    if (free <= 0)
        return 0;
    const double start = std::clamp(position - thumbLength() / 2, 0.0, free);
    return start / free * maxOffset();
}

double ScrollbarGeometry::offsetForDrag(double startOffset, double delta) const
{
    const double free = std::max(0.0, track - thumbLength());
    if (free <= 0)
        return startOffset;
    // Each pixel dragged is worth `maxOffset() / free`, about 4.6 in that example. The delta
    // counts from the drag's start, so clamping at an end loses nothing when the pointer comes
    // back.
    return std::clamp(startOffset + delta * maxOffset() / free, 0.0, largestOffset());
}

TableScrollbar::TableScrollbar(Qt::Orientation orientation, QWidget *parent)
    : QWidget(parent)
    , _orientation(orientation)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TableScrollbar::setExtents(double viewport, double content, double offset, double limit)
{
    _geometry.viewport = viewport;
    _geometry.content = content;
    _geometry.offset = offset;
    _geometry.limit = limit;
    setVisible(_geometry.isNeeded());
    update();
}

void TableScrollbar::resizeEvent(QResizeEvent *)
{
    const int length = _orientation == Qt::Horizontal ? width() : height();
    // The track is what remains between the two arrows, and never negative in a very short bar.
    _geometry.track = std::max(0, length - 2 * arrowLength);
}

double TableScrollbar::along(const QPointF &point) const
{
    // Zero is the start of the track, so the first arrow gives negative positions and the last one
    // positions beyond `track`.
    return (_orientation == Qt::Horizontal ? point.x() : point.y()) - arrowLength;
}

void TableScrollbar::request(double offset)
{
    emit offsetRequested(std::clamp(offset, 0.0, _geometry.largestOffset()));
}

void TableScrollbar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bar = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QColor(0xDC, 0xDC, 0xDC));
    painter.setBrush(QColor(0xFD, 0xFD, 0xFD));
    painter.drawRoundedRect(bar, 4, 4);

    const bool horizontal = _orientation == Qt::Horizontal;
    const double start = arrowLength + _geometry.thumbStart();
    const double length = _geometry.thumbLength();
    const QRectF thumb = horizontal ? QRectF(start, 1, length, height() - 2) : QRectF(1, start, width() - 2, length);
    painter.setPen(QColor(0xDC, 0xDC, 0xDC));
    painter.setBrush(QColor(0xF1, 0xF1, 0xF1));
    painter.drawRoundedRect(thumb, 3, 3);

    // Small triangles as the step arrows, in the bar's border colour.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xDC, 0xDC, 0xDC));
    const double t = horizontal ? height() : width();
    // `at` is where the arrow's square begins along the bar; `forward` points the tip right or
    // down.
    const auto triangle = [&](double at, bool forward) {
        QPainterPath path;
        const double c = t / 2;
        const double s = 2.5;
        if (horizontal) {
            const double x = at + arrowLength / 2.0;
            path.moveTo(forward ? x + s : x - s, c);
            path.lineTo(forward ? x - s : x + s, c - s);
            path.lineTo(forward ? x - s : x + s, c + s);
        } else {
            const double y = at + arrowLength / 2.0;
            path.moveTo(c, forward ? y + s : y - s);
            path.lineTo(c - s, forward ? y - s : y + s);
            path.lineTo(c + s, forward ? y - s : y + s);
        }
        path.closeSubpath();
        painter.drawPath(path);
    };
    triangle(0, false);
    triangle((horizontal ? width() : height()) - arrowLength, true);
}

void TableScrollbar::mousePressEvent(QMouseEvent *event)
{
    const double position = along(event->position());
    // Arrow presses return before `_dragging` is set, so moving with the button held does not
    // scroll.
    if (position < 0) {
        request(_geometry.offset - arrowStep);
        return;
    }
    if (position > _geometry.track) {
        request(_geometry.offset + arrowStep);
        return;
    }
    // Anywhere on the track, the thumb included: its centre comes under the pointer, and a drag
    // from there moves it one for one.
    const double offset = std::clamp(_geometry.offsetForPress(position), 0.0, _geometry.largestOffset());
    _dragging = true;
    _dragStartPosition = position;
    // The drag starts from the offset being requested, since `_geometry.offset` holds the old one
    // until `setExtents` runs.
    _dragStartOffset = offset;
    request(offset);
}

void TableScrollbar::mouseMoveEvent(QMouseEvent *event)
{
    if (_dragging)
        request(_geometry.offsetForDrag(_dragStartOffset, along(event->position()) - _dragStartPosition));
}

void TableScrollbar::mouseReleaseEvent(QMouseEvent *)
{
    _dragging = false;
}
