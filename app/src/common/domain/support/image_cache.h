#pragma once

#include "platform/services/app_wide_service.h"

#include <QCoroTask>
#include <QImage>
#include <QString>

class NoImageCache;

// The cache of network pictures that the avatar and logo views load from. After a new
// avatar or logo is uploaded its address is removed, so the views fetch the new picture
// even when the backend keeps the address. The application installs the real cache
// (NetworkImageCache) at start; without it no picture loads and the views show their
// placeholders.
class ImageCache : public AppWideService<ImageCache, NoImageCache> {
public:
    virtual ~ImageCache();

    // The picture at an http(s) address, from the cache or fetched now; a null image when it
    // cannot be loaded. The inert cache loads nothing.
    virtual QCoro::Task<QImage> image(QString address);

    // Throws when the entry exists and cannot be removed.
    virtual QCoro::Task<> removeFile(QString address) = 0;
};

// No pictures are cached: there is nothing to remove.
class NoImageCache final : public ImageCache {
public:
    QCoro::Task<> removeFile(QString address) override;
};
