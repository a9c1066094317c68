#pragma once

#include "map/web_mercator.h"

#include <QByteArray>
#include <QString>

class TileProvider;

// The tile service: where tiles come from and how requests introduce themselves.
class TileConsts {
public:
    TileConsts() = delete;

    static constexpr const char *applicationId = "com.Zelvane.Zelvane";

    // The build's templates, or ZELVANE_TILE_URL / ZELVANE_TILE_FALLBACK_URL when set.
    static QString mainTemplate();
    static QString fallbackTemplate();
    // The template filled in; "{s}" takes one of "a", "b", "c" by the tile's place.
    static QString tileUrl(const QString &pattern, const TileId &tile);
    // The service's usage policy asks every client to name itself.
    static QByteArray userAgent();

    // The one provider of every map of the process, made on first use and never closed.
    static TileProvider &buildNetworkTileProvider();
};
