/*
 * Instantiates the picture service's template; NoKitPictures answers each request with a null
 * image.
 */
#include "common/widgets/services/kit_pictures.h"

#include "platform/services/app_wide_service_impl.h"

template class AppWideService<KitPictures, NoKitPictures>;

KitPictures::~KitPictures() = default;

QCoro::Task<QImage> NoKitPictures::picture(QString)
{
    co_return QImage();
}
