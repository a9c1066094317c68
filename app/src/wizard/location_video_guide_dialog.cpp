#include "wizard/location_video_guide_dialog.h"

#include "common/pop_ups/close_dialog_button.h"
#include "common/pop_ups/dialog_frame.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/screen_padding.h"
#include "common/widgets/kit_colors.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/overlay/overlay_layer.h"
#include "wizard/video_guide/guide_video_player.h"
#include "wizard/video_guide/location_video_guide_fullscreen.h"
#include "wizard/video_guide/location_video_guide_frame.h"
#include "wizard/video_guide/video_guide_controls.h"
#include "wizard/video_guide/video_guide_controls_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int closeButtonSize = 36;
constexpr int closeGap = 12;

LocationVideoGuideFrame frameFor(const QWidget &widget)
{
    const QSizeF screen = widget.window() ? QSizeF(widget.window()->size()) : QSizeF(widget.size());
    LocationVideoGuideFrame frame;
    frame.screen = screen;
    frame.mobile = LocationVideoGuideFrame::isMobileScreen(screen, CustomSizeSelection::isLandscapePhone());
    frame.screenPadding = ScreenPadding::getScreenPadding(&widget);
    frame.popUpPadding = ScreenPadding::getPopUpPadding();
    frame.wide = CustomSizeSelection::isMoreThen550(&widget);
    return frame;
}

} // namespace

LocationVideoGuideDialog::LocationVideoGuideDialog(QString asset, QWidget *parent)
    : QWidget(parent)
    , _asset(std::move(asset))
    , _player(GuideVideoPlayer::create(_asset))
    , _controls(std::make_unique<VideoGuideControls>(*_player))
{
    setAttribute(Qt::WA_TranslucentBackground);
    new CloseDialogButton([] { DialogFrame::closeTopmostRoute(); }, this);
    if (QWidget *video = _player->videoWidget()) {
        video->setParent(this);
        video->hide();
    }
    _overlay = new VideoGuideControlsView(*_controls, *_player, [this] { openFullscreen(); }, false, this);
    _overlay->hide();
    connect(_player.get(), &GuideVideoPlayer::changed, this, &LocationVideoGuideDialog::layOut);
    connect(_player.get(), &GuideVideoPlayer::initialized, this, [this] {
        if (QWidget *video = _player->videoWidget())
            video->show();
        _overlay->show();
        layOut();
    });
    _controls->start();
}

LocationVideoGuideDialog::~LocationVideoGuideDialog()
{
    _controls.reset();
}

OverlayEntry *LocationVideoGuideDialog::show(const QString &asset)
{
    Navigator *navigator = Navigator::instance();
    if (!navigator)
        return nullptr;
    OverlayOptions options;
    options.kind = OverlayKind::Dialog;
    options.barrierDismissible = true;
    options.barrierColor = QColor(0, 0, 0, int(0.28 * 255));
    options.placement = [](const QRect &area, const QWidget &) { return area; };
    return navigator->overlay().show([asset] { return new LocationVideoGuideDialog(asset); }, options);
}

QSizeF LocationVideoGuideDialog::frameSize() const
{
    const LocationVideoGuideFrame frame = frameFor(*this);
    return frame.dialogFrameSize(_controls->isInitialized.value() ? std::optional<double>(_player->aspectRatio())
                                                                  : std::nullopt);
}

QSize LocationVideoGuideDialog::sizeHint() const
{
    return {800, 600};
}

QRectF LocationVideoGuideDialog::cardRect() const
{
    const LocationVideoGuideFrame frame = frameFor(*this);
    const QSizeF size = frameSize();
    const double columnWidth = size.width() + frame.wrapperHorizontalPadding();
    const double columnHeight = closeButtonSize + closeGap + size.height();
    const double left = (width() - columnWidth) / 2 + frame.wrapperHorizontalPadding() / 2;
    const double top = std::max(0.0, (height() - columnHeight) / 2) + closeButtonSize + closeGap;
    return {left, top, size.width(), size.height()};
}

void LocationVideoGuideDialog::layOut()
{
    const QRectF card = cardRect();
    const double p = frameFor(*this).framePadding();
    if (QWidget *close = findChild<CloseDialogButton *>())
        close->setGeometry(int(card.right()) - closeButtonSize, int(card.top()) - closeGap - closeButtonSize,
                           closeButtonSize, closeButtonSize);
    const QRect inner = card.adjusted(p, p, -p, -p).toRect();
    if (QWidget *video = _player->videoWidget())
        video->setGeometry(inner);
    _overlay->setGeometry(inner);
    _overlay->raise();
    update();
}

void LocationVideoGuideDialog::resizeEvent(QResizeEvent *)
{
    layOut();
}

void LocationVideoGuideDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool mobile = frameFor(*this).mobile;
    QPainterPath card;
    card.addRoundedRect(cardRect(), mobile ? 12 : 26, mobile ? 12 : 26);
    painter.fillPath(card, KitColors::page);
}

void LocationVideoGuideDialog::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void LocationVideoGuideDialog::mouseReleaseEvent(QMouseEvent *event)
{
    // Outside the card closes the dialog; inside, a tap no control takes does nothing.
    if (!cardRect().contains(event->position()))
        DialogFrame::closeTopmostRoute();
}

void LocationVideoGuideDialog::openFullscreen()
{
    auto *page = new LocationVideoGuideFullscreen(_asset);
    page->showFullScreen();
}
