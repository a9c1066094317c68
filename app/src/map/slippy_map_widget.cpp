/*
 * Keeps a geographic centre and a fractional zoom, and derives the view from them in projected
 * pixels: the top left corner is the projected centre minus half the widget's size. Mouse and
 * wheel handlers change the camera and schedule a repaint. Painting draws the tiles that are
 * already cached, then requests the others, and each arrival at the current tile level schedules
 * the next repaint. Columns stay unwrapped for placing tiles on screen and are wrapped for talking
 * to the provider.
 */
#include "map/slippy_map_widget.h"

#include "map/tile_consts.h"
#include "map/tile_provider.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr double dragThreshold = 4;
const QColor background(0xE8, 0xE8, 0xE8);

} // namespace

SlippyMapWidget::SlippyMapWidget(Options options, QWidget *parent)
    : SlippyMapWidget(std::move(options), TileConsts::buildNetworkTileProvider(), parent)
{
}

SlippyMapWidget::SlippyMapWidget(Options options, TileProvider &tiles, QWidget *parent)
    : QWidget(parent)
    , _options(std::move(options))
    , _tiles(tiles)
    , _center(_options.initialCenter)
    , _zoom(std::clamp(_options.initialZoom, minCameraZoom, maxCameraZoom))
{
    setMouseTracking(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (!_options.markerIcon.isEmpty())
        _markerIcon = new QSvgRenderer(_options.markerIcon, this);
    connect(&_tiles, &TileProvider::tileLoaded, this, [this](const TileId &tile) {
        if (tile.zoom == tileZoom())
            update();
    });
    // A failure is remembered before the repaint it causes; otherwise that paint would request the
    // same tile again at once, and a dead tile would loop.
    connect(&_tiles, &TileProvider::tileFailed, this, [this](const TileId &tile) {
        if (tile.zoom == tileZoom()) {
            _failed.insert(tile);
            update();
        }
    });
}

SlippyMapWidget::~SlippyMapWidget() = default;

// Tiles exist for whole levels only, so the nearest one is drawn scaled: zoom 4.4 shows level 4
// enlarged by 2^0.4, about 1.32, and zoom 4.6 shows level 5 shrunk to about 0.76.
int SlippyMapWidget::tileZoom() const
{
    return int(std::lround(_zoom));
}

QPointF SlippyMapWidget::centerPixel() const
{
    return WebMercator::project(_center, _zoom);
}

MapPoint SlippyMapWidget::pointAt(const QPointF &viewPosition) const
{
    const QPointF viewCenter(width() / 2.0, height() / 2.0);
    return WebMercator::unproject(centerPixel() + (viewPosition - viewCenter), _zoom);
}

QPointF SlippyMapWidget::positionOf(const MapPoint &point) const
{
    const QPointF viewCenter(width() / 2.0, height() / 2.0);
    return WebMercator::project(point, _zoom) - centerPixel() + viewCenter;
}

void SlippyMapWidget::moveCamera(const MapPoint &point, std::optional<double> zoom, QPointF offset)
{
    // The zoom has to change before the projections below, since the offset counts in pixels of
    // the new zoom.
    if (zoom)
        _zoom = std::clamp(*zoom, minCameraZoom, maxCameraZoom);
    // The point shows at centre + offset, so the centre lies at the point − offset.
    _center = WebMercator::unproject(WebMercator::project(point, _zoom) - offset, _zoom);
    update();
    emit cameraMoved();
}

void SlippyMapWidget::setMarker(std::optional<MapPoint> point)
{
    _marker = point;
    update();
}

QList<TileId> SlippyMapWidget::visibleTiles() const
{
    const int z = tileZoom();
    const double scale = std::exp2(_zoom - z);
    const double tile = WebMercator::tileSize * scale;
    const QPointF topLeft = WebMercator::project(_center, _zoom) - QPointF(width() / 2.0, height() / 2.0);
    const int count = 1 << z;
    // Columns are not limited to the world: a view across its left edge yields −1, which is drawn
    // left of column 0 and wrapped before it is looked up.
    const int firstX = int(std::floor(topLeft.x() / tile));
    const int lastX = int(std::floor((topLeft.x() + width()) / tile));
    // Rows do not repeat, so they are cut to 0 … count − 1, which is 0 … 3 at level 2. A view
    // wholly beyond the top or bottom gives an empty list.
    const int firstY = std::max(0, int(std::floor(topLeft.y() / tile)));
    const int lastY = std::min(count - 1, int(std::floor((topLeft.y() + height()) / tile)));
    QList<TileId> tiles;
    for (int y = firstY; y <= lastY; ++y)
        for (int x = firstX; x <= lastX; ++x)
            tiles.append({z, x, y});
    return tiles;
}

void SlippyMapWidget::requestMissing(const QList<TileId> &tiles)
{
    // Holds wrapped tiles, the form in which _failed stores them. Since these are all of the
    // current level, a change of level also clears the failures of the old one.
    QSet<TileId> inView;
    for (const TileId &tile : tiles) {
        const TileId wrapped{tile.zoom, WebMercator::wrapColumn(tile.x, tile.zoom), tile.y};
        inView.insert(wrapped);
        if (_failed.contains(wrapped) || _tiles.isLoading(wrapped) || _tiles.cached(wrapped))
            continue;
        _tiles.request(wrapped);
    }
    // A failed tile that left the view is asked for again when it comes back.
    for (auto it = _failed.begin(); it != _failed.end();) {
        if (!inView.contains(*it))
            it = _failed.erase(it);
        else
            ++it;
    }
}

void SlippyMapWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), background);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int z = tileZoom();
    const double tile = WebMercator::tileSize * std::exp2(_zoom - z);
    const QPointF topLeft = WebMercator::project(_center, _zoom) - QPointF(width() / 2.0, height() / 2.0);
    const QList<TileId> tiles = visibleTiles();
    for (const TileId &id : tiles) {
        const TileId wrapped{id.zoom, WebMercator::wrapColumn(id.x, id.zoom), id.y};
        // The wrapped id finds the image while the unwrapped id.x places it. A tile that is not
        // cached yet leaves the background showing.
        if (const auto image = _tiles.cached(wrapped))
            painter.drawImage(QRectF(id.x * tile - topLeft.x(), id.y * tile - topLeft.y(), tile, tile), *image);
    }
    if (_marker) {
        const QPointF at = positionOf(*_marker);
        const QSizeF size = _options.markerSize;
        const QRectF box(at.x() - size.width() / 2, at.y() - size.height() / 2, size.width(), size.height());
        // Without an icon, or with an SVG that did not load, a dot is drawn; the default 30 px box
        // less 6 px on each side makes it 18 px wide.
        if (_markerIcon && _markerIcon->isValid()) {
            _markerIcon->render(&painter, box);
        } else {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(Qt::white, 3));
            painter.setBrush(QColor(0x73, 0x6C, 0xED));
            painter.drawEllipse(box.adjusted(6, 6, -6, -6));
        }
    }
    // The painter is finished first because a request answered from disk emits tileLoaded before
    // it returns.
    painter.end();
    requestMissing(tiles);
    // The zero timer lets slots of ready() run outside the paint event; _readyScheduled keeps a
    // second paint from queueing the signal again before the timer fires.
    if (!_ready && !_readyScheduled) {
        _readyScheduled = true;
        QTimer::singleShot(0, this, [this] {
            _ready = true;
            emit ready();
        });
    }
}

void SlippyMapWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    emit pointerDown();
    // A set _pressPosition also means that the left button is held on the map; moves and releases
    // without it are ignored.
    _pressPosition = event->position();
    _lastDragPosition = event->position();
    _dragging = false;
}

void SlippyMapWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!_pressPosition)
        return;
    // The threshold counts only until dragging starts. After a press at x = 100, a move to 103
    // does nothing, and one to 105 pans the full 5 px because _lastDragPosition still holds the
    // press.
    if (!_dragging && QLineF(*_pressPosition, event->position()).length() < dragThreshold)
        return;
    _dragging = true;
    const QPointF delta = event->position() - _lastDragPosition;
    _lastDragPosition = event->position();
    // Dragging right has to bring in what lies to the left, so the centre moves against the
    // pointer.
    _center = WebMercator::unproject(centerPixel() - delta, _zoom);
    update();
    emit cameraMoved();
}

void SlippyMapWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !_pressPosition)
        return;
    const bool wasTap = !_dragging;
    _pressPosition.reset();
    _dragging = false;
    if (wasTap)
        emit tapped(pointAt(event->position()));
}

// Qt delivers the second press as this event instead of a press, so _pressPosition stays empty and
// the second release reports no tap; the first click has already reported one.
void SlippyMapWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        zoomAround(event->position(), std::round(_zoom) + 1);
}

void SlippyMapWidget::wheelEvent(QWheelEvent *event)
{
    if (!_options.wheelZoom) {
        // An ignored wheel event goes on to the parent widget, so a page around the map can
        // scroll.
        event->ignore();
        return;
    }
    // One notch of a common wheel is 120, so 240 zooms in by two levels and −120 out by one.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        zoomAround(event->position(), std::round(_zoom) + steps);
    event->accept();
}

void SlippyMapWidget::zoomAround(const QPointF &viewPosition, double zoom)
{
    const double target = std::clamp(zoom, minCameraZoom, maxCameraZoom);
    // The anchor is read at the old zoom, before moveCamera changes it. With the pointer 100 px
    // right of the centre, the same place is again 100 px right of it afterwards.
    const MapPoint anchor = pointAt(viewPosition);
    const QPointF viewCenter(width() / 2.0, height() / 2.0);
    moveCamera(anchor, target, viewPosition - viewCenter);
}
