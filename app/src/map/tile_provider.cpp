/*
 * Looks for a tile in memory, then on disk, then on the network, and answers with tileLoaded or
 * tileFailed instead of a return value; the image itself is then read through cached(). A tile
 * found in memory or on disk is reported before request() returns. Otherwise it stays in _loading
 * while a coroutine tries the main and then the fallback template.
 */
#include "map/tile_provider.h"

#include "map/tile_consts.h"
#include "platform/async/launch.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

TileProvider::TileProvider(QObject *parent)
    : QObject(parent)
    , _alive(std::make_shared<bool>(true))
    , _memory(600)
{
}

TileProvider::~TileProvider()
{
    *_alive = false;
}

QString TileProvider::diskCacheDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/map_tiles");
}

QString TileProvider::diskCachePath(const TileId &tile)
{
    return diskCacheDirectory() + QStringLiteral("/%1/%2/%3.png").arg(tile.zoom).arg(tile.x).arg(tile.y);
}

std::optional<QImage> TileProvider::cached(const TileId &tile) const
{
    if (const QImage *image = _memory.object(tile))
        return *image;
    return std::nullopt;
}

void TileProvider::keep(const TileId &tile, const QImage &image)
{
    _memory.insert(tile, new QImage(image));
}

std::optional<QImage> TileProvider::fromDisk(const TileId &tile) const
{
    const QFileInfo file(diskCachePath(tile));
    if (!file.exists())
        return std::nullopt;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Age counts from the file's last write. An expired file is not deleted here but treated as
    // missing, and the next successful download replaces it.
    if (file.lastModified().toUTC().msecsTo(now) > std::chrono::milliseconds(diskCacheLifetime).count())
        return std::nullopt;
    QImage image(file.filePath());
    if (image.isNull())
        return std::nullopt;
    return image;
}

void TileProvider::toDisk(const TileId &tile, const QByteArray &bytes) const
{
    const QString path = diskCachePath(tile);
    QDir().mkpath(QFileInfo(path).path());
    // QSaveFile writes to a temporary file and renames it on commit, so a broken-off write leaves
    // no partial tile at this path. Failure is silent, and the tile still shows from memory.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        file.commit();
}

void TileProvider::request(const TileId &tile)
{
    if (_loading.contains(tile))
        return;
    if (_memory.contains(tile)) {
        emit tileLoaded(tile);
        return;
    }
    if (const auto image = fromDisk(tile)) {
        keep(tile, *image);
        emit tileLoaded(tile);
        return;
    }
    // Marked before the launch, so that a load that ends without suspending removes the mark after
    // it was set, not before.
    _loading.insert(tile);
    launch(load(tile), QStringLiteral("load a map tile"));
}

QCoro::Task<> TileProvider::load(TileId tile)
{
    const std::shared_ptr<bool> alive = _alive;
    const HttpHeaders headers{{"User-Agent", TileConsts::userAgent()}};
    QImage image;
    QByteArray bytes;
    const QStringList patterns{TileConsts::mainTemplate(), TileConsts::fallbackTemplate()};
    for (const QString &pattern : patterns) {
        if (pattern.isEmpty())
            continue;
        QString url = TileConsts::tileUrl(pattern, tile);
        HttpHeaders requestHeaders = headers;
        const TileFetch fetch = co_await _client.get(std::move(url), std::move(requestHeaders));
        // The provider may have been destroyed during the wait; past this check, members and
        // signals are used again.
        if (!*alive)
            co_return;
        if (fetch.isImage()) {
            image = QImage::fromData(fetch.response->rawBody);
            // A 200 response whose body is not a readable image counts as a miss too, and the next
            // template is tried.
            if (!image.isNull()) {
                bytes = fetch.response->rawBody;
                break;
            }
        }
    }
    // Unmarked before either signal, so a slot that requests the tile again is not turned away as
    // a duplicate.
    _loading.remove(tile);
    if (image.isNull()) {
        emit tileFailed(tile);
        co_return;
    }
    keep(tile, image);
    toDisk(tile, bytes);
    emit tileLoaded(tile);
}
