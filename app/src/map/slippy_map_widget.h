#pragma once

#include "map/web_mercator.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <optional>

class QSvgRenderer;
class TileProvider;

// A map of raster tiles in the Web Mercator projection: a camera (centre and zoom) that
// drag, double-click and, when enabled, the mouse wheel move, and one marker. A press on
// the map reports `pointerDown`, a press released without dragging `tapped` with the point.
// `ready` comes once, after the map was first drawn; camera moves before that are kept
// only as the starting camera.
class SlippyMapWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr double minCameraZoom = 1;
    static constexpr double maxCameraZoom = 19;

    struct Options {
        MapPoint initialCenter{};
        double initialZoom = 4;
        bool wheelZoom = true;
        QString markerIcon{};          // an SVG resource; empty: a plain dot
        QSizeF markerSize{30, 30};
    };

    explicit SlippyMapWidget(Options options, QWidget *parent = nullptr);
    SlippyMapWidget(Options options, TileProvider &tiles, QWidget *parent = nullptr);
    ~SlippyMapWidget() override;

    MapPoint center() const { return _center; }
    double zoom() const { return _zoom; }
    bool isReady() const { return _ready; }

    // Moves the camera so that the point shows at the view's centre shifted by `offset`
    // (pixels; negative y is up), at the zoom or else the current one.
    void moveCamera(const MapPoint &point, std::optional<double> zoom = {}, QPointF offset = {});
    void setMarker(std::optional<MapPoint> point);
    std::optional<MapPoint> marker() const { return _marker; }

    // Between the view and the map.
    MapPoint pointAt(const QPointF &viewPosition) const;
    QPointF positionOf(const MapPoint &point) const;

    // Tiles that failed and are still in view; they are asked for again once they have
    // left the view and come back.
    const QSet<TileId> &failedTiles() const { return _failed; }
    QList<TileId> visibleTiles() const;

signals:
    void ready();
    void tapped(const MapPoint &point);
    void pointerDown();
    void cameraMoved();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    int tileZoom() const;
    QPointF centerPixel() const;
    void zoomAround(const QPointF &viewPosition, double zoom);
    void requestMissing(const QList<TileId> &tiles);

    Options _options;
    TileProvider &_tiles;
    MapPoint _center;
    double _zoom;
    std::optional<MapPoint> _marker;
    QSvgRenderer *_markerIcon = nullptr;
    QSet<TileId> _failed;
    bool _ready = false;
    bool _readyScheduled = false;
    std::optional<QPointF> _pressPosition;
    QPointF _lastDragPosition;
    bool _dragging = false;
};
