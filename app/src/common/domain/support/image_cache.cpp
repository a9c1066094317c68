/*
 * Instantiates the picture cache service and supplies its inert answers: a null image, and a
 * removal that does nothing.
 */
#include "common/domain/support/image_cache.h"

#include "platform/services/app_wide_service_impl.h"

template class AppWideService<ImageCache, NoImageCache>;

ImageCache::~ImageCache() = default;

QCoro::Task<QImage> ImageCache::image(QString address)
{
    Q_UNUSED(address);
    co_return QImage();
}

QCoro::Task<> NoImageCache::removeFile(QString address)
{
    Q_UNUSED(address);
    co_return;
}
