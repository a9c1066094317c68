/*
 * Shows the location step's map and keeps its marker and camera in step with the controller. A tap
 * is handed to the controller, and the marker effect and the two watchers react when its
 * properties change. Most camera moves go through safeMove, which defers them, and moveWithOffset
 * carries them out. A move asked for before the map is ready is dropped, so the ready handler
 * makes it again from the controller's current values.
 */
#include "wizard/pages/location_map_view.h"

#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "map/map_zoom_buttons.h"
#include "map/slippy_map_widget.h"
#include "platform/translations/translations.h"
#include "wizard/warmhouse_location_controller.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTimer>

namespace {

MapPoint toPoint(const GrowingAreaLocation &location)
{
    return {location.lat, location.lon};
}

// The band over the top of the map until its first touch; touches pass through it.
class MapHintBand : public QWidget {
public:
    explicit MapHintBand(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QLinearGradient shade(0, 0, 0, height());
        shade.setColorAt(0, QColor(0, 0, 0, int(0.72 * 255)));
        shade.setColorAt(0.45, QColor(0, 0, 0, int(0.28 * 255)));
        shade.setColorAt(1, Qt::transparent);
        painter.fillRect(rect(), shade);
        const TextStyle style = KitText::style(KitColors::white, 14, 400);
        painter.setFont(style.font());
        painter.setPen(style.color);
        // The bottom 35% is left out of the text box, so in a band 80 high the text centres in
        // about the top 52, where the shade is darkest.
        painter.drawText(rect().adjusted(12, 0, -12, -int(height() * 0.35)), Qt::AlignCenter | Qt::TextWordWrap,
                         translate(QStringLiteral("tap_map_to_select_location")));
    }
};

} // namespace

LocationMapView::LocationMapView(WarmhouseLocationController &controller, Options options, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _options(options)
    , _map(new SlippyMapWidget(
          {.initialCenter = toPoint(controller.selectedLocation.value().value_or(controller.mapCenter.value())),
           .initialZoom = controller.preferredMapZoom(),
           .wheelZoom = options.wheelZoom,
           .markerIcon = QStringLiteral(":/assets/images/maps/selected_location_icon.svg")},
          this))
    , _marker(this, [this] {
        // _marker is the last member declared, so _map exists before this effect is built and the
        // effect is destroyed first.
        const auto selected = _controller.selectedLocation.value();
        _map->setMarker(selected ? std::optional(toPoint(*selected)) : std::nullopt);
    })
{
    connect(_map, &SlippyMapWidget::pointerDown, this, &LocationMapView::dismissHint);
    connect(_map, &SlippyMapWidget::tapped, this, &LocationMapView::onTap);
    connect(_map, &SlippyMapWidget::ready, this, [this] {
        const auto selected = _controller.selectedLocation.value();
        safeMove(toPoint(selected.value_or(_controller.mapCenter.value())), _controller.preferredMapZoom());
    });
    if (options.hintBand)
        _hint = new MapHintBand(this);
    if (options.zoomButtons)
        _zoomButtons = new MapZoomButtons(*_map, minZoom, maxZoom, [this]() -> std::optional<MapPoint> {
            const auto selected = _controller.selectedLocation.value();
            return selected ? std::optional(toPoint(*selected)) : std::nullopt;
        }, this);
    // A new centre moves the camera only while nothing is selected, otherwise it would pull the
    // view away from the user's point.
    _centreWatcher = controller.mapCenter.addNotifier([this] {
        if (!_controller.selectedLocation.value())
            safeMove(toPoint(_controller.mapCenter.value()), _controller.preferredMapZoom());
    });
    // Clearing the selection moves nothing here: the camera stays where it was.
    _selectionWatcher = controller.selectedLocation.addNotifier([this] {
        if (const auto selected = _controller.selectedLocation.value())
            safeMove(toPoint(*selected), WarmhouseLocationController::pointZoom);
    });
}

void LocationMapView::resizeEvent(QResizeEvent *)
{
    _map->setGeometry(rect());
    if (_hint)
        _hint->setGeometry(0, 0, width(), 80);
    if (_zoomButtons)
        _zoomButtons->move(width() - _zoomButtons->width(), (height() - _zoomButtons->height()) / 2);
}

void LocationMapView::paintEvent(QPaintEvent *)
{
}

void LocationMapView::dismissHint()
{
    // Runs on each pointer press, so the flag makes later calls return early. It is set even when
    // the options left the band out.
    if (_hintDismissed)
        return;
    _hintDismissed = true;
    if (_hint)
        _hint->hide();
}

// The controller gets the point first, then the camera goes there at the current zoom. Without an
// offset the move is deferred, with one it is made at once.
void LocationMapView::onTap(const MapPoint &point)
{
    _controller.setLocationFromMap({point.latitude, point.longitude});
    if (_options.pointOffset.isNull())
        safeMove(point, std::nullopt);
    else
        moveWithOffset(point, std::nullopt);
}

// The zero timer runs the move once control is back in the event loop. As the timer's context, the
// view cancels the call if it is destroyed first.
void LocationMapView::safeMove(const MapPoint &point, std::optional<double> zoom)
{
    QPointer guard(this);
    QTimer::singleShot(0, this, [guard, point, zoom] {
        if (guard)
            guard->moveWithOffset(point, zoom);
    });
}

void LocationMapView::moveWithOffset(const MapPoint &point, std::optional<double> zoom)
{
    if (!_map->isReady())
        return;
    // An empty zoom means the zoom at the moment of the move, not at the moment of the request.
    _map->moveCamera(point, zoom.value_or(_map->zoom()), _options.pointOffset);
}
