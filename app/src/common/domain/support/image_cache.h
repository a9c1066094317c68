#pragma once

#include "platform/services/app_wide_service.h"

#include <QCoroTask>
#include <QString>

class NoImageCache;

// The cache of network pictures that the avatar and logo views load from. After a new
// avatar or logo is uploaded its address is removed, so the views fetch the new picture
// even when the backend keeps the address. The image views install the real cache.
class ImageCache : public AppWideService<ImageCache, NoImageCache> {
public:
    virtual ~ImageCache();

    // Throws when the entry exists and cannot be removed.
    virtual QCoro::Task<> removeFile(QString address) = 0;
};

// No pictures are cached: there is nothing to remove.
class NoImageCache final : public ImageCache {
public:
    QCoro::Task<> removeFile(QString address) override;
};
