/*
 * Shows a logo that is fetched asynchronously. The constructor either starts the load or settles
 * at once on the application's logo; a finished load moves `_shows` to one of its two final values
 * and hides the skeleton. Painting only reads that state.
 */
#include "common/widgets/avatars/techmap_cache_logo.h"

#include "common/widgets/avatars/avatar_image_source.h"
#include "common/widgets/avatars/techmap_assets_logo.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/loaders/loading_boxes.h"
#include "common/widgets/services/kit_pictures.h"
#include "platform/async/launch.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

TechmapCacheLogo::TechmapCacheLogo(const QString &logoUrl, bool bordered, QWidget *parent)
    : QWidget(parent)
    , _bordered(bordered)
{
    setFixedSize(sizeHint());
    _skeleton = new CircleSkeletonAvatar(24, 24, this);
    _skeleton->move((width() - _skeleton->width()) / 2, (height() - _skeleton->height()) / 2);
    const AvatarImageSource source = AvatarImageSource::of(logoUrl);
    // A picked local file, a refused address and an empty one all end in the application's logo.
    if (source.kind == AvatarImageSource::Kind::Network)
        launch(load(source.location), QStringLiteral("load the logo"));
    else
        _shows = Shows::ApplicationLogo;
    // Read after the launch, so a load that has already finished does not get the skeleton back.
    _skeleton->setVisible(_shows == Shows::Loading);
}

// The address is taken by value because the coroutine can outlive the constructor's local
// `source`.
QCoro::Task<> TechmapCacheLogo::load(QString address)
{
    // The widget may be destroyed during the wait; the guard then turns null and no member is
    // touched.
    QPointer guard(this);
    QImage logo = co_await KitPictures::instance().picture(address);
    if (!guard)
        co_return;
    _logo = std::move(logo);
    _shows = _logo.isNull() ? Shows::ApplicationLogo : Shows::Logo;
    _skeleton->hide();
    update();
}

void TechmapCacheLogo::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // Half a pixel inwards puts the border's centre at 0.5 and 53.5, so its 1-wide line fills
    // whole pixels.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(_bordered ? QPen(KitColors::border, 1) : Qt::NoPen);
    painter.setBrush(QColor(0xFFF1F1F1u));
    painter.drawRoundedRect(box, 13, 13);

    QPainterPath inside;
    // Starts inside the border, so the picture cannot paint over it.
    inside.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
    painter.setClipPath(inside);
    switch (_shows) {
    case Shows::Logo:
        painter.drawImage(QRectF(rect()), _logo);
        break;
    case Shows::ApplicationLogo:
        TechmapAssetsLogo::paintLogo(painter, rect());
        break;
    case Shows::Loading:
        break; // the skeleton circle stands in the middle
    }
}
