#pragma once

#include "common/domain/support/image_cache.h"
#include "common/models/task_model.h"
#include "common/widgets/avatars/avatar_image_source.h"
#include "platform/async/launch.h"

#include <QImage>
#include <QObject>
#include <QPointer>

#include <functional>

// The picture of a cell's photo, for the dialog's tiles and the cell's preview: its local
// file at once, else its thumbnail (or full-size) address through the image cache. `shown`
// gets it only while `receiver` still exists; nothing comes for a photo without a picture.
inline void loadMonitoringPhotoImage(const TaskPhoto &photo, QObject *receiver, std::function<void(const QImage &)> shown)
{
    const TaskPhoto::Preview preview = photo.preview();
    if (preview.source == TaskPhoto::Preview::Source::localFile) {
        shown(QImage(preview.location));
        return;
    }
    if (preview.source != TaskPhoto::Preview::Source::url)
        return;
    const AvatarImageSource source = AvatarImageSource::of(preview.location);
    if (source.kind != AvatarImageSource::Kind::Network)
        return;
    launch([](QPointer<QObject> owner, QString address, std::function<void(const QImage &)> deliver) -> QCoro::Task<> {
        const QImage image = co_await ImageCache::instance().image(address);
        if (owner)
            deliver(image);
    }(QPointer<QObject>(receiver), source.location, std::move(shown)),
           QStringLiteral("monitoring photo picture"));
}

// The picture cropped to fill the box (centred), as the tiles and the preview draw it.
inline QImage croppedToFill(const QImage &image, const QSize &box)
{
    if (image.isNull() || box.isEmpty())
        return {};
    const QImage scaled = image.scaled(box, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return scaled.copy((scaled.width() - box.width()) / 2, (scaled.height() - box.height()) / 2, box.width(),
                       box.height());
}
