#pragma once

#include <QPointF>

// A point of the map in degrees.
struct MapPoint {
    double latitude = 0;
    double longitude = 0;
};

// One 256-pixel raster tile: zoom level, column, row.
struct TileId {
    int zoom = 0;
    int x = 0;
    int y = 0;

    friend bool operator==(const TileId &, const TileId &) = default;
};

size_t qHash(const TileId &tile, size_t seed = 0);

// The spherical Web Mercator projection (EPSG:3857) in the pixel space of the tile pyramid:
// at zoom z the world is 256 · 2^z pixels square, x growing east from longitude −180 and y
// growing south from the top edge at about 85.05° north.
class WebMercator {
public:
    WebMercator() = delete;

    static constexpr int tileSize = 256;
    // The latitude where the square world ends.
    static constexpr double maxLatitude = 85.05112877980659;

    static double worldSize(double zoom);
    // Latitudes beyond the square's edges land on its edge.
    static QPointF project(const MapPoint &point, double zoom);
    // Longitudes are wrapped into −180..180.
    static MapPoint unproject(const QPointF &pixel, double zoom);
    // The tile holding the point at the (integral) zoom; columns wrap, rows are clamped.
    static TileId tileAt(const MapPoint &point, int zoom);
    // The column wrapped into 0 .. 2^zoom − 1.
    static int wrapColumn(int x, int zoom);
};
