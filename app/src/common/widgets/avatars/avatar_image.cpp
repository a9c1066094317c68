/*
 * Draws an avatar from a network picture, a local file or a placeholder. The constructor
 * classifies the address once and starts the matching load; from then on shows() derives what to
 * display from the source kind and the load's outcome, and painting follows that answer.
 */
#include "common/widgets/avatars/avatar_image.h"

#include "common/widgets/avatars/user_avatar_placeholder.h"
#include "common/widgets/picture_fit.h"
#include "common/widgets/services/kit_pictures.h"
#include "platform/async/launch.h"

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {

UserAvatarVariant variantOf(const AvatarImage::Options &options)
{
    return options.isSquare ? UserAvatarVariant::tinyRoundedRect : UserAvatarVariant::smallCircle;
}

} // namespace

// The source is read from _options, not from the parameter, which has already been moved from;
// this relies on _options being declared first.
AvatarImage::AvatarImage(Options options, QWidget *parent)
    : QWidget(parent)
    , _options(std::move(options))
    , _source(AvatarImageSource::of(_options.imageUrl))
{
    setFixedSize(sizeHint());
    if (_source.kind == AvatarImageSource::Kind::Network)
        launch(loadNetworkPicture(_source.location), QStringLiteral("load the avatar"));
    else if (_source.kind == AvatarImageSource::Kind::LocalFile)
        _picture = QImage(_source.location);
}

// The address is taken by value so that the coroutine keeps its own copy while suspended. The
// guard covers a widget deleted during the wait.
QCoro::Task<> AvatarImage::loadNetworkPicture(QString address)
{
    QPointer guard(this);
    QImage picture = co_await KitPictures::instance().picture(address);
    if (!guard)
        co_return;
    _picture = std::move(picture);
    // Set even when the picture came back null; this is what tells a failed load from one still
    // under way.
    _networkDone = true;
    update();
}

bool AvatarImage::localFileIsThere() const
{
    return QFileInfo::exists(_source.location);
}

AvatarImage::Shows AvatarImage::shows() const
{
    switch (_source.kind) {
    case AvatarImageSource::Kind::None:
        return Shows::Placeholder;
    case AvatarImageSource::Kind::Refused:
        return Shows::FailedPlaceholder;
    case AvatarImageSource::Kind::LocalFile:
        return localFileIsThere() && !_picture.isNull() ? Shows::Picture : Shows::FailedPlaceholder;
    case AvatarImageSource::Kind::Network:
        if (!_networkDone)
            return Shows::Loading;
        return _picture.isNull() ? Shows::FailedPlaceholder : Shows::Picture;
    }
    Q_UNREACHABLE();
}

QSize AvatarImage::sizeHint() const
{
    // Rounds to whole pixels, so a size of 30.6 gives a 31 px widget, while painting uses the
    // exact 30.6.
    return QSizeF(_options.size, _options.size).toSize();
}

void AvatarImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const Shows what = shows();
    if (what == Shows::Loading)
        return;

    const QRectF box(0, 0, _options.size, _options.size);
    QPainterPath clip;
    if (_options.isSquare)
        clip.addRoundedRect(box, _options.cornerRadius, _options.cornerRadius);
    else
        clip.addEllipse(box);
    // Set before either branch draws, so picture and placeholder get the same outline.
    painter.setClipPath(clip);

    if (what == Shows::Picture) {
        // Expanding fills the box and keeps the proportions: a 60 × 30 picture in a 30 px box
        // stays 60 × 30, and the clip cuts off the extra width.
        painter.drawImage(centredPictureRect(_picture.size(), box, Qt::KeepAspectRatioByExpanding), _picture);
        return;
    }
    const auto config = UserAvatarVariantConfig::of(variantOf(_options));
    UserAvatarPlaceholder::paintInto(painter, box, _options.name, _options.colorKey, config.letterStyle);
}
