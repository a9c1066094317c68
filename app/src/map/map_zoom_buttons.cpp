/*
 * Paints three stacked square cells on a translucent strip and turns a left-button release into a
 * camera move by dividing the pointer's y by the cell height. Painting, size hint and hit test
 * share that height and the same order from top to bottom, so a change to one has to be made in
 * the others. The actions end in the map's moveCamera.
 */
#include "map/map_zoom_buttons.h"

#include "common/widgets/kit_icons.h"
#include "map/slippy_map_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>

namespace {

const std::array<QString, 3> icons{QStringLiteral(":/assets/images/maps/zoom_in.svg"),
                                   QStringLiteral(":/assets/images/maps/zoom_out.svg"),
                                   QStringLiteral(":/assets/images/maps/location_pin.svg")};

} // namespace

MapZoomButtons::MapZoomButtons(SlippyMapWidget &map, double minZoom, double maxZoom,
                               std::function<std::optional<MapPoint>()> selectedPoint, QWidget *parent)
    : QWidget(parent)
    , _map(map)
    , _minZoom(minZoom)
    , _maxZoom(maxZoom)
    , _selectedPoint(std::move(selectedPoint))
{
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
}

QSize MapZoomButtons::sizeHint() const
{
    return {stripWidth, buttonSize * 3};
}

void MapZoomButtons::zoomBy(double step)
{
    if (!_map.isReady())
        return;
    // Starting from 18.5 with an upper limit of 19, a step of 1 stops at 19; std::clamp needs
    // _minZoom not to exceed _maxZoom.
    const double zoom = std::clamp(_map.zoom() + step, _minZoom, _maxZoom);
    _map.moveCamera(_map.center(), zoom);
}

void MapZoomButtons::zoomIn()
{
    zoomBy(1);
}

void MapZoomButtons::zoomOut()
{
    zoomBy(-1);
}

void MapZoomButtons::moveToSelected()
{
    if (!_map.isReady())
        return;
    // Calling an empty std::function would throw, so it is tested first. Without a point the
    // camera stays; with one, the current zoom is kept.
    if (const auto point = _selectedPoint ? _selectedPoint() : std::nullopt)
        _map.moveCamera(*point);
}

void MapZoomButtons::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath strip;
    const QRectF box = rect();
    const qreal r = 12;
    strip.moveTo(box.right(), box.top());
    strip.lineTo(box.left() + r, box.top());
    strip.quadTo(box.left(), box.top(), box.left(), box.top() + r);
    strip.lineTo(box.left(), box.bottom() - r);
    strip.quadTo(box.left(), box.bottom(), box.left() + r, box.bottom());
    strip.lineTo(box.right(), box.bottom());
    strip.closeSubpath();
    painter.fillPath(strip, QColor(0, 0, 0, int(0.45 * 255)));
    for (int i = 0; i < 3; ++i) {
        // The cell is inset by (45 − 42) / 2 = 1.5 px; cell 1 spans y 42 to 84, which puts its 22
        // px icon at y 52 to 74.
        const QRectF cell((stripWidth - buttonSize) / 2.0, i * buttonSize, buttonSize, buttonSize);
        const QRectF icon(cell.center().x() - 11, cell.center().y() - 11, 22, 22);
        KitIcon{icons[std::size_t(i)], Qt::white}.paint(painter, icon);
    }
}

void MapZoomButtons::mousePressEvent(QMouseEvent *event)
{
    // Presses on the buttons never reach the map below.
    event->accept();
}

void MapZoomButtons::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing outside the strip cancels the click. The check also bounds the division below: y =
    // 50 gives 1, zoom out.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    switch (int(event->position().y()) / buttonSize) {
    case 0: zoomIn(); break;
    case 1: zoomOut(); break;
    default: moveToSelected(); break;
    }
}
