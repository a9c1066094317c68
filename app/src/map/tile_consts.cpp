/*
 * Supplies what a tile request needs, taking the URL templates from the environment or else from
 * the build settings, and owns the provider that the maps share.
 */
#include "map/tile_consts.h"

#include "map/tile_provider.h"

#include "build_settings.h"

#include <QtGlobal>

namespace {

QString fromEnvironment(const char *name, const char *fallback)
{
    // An empty variable counts as unset, so it cannot be used to switch the fallback off.
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? QString::fromUtf8(fallback) : value;
}

} // namespace

QString TileConsts::mainTemplate()
{
    return fromEnvironment("ZELVANE_TILE_URL", build::tileUrl);
}

QString TileConsts::fallbackTemplate()
{
    return fromEnvironment("ZELVANE_TILE_FALLBACK_URL", build::tileFallbackUrl);
}

QString TileConsts::tileUrl(const QString &pattern, const TileId &tile)
{
    static const char *subdomains[] = {"a", "b", "c"};
    QString url = pattern;
    // The sum must not be negative, so x has to be a wrapped column. Tile x = 5, y = 3 gives 8 % 3
    // = 2, "c", on every call.
    url.replace(QStringLiteral("{s}"), QString::fromLatin1(subdomains[(tile.x + tile.y) % 3]));
    url.replace(QStringLiteral("{z}"), QString::number(tile.zoom));
    url.replace(QStringLiteral("{x}"), QString::number(tile.x));
    url.replace(QStringLiteral("{y}"), QString::number(tile.y));
    return url;
}

QByteArray TileConsts::userAgent()
{
    return QByteArrayLiteral("ZelvaneSlippyMap/") + QByteArray(build::appVersion) + " (" + applicationId + ")";
}

TileProvider &TileConsts::buildNetworkTileProvider()
{
    static TileProvider *provider = new TileProvider();
    return *provider;
}
