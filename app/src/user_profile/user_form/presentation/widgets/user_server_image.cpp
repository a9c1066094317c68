/*
 * Draws the user's avatar in a rounded tile, or the initial of the name while there is no picture.
 * An effect calls _load() on creation and again when the connection changes; sourceFor() decides
 * where the picture comes from. Picked files are read at once, while web and stored pictures
 * arrive later from coroutines. A generation number lets a late answer recognise that a newer load
 * has replaced it.
 */
#include "user_profile/user_form/presentation/widgets/user_server_image.h"

#include "common/connectivity/network_status_getter.h"
#include "common/data/url.h"
#include "common/database/data_repository.h"
#include "common/domain/support/image_cache.h"
#include "common/widgets/avatars/avatar_image_source.h"
#include "common/widgets/avatars/user_avatar_placeholder.h"
#include "platform/async/launch.h"

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {

constexpr qreal pictureRadius = 24;

std::optional<QString> pickedPath(const QString &address)
{
    if (address.isEmpty())
        return std::nullopt;
    QString path = address;
    const qsizetype scheme = path.indexOf(QLatin1String("file://"));
    if (scheme >= 0)
        path.remove(scheme, 7);
    // Both are needed: the user picked the file in this application, and it has not been deleted
    // since.
    if (PickedImageFiles::contains(path) && QFileInfo::exists(path))
        return path;
    return std::nullopt;
}

std::optional<QString> webAddress(const QString &address)
{
    if (address.startsWith(QLatin1String("http://")) || address.startsWith(QLatin1String("https://")))
        return address;
    if (address.startsWith(u'/'))
        return Url::baseUrl() + address;
    return std::nullopt;
}

} // namespace

UserServerImage::Source UserServerImage::sourceFor(const QString &address, bool online)
{
    // No address at all: the user has no photo, here or stored.
    if (address.isEmpty())
        return {};
    // Must come before the web test: a picked path such as "/tmp/a.png" also starts with a slash
    // and would be taken for a backend address.
    if (const auto path = pickedPath(address))
        return {Source::Kind::pickedFile, *path};
    if (const auto web = webAddress(address))
        return {Source::Kind::network, *web};
    // Reached by an address that is neither picked nor web, such as "a.png". The connection
    // matters in this case alone; a web address stays a network source offline too.
    return {online ? Source::Kind::placeholder : Source::Kind::storedPhoto, {}};
}

UserServerImage::UserServerImage(const QString &address, const QString &displayName, const QString &colorSeed,
                                 const QString &email, QWidget *parent)
    : QWidget(parent)
    , _address(address)
    , _displayName(displayName)
    , _colorSeed(colorSeed)
    , _email(email)
{
    // Lets taps fall through to the box beneath, which opens the picker.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Created at the end of the constructor because its first run calls _load(), which uses the
    // fields set above.
    _online = std::make_unique<Effect>(this, [this] {
        NetworkStatusGetter::isOnline().value(); // redrawn when the connection changes
        _load();
    });
}

void UserServerImage::_load()
{
    const bool online = NetworkStatusGetter::isOnline().value();
    _source = sourceFor(_address, online);
    // Dropped first, so the initial shows while the new picture is on its way.
    _picture = QImage();
    // If load 1 is still waiting when the connection changes, load 2 raises the number to 2, and
    // the answer to load 1 no longer matches and is ignored.
    const quint64 generation = ++_generation;
    QPointer<UserServerImage> self(this);
    switch (_source.kind) {
    case Source::Kind::pickedFile:
        _picture = QImage(_source.location);
        break;
    case Source::Kind::network:
        // The lambda captures nothing and takes its values as parameters: those are copied into
        // the coroutine, while captures would vanish with the temporary lambda at the first wait.
        launch(
            [](QPointer<UserServerImage> widget, QString address, quint64 wanted) -> QCoro::Task<> {
                QImage picture = co_await ImageCache::instance().image(address);
                if (widget && widget->_generation == wanted) {
                    widget->_picture = std::move(picture);
                    widget->update();
                }
            }(self, _source.location, generation),
            QStringLiteral("load the user's avatar"));
        break;
    case Source::Kind::storedPhoto:
        launch(
            [](QPointer<UserServerImage> widget, QString email, quint64 wanted) -> QCoro::Task<> {
                const std::optional<QByteArray> bytes = co_await DataRepository::getUserPhoto(email);
                if (widget && widget->_generation == wanted && bytes) {
                    // Bytes that cannot be decoded give a null image, which paintEvent() answers
                    // with the initial.
                    widget->_picture = QImage::fromData(*bytes);
                    widget->update();
                }
            }(self, _email, generation),
            QStringLiteral("read the stored user photo"));
        break;
    case Source::Kind::placeholder:
        break;
    }
    // Shows a picked file right away, or the initial until a coroutine asks for another repaint.
    update();
}

void UserServerImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), pictureRadius, pictureRadius);
    painter.setClipPath(clip);
    if (_picture.isNull()) {
        // The initial on the user's gradient, also when a picture could not be loaded.
        const UserAvatarVariantConfig look = UserAvatarVariantConfig::of(UserAvatarVariant::userAvatar);
        UserAvatarPlaceholder::paintInto(painter, QRectF(rect()), _displayName, _colorSeed, look.letterStyle);
        return;
    }
    // Covers the tile and cuts the overhang: in a tile of 105 by 99, a picture of 105 by 199 is
    // drawn at y = (99 - 199) / 2 = -50.
    const QImage scaled = _picture.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    painter.drawImage(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
}
