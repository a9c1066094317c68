#include "user_profile/user_form/presentation/widgets/image_selector.h"

#include "common/pop_ups/location_permission.h"
#include "common/models/universal_file.h"
#include "common/widgets/avatars/avatar_image.h"
#include "common/widgets/avatars/avatar_image_source.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"
#include "platform/async/launch.h"
#include "platform/host/engine.h"
#include "platform/host/method_channel.h"
#include "user_profile/application/main_menu_access.h"
#include "user_profile/user_form/application/user_data_controller.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr QSize boxSize(105, 99);

QCoro::Task<> pickInto(QPointer<ImageSelector> selector)
{
    Engine *engine = Engine::instance();
    if (!engine)
        co_return;
    // The answer is reported by the permission layer; the picker opens either way.
    co_await PhotoPermission::photoPermission();
    if (!selector)
        co_return;
    MethodChannel channel(engine->messenger(), QStringLiteral("zelvane/macos_file_picker"));
    QString method = QStringLiteral("pickImages");
    QVariant arguments = QVariantMap{{QStringLiteral("limit"), 1}};
    const MethodResult result = co_await channel.invokeMethod(std::move(method), std::move(arguments));
    if (!selector || result.kind != MethodResult::Kind::Success)
        co_return;
    const QStringList paths = result.value.toStringList();
    if (!paths.isEmpty())
        selector->takePickedFile(paths.first());
}

} // namespace

// The rounded grey box; the picked picture fills it, cropped.
class ImageSelector::Box : public QWidget {
public:
    explicit Box(ImageSelector &owner)
        : QWidget(&owner)
        , _owner(owner)
    {
        setFixedSize(boxSize);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), 24, 24);
        painter.fillPath(box, KitColors::inactive);
        if (_owner._picked.isNull())
            return;
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 12, 12);
        painter.setClipPath(clip);
        const QImage scaled = _owner._picked.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        painter.drawImage(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
    }

private:
    ImageSelector &_owner;
};

ImageSelector::ImageSelector(UserDataController &controller, const QString &caption, QWidget *parent)
    : QWidget(parent)
    , _controller(&controller)
    , _box(new Box(*this))
    , _effect(this, [this] { _render(); })
{
    const SignedInUser user = MainMenuAccess::instance().user();
    const QString name = user.name.trimmed().isEmpty() ? user.id : user.name;
    AvatarImage::Options options;
    if (!user.avatarUrl.isEmpty())
        options.imageUrl = user.avatarUrl;
    options.name = name;
    options.size = 64;
    options.colorKey = user.id;
    _avatar = new AvatarImage(options, _box);
    _avatar->resize(_avatar->sizeHint());
    _avatar->move((boxSize.width() - _avatar->width()) / 2, (boxSize.height() - _avatar->height()) / 2);
    _avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    _caption = new StyledLabel(caption, KitText::style(KitColors::secondaryText, 12, 300), this);
    _caption->setAlignment(Qt::AlignHCenter);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(_box, 0, Qt::AlignHCenter);
    column->addWidget(_caption, 0, Qt::AlignHCenter);
    _box->installEventFilter(this);
    _render();
}

void ImageSelector::_render()
{
    const bool selected = _controller && _controller->isImageSelected.value();
    if (!_avatar)
        return; // still being built
    if (!selected)
        _picked = QImage();
    _avatar->setVisible(_picked.isNull());
    _box->update();
}

void ImageSelector::takePickedFile(const QString &path)
{
    if (!_controller)
        return;
    QImage image(path);
    if (image.isNull())
        return;
    _picked = image;
    PickedImageFiles::remember(path);
    _controller->setImageSelected(true);
    _controller->selectedAvatarFile = UniversalFile::fromMobile(path);
    _render();
}

void ImageSelector::_pick()
{
    launch(pickInto(this), QStringLiteral("pick a picture")); // runs on by itself
}

bool ImageSelector::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _box && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        _pick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
