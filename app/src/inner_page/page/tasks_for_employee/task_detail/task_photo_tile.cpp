/*
 * Builds a square photo tile and a row of such tiles. The constructor settles where the picture
 * comes from: a local file is read at once, while a web picture is awaited in a coroutine that
 * fills the image later and asks for a repaint. Painting works only from the stored image and
 * options, so a tile without a picture shows its plain ground.
 */
#include "inner_page/page/tasks_for_employee/task_detail/task_photo_tile.h"

#include "common/domain/support/image_cache.h"
#include "common/widgets/avatars/avatar_image_source.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/picture_fit.h"
#include "common/widgets/remove_cross.h"
#include "platform/async/launch.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

// The remove cross is a child with its own tap; a click anywhere else opens the photo.
TaskPhotoTile::TaskPhotoTile(TaskPhoto photo, Options options, QWidget *parent)
    : ReleaseTapArea(std::move(options.onOpen), parent)
    , _photo(std::move(photo))
    , _options(std::move(options))
{
    setObjectName(QStringLiteral("TaskPhotoTile"));
    setFixedSize(side, side);
    if (_options.onRemove) {
        auto *remove = new TapArea(_options.onRemove, this);
        remove->setObjectName(QStringLiteral("removePhoto"));
        // The tap area must match the cross drawn in paintEvent: with side 90 it spans x 70 to 86,
        // 4 px from the right edge.
        remove->setGeometry(side - 20, 4, 16, 16);
        remove->setCursor(Qt::PointingHandCursor);
    }
    const TaskPhoto::Preview preview = _photo.preview();
    if (preview.source == TaskPhoto::Preview::Source::localFile) {
        _image = QImage(preview.location);
        return;
    }
    // Only a web address is fetched: anything else the backend sends stays an empty tile.
    const AvatarImageSource source = AvatarImageSource::of(preview.location);
    if (preview.source != TaskPhoto::Preview::Source::url || source.kind != AvatarImageSource::Kind::Network)
        return;
    launch(loadPicture(source.location), QStringLiteral("task photo tile"));
}

QCoro::Task<> TaskPhotoTile::loadPicture(QString address)
{
    // The tile can be deleted while the download is awaited, so the guard is taken before the
    // suspension and checked before any member is touched.
    QPointer<TaskPhotoTile> self(this);
    const QImage image = co_await ImageCache::instance().image(std::move(address));
    if (!self)
        co_return;
    _image = image;
    update();
}

void TaskPhotoTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    QPainterPath clip;
    clip.addRoundedRect(box, 8, 8);
    painter.setClipPath(clip);
    painter.fillRect(rect(), _options.bordered ? KitColors::white : KitColors::inactive);
    // Expanding keeps the proportions and covers the tile: a 200 × 100 picture takes 180 × 90, and
    // the clip cuts the overflow.
    if (!_image.isNull())
        painter.drawImage(centredPictureRect(_image.size(), box, Qt::KeepAspectRatioByExpanding), _image);
    // The veil goes over the picture but under the frame and the cross, which keep their full
    // colours.
    if (_options.uploading)
        painter.fillRect(rect(), QColor(255, 255, 255, 150));
    painter.setClipping(false);
    if (_options.bordered) {
        painter.setPen(QPen(KitColors::border, 1));
        painter.setBrush(Qt::NoBrush);
        // A 1 px pen is centred on its path, so the half-pixel inset keeps the whole stroke inside
        // the tile.
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
    if (!_options.onRemove)
        return;
    paintRemoveCross(painter, QRectF(width() - 20, 4, 16, 16), 3, 4);
}

QWidget *taskPhotoRow(const QList<TaskPhoto> &photos, const std::function<void(int)> &onOpen)
{
    // The row has no parent, so the caller takes ownership; the layout makes the tiles its
    // children.
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("PhotosRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (int i = 0; i < photos.size(); ++i)
        layout->addWidget(new TaskPhotoTile(photos.at(i), {.bordered = true, .onOpen = [onOpen, i] {
                                                               if (onOpen)
                                                                   onOpen(i);
                                                           }}));
    layout->addStretch(1);
    return row;
}
