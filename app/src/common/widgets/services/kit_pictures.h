#pragma once

#include "platform/services/app_wide_service.h"

#include <QCoroTask>
#include <QImage>
#include <QString>

class NoKitPictures;

// Where the kit's picture views (avatars, map logos) get a network picture from. The kit
// draws and does not fetch: the application installs the source at start; without one no
// picture loads and the views show their placeholders.
class KitPictures : public AppWideService<KitPictures, NoKitPictures> {
public:
    virtual ~KitPictures();

    // The picture at an http(s) address; a null image when it cannot be had.
    virtual QCoro::Task<QImage> picture(QString address) = 0;
};

// Loads nothing.
class NoKitPictures final : public KitPictures {
public:
    QCoro::Task<QImage> picture(QString address) override;
};
