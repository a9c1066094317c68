/*
 * Converts between degrees, world pixels and tile numbers. project and unproject both scale by
 * worldSize, and tileAt goes through project and then wrapColumn, so a change to the scale reaches
 * all of them.
 */
#include "map/web_mercator.h"

#include <QHashFunctions>

#include <algorithm>
#include <cmath>
#include <numbers>

size_t qHash(const TileId &tile, size_t seed)
{
    return qHashMulti(seed, tile.zoom, tile.x, tile.y);
}

double WebMercator::worldSize(double zoom)
{
    return tileSize * std::exp2(zoom);
}

QPointF WebMercator::project(const MapPoint &point, double zoom)
{
    const double size = worldSize(zoom);
    const double latitude = std::clamp(point.latitude, -maxLatitude, maxLatitude) * std::numbers::pi / 180;
    const double x = (point.longitude + 180) / 360 * size;
    const double y = (1 - std::log(std::tan(latitude) + 1 / std::cos(latitude)) / std::numbers::pi) / 2 * size;
    return {x, y};
}

MapPoint WebMercator::unproject(const QPointF &pixel, double zoom)
{
    const double size = worldSize(zoom);
    double longitude = pixel.x() / size * 360 - 180;
    // fmod keeps the sign of its first operand: a longitude of −190 gives −10, which is lifted to
    // 350 and ends as 170.
    longitude = std::fmod(longitude + 180, 360);
    if (longitude < 0)
        longitude += 360;
    longitude -= 180;
    const double n = std::numbers::pi * (1 - 2 * pixel.y() / size);
    const double latitude = std::atan(std::sinh(n)) * 180 / std::numbers::pi;
    return {latitude, longitude};
}

int WebMercator::wrapColumn(int x, int zoom)
{
    const int count = 1 << zoom;
    // The remainder of a negative number is negative: column −1 at zoom 2 gives −1, then 3.
    return ((x % count) + count) % count;
}

TileId WebMercator::tileAt(const MapPoint &point, int zoom)
{
    const QPointF pixel = project(point, zoom);
    const int count = 1 << zoom;
    const int x = wrapColumn(int(std::floor(pixel.x() / tileSize)), zoom);
    // The southern edge itself can project to the full world size, one row too far, so the last
    // row takes it.
    const int y = std::clamp(int(std::floor(pixel.y() / tileSize)), 0, count - 1);
    return {zoom, x, y};
}
