/*
 * Shows the user's avatar in a box and lets a tap replace it. The tap travels from eventFilter()
 * through _pick() and the pickInto() coroutine to takePickedFile(), which keeps the decoded
 * picture and informs the controller. _render() then chooses between that picture, painted by the
 * box, and the UserServerImage lying over it. The controller's isImageSelected flag rules both:
 * once it turns false the picked picture is dropped.
 */
#include "user_profile/user_form/presentation/widgets/image_selector.h"

#include "common/pop_ups/image_picker.h"
#include "common/models/universal_file.h"
#include "common/widgets/avatars/avatar_image_source.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"
#include "platform/async/launch.h"
#include "user_profile/application/main_menu_access.h"
#include "user_profile/user_form/application/user_data_controller.h"
#include "user_profile/user_form/presentation/widgets/user_server_image.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr QSize boxSize(105, 99);

// The guarded pointer is passed by value and so lives in the coroutine: the page may close while
// the picker is open. No path means nothing was picked.
QCoro::Task<> pickInto(QPointer<ImageSelector> selector)
{
    const std::optional<QString> path = co_await pickOneImage();
    if (selector && path)
        selector->takePickedFile(*path);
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
        // Scaled to cover the box, then centred so that the excess is cut evenly. A picture of 205
        // by 99 in the 105 by 99 box is drawn at x = (105 - 205) / 2 = -50, losing 50 pixels on
        // each side.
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
    // A name of blanks counts as missing, and the id stands in for it.
    const QString name = user.name.trimmed().isEmpty() ? user.id : user.name.trimmed();
    _avatar = new UserServerImage(user.avatarUrl, name, user.id, user.email, _box);
    _avatar->setGeometry(_box->rect());
    _caption = new StyledLabel(caption, KitText::style(KitColors::secondaryText, 12, 300), this);
    _caption->setAlignment(Qt::AlignHCenter);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(_box, 0, Qt::AlignHCenter);
    column->addWidget(_caption, 0, Qt::AlignHCenter);
    // The box has no tap handling of its own; its mouse events are taken in eventFilter().
    _box->installEventFilter(this);
    _render();
}

void ImageSelector::_render()
{
    // Read before the early return on purpose: the effect first runs while the constructor is
    // still at work, and this read ties it to the flag.
    const bool selected = _controller && _controller->isImageSelected.value();
    if (!_avatar)
        return; // still being built
    if (!selected)
        _picked = QImage();
    // The avatar covers the whole box, so it must be hidden for the painted picture to be seen.
    _avatar->setVisible(_picked.isNull());
    _box->update();
}

void ImageSelector::takePickedFile(const QString &path)
{
    if (!_controller)
        return;
    if (!acceptPickedImage(path))
        return;
    // An undecodable file ends here, before anything is changed, so an earlier pick stays in
    // place.
    QImage image(path);
    if (image.isNull())
        return;
    _picked = image;
    // Registers the path as picked by the user; UserServerImage opens no local file without that.
    PickedImageFiles::remember(path);
    _controller->setImageSelected(true);
    _controller->selectedAvatarFile = UniversalFile::fromMobile(path);
    // Needed for a second pick: the flag is already true then, so the picture changes without the
    // flag changing.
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
