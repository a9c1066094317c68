#pragma once

#include "map/retrying_tile_client.h"
#include "map/web_mercator.h"

#include <QCache>
#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QSet>

#include <chrono>
#include <memory>

// Loads raster tiles for every map: memory cache, then the disk cache, then the network
// (the main address, and the fallback address when that fails). Each request ends with
// exactly one of the signals for its tile.
class TileProvider : public QObject {
    Q_OBJECT
public:
    // How long a tile on disk is used without asking again.
    static constexpr std::chrono::hours diskCacheLifetime{24 * 7};

    explicit TileProvider(QObject *parent = nullptr);
    ~TileProvider() override;

    // The tile when it is in memory.
    std::optional<QImage> cached(const TileId &tile) const;
    // Starts loading the tile unless it is loading already.
    void request(const TileId &tile);
    bool isLoading(const TileId &tile) const { return _loading.contains(tile); }
    // No tile is loading.
    bool isIdle() const { return _loading.isEmpty(); }

    // The folder of the disk cache (in the application's cache location).
    static QString diskCacheDirectory();
    static QString diskCachePath(const TileId &tile);
    // Empties the memory cache (tests).
    void clearMemory() { _memory.clear(); }

signals:
    void tileLoaded(const TileId &tile);
    void tileFailed(const TileId &tile);

private:
    QCoro::Task<> load(TileId tile);
    std::optional<QImage> fromDisk(const TileId &tile) const;
    void toDisk(const TileId &tile, const QByteArray &bytes) const;
    void keep(const TileId &tile, const QImage &image);

    // False from the destructor on: a load resumed by the closing client (while the
    // members go) leaves them alone.
    std::shared_ptr<bool> _alive;
    RetryingTileClient _client;
    QCache<TileId, QImage> _memory;
    QSet<TileId> _loading;
};
