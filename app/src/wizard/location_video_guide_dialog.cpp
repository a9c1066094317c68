/*
 * Plays one video in a card centred over the whole window, with a close button above the card and
 * the playback controls laid over the picture. The player is the source of state: its signals and
 * the controls' two flags, loaded and controls visible, decide which child widgets show and drive
 * a new layout. Geometry flows one way, from the window's measurements to the card's rectangle and
 * from there to the children and the painted background. Taps are sorted by place: on the video
 * they toggle the controls, outside the card they close the dialog.
 */
#include "wizard/location_video_guide_dialog.h"

#include "common/pop_ups/close_dialog_button.h"
#include "common/pop_ups/dialog_frame.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/routes/route_names.h"
#include "common/utils/screen_padding.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/video/full_screen_video_player.h"
#include "common/widgets/video/video_buttons.h"
#include "common/widgets/video/video_player_controller.h"
#include "common/widgets/video/video_progress_bar_with_time.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/overlay/overlay_layer.h"
#include "wizard/video_guide/location_video_guide_frame.h"
#include "wizard/video_guide/video_guide_controls.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// cardRect() reserves this height and gap above the card and layOut() puts the button into them,
// so both must use the same two values.
constexpr int closeButtonSize = 36;
constexpr int closeGap = 12;

// Measures the window afresh on each call and stores nothing, so the card's size, padding and
// corner radius follow a resize without any cache to refresh.
LocationVideoGuideFrame frameFor(const QWidget &widget)
{
    const QSizeF screen(widget.window() ? widget.window()->size() : widget.size());
    LocationVideoGuideFrame frame;
    frame.screen = screen;
    frame.mobile = LocationVideoGuideFrame::isMobileScreen(screen, CustomSizeSelection::isLandscapePhone());
    frame.screenPadding = ScreenPadding::getScreenPadding(&widget);
    frame.popUpPadding = ScreenPadding::getPopUpPadding();
    frame.wide = CustomSizeSelection::isMoreThen550(&widget);
    return frame;
}

} // namespace

// The asset path is given without a leading slash, since the prefix already ends in one: "a/b.mp4"
// becomes "qrc:/a/b.mp4".
QString LocationVideoGuideDialog::assetAddress(const QString &asset)
{
    return QStringLiteral("qrc:/") + asset;
}

// The initialisers depend on the order of the fields: the player is made from _asset, because the
// parameter has been moved from by then, and the controls keep working on the player made just
// before them.
LocationVideoGuideDialog::LocationVideoGuideDialog(QString asset, QWidget *parent)
    : QWidget(parent)
    , _asset(std::move(asset))
    , _player(VideoPlayerFactory::create(assetAddress(_asset)))
    , _controls(std::make_unique<VideoGuideControls>(*_player))
{
    setAttribute(Qt::WA_TranslucentBackground);
    new CloseDialogButton([] { DialogFrame::closeTopmostRoute(); }, this);
    // The view can be null, and _video is a QPointer, so the code tests it before each use; the
    // controls and the card work without it.
    _video = _player->createView(this);
    if (_video)
        _video->hide();
    // A tap on the video shows or hides the controls; the controls sit above it.
    _tapLayer = new QWidget(this);
    _tapLayer->setAttribute(Qt::WA_TranslucentBackground);
    _tapLayer->installEventFilter(this);
    // The row, the full-screen button and the progress bar are children of the tap layer, so
    // hiding that layer hides them too, and their positions count from its corner, not the
    // dialog's.
    _controlRow = new QWidget(_tapLayer);
    auto *row = new QHBoxLayout(_controlRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(24);
    _back = new SeekButton([this] { _controls->seekBy(-VideoGuideControls::seekStep); }, false);
    _playPause = new PlayPauseButton(false, [this] { _controls->togglePlayPause(); });
    _forward = new SeekButton([this] { _controls->seekBy(VideoGuideControls::seekStep); }, true);
    row->addWidget(_back);
    row->addWidget(_playPause);
    row->addWidget(_forward);
    _fullScreen = new FullScreenButtonOverlay([this] { openFullscreen(); }, Qt::white, _tapLayer);
    _progress = new VideoProgressBarWithTime(_player.get(), [this](bool pressed) { _controls->onScrubbingChanged(pressed); },
                                             _tapLayer);
    // A change may bring a new aspect ratio, which alters the card's size, so the layout is redone
    // along with the button and the bar.
    connect(_player.get(), &VideoPlayerController::changed, this, [this] {
        _playPause->setPlaying(_player->value().isPlaying);
        _progress->refresh();
        layOut();
    });
    // This comes after the widgets above because its body and layOut() use them. Before the video
    // has loaded the tap layer is hidden, so no tap can toggle anything. Once loaded the layer
    // stays visible even when the controls are hidden; otherwise the tap that should bring them
    // back would have nowhere to land.
    _effect = std::make_unique<Effect>(this, [this] {
        const bool loaded = _controls->isInitialized.value();
        const bool shown = loaded && _controls->controlsVisible.value();
        if (_video)
            _video->setVisible(loaded);
        _playPause->setPlaying(loaded && _player->value().isPlaying);
        _tapLayer->setVisible(loaded);
        _controlRow->setVisible(shown);
        _fullScreen->setVisible(shown);
        _progress->setVisible(shown);
        layOut();
    });
    // Qt runs the slots of a signal in the order they were connected, so the connect below has to
    // stay after the controls are built and started.
    _controls->start();
    // Playback starts as the video loads (the controls' handler runs first), before the
    // player tells of a change.
    connect(_player.get(), &VideoPlayerController::initialized, this,
            [this] { _playPause->setPlaying(_player->value().isPlaying); });
}

LocationVideoGuideDialog::~LocationVideoGuideDialog()
{
    // A playing player still reports as it stops; nothing of the closing dialog may answer.
    _player->disconnect();
    // The effect reads the controls and the controls work on the player, so they go in that order;
    // the player itself is destroyed later, with the remaining fields.
    _effect.reset();
    _controls.reset();
}

// Returns null when there is no navigator. The builder keeps its own copy of the asset path, so it
// does not depend on the caller's string.
OverlayEntry *LocationVideoGuideDialog::show(const QString &asset)
{
    Navigator *navigator = Navigator::instance();
    if (!navigator)
        return nullptr;
    OverlayOptions options;
    options.kind = OverlayKind::Dialog;
    options.barrierDismissible = true;
    options.barrierColor = QColor(0, 0, 0, int(0.28 * 255));
    // The dialog fills the whole area, so a tap beside the card lands on the dialog and not on the
    // barrier; mouseReleaseEvent() does the closing for it.
    options.placement = [](const QRect &area, const QWidget &) { return area; };
    return navigator->overlay().show([asset] { return new LocationVideoGuideDialog(asset); }, options);
}

// Until the video has loaded there is no aspect ratio to go by, and the frame's size is worked out
// without one; the card may therefore change size at loading.
QSizeF LocationVideoGuideDialog::frameSize() const
{
    const std::optional<double> ratio =
        _controls->isInitialized.value() ? std::optional(_player->value().aspectRatio) : std::nullopt;
    return frameFor(*this).dialogFrameSize(ratio);
}

// Centres the close button, the gap and the card as one column. In a 1000 x 800 dialog a 600 x 400
// card gives a column of 448, so the column starts at 176 and the card at x 200, y 224. If the
// column is taller than the dialog, the start is held at 0, which keeps the close button on screen
// and lets the card run off the bottom.
QRectF LocationVideoGuideDialog::cardRect() const
{
    // The wrapper's padding stands beside the card; the card itself is the frame.
    const QSizeF size = frameSize();
    const double columnHeight = closeButtonSize + closeGap + size.height();
    const double left = (width() - size.width()) / 2;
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
    if (_video)
        _video->setGeometry(inner);
    _tapLayer->setGeometry(inner);
    // The video view is a sibling of the tap layer, and would take the taps and cover the controls
    // if it lay on top.
    _tapLayer->raise();
    // The row must have its final size before it is centred, as the next line reads its width and
    // height.
    _controlRow->adjustSize();
    _controlRow->move((inner.width() - _controlRow->width()) / 2, (inner.height() - _controlRow->height()) / 2);
    // The bar with its times below it, along the bottom edge.
    constexpr int barHeight = 44;
    constexpr int fullScreenSpace = 48; // the full-screen button keeps the bottom right corner
    // For an inner area of 560 x 360 the bar starts at x 12, y 312 and is 488 wide, so it ends at
    // 500 and leaves 60 free on the right.
    _progress->setGeometry(12, inner.height() - barHeight - 4, inner.width() - 24 - fullScreenSpace, barHeight);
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
    const double radius = frameFor(*this).mobile ? 12 : 26;
    QPainterPath card;
    card.addRoundedRect(cardRect(), radius, radius);
    painter.fillPath(card, KitColors::page);
}

// Both halves of a tap are consumed here, so neither travels on to the dialog's own mouse
// handlers; the toggle happens on release.
bool LocationVideoGuideDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _tapLayer && event->type() == QEvent::MouseButtonRelease) {
        _controls->toggleControlsVisibility();
        return true;
    }
    if (watched == _tapLayer && event->type() == QEvent::MouseButtonPress)
        return true;
    return QWidget::eventFilter(watched, event);
}

// QWidget ignores a press by default, which would pass it on to the parent; accepting it keeps the
// tap with the dialog.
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

// The full page gets the video's address and not this dialog's player, so it shares no playback
// state with the dialog. Without a navigator the button does nothing.
void LocationVideoGuideDialog::openFullscreen()
{
    Navigator *navigator = Navigator::instance();
    if (!navigator)
        return;
    const QString address = assetAddress(_asset);
    navigator->toPage({.name = RouteName::locationVideoGuideFullscreen,
                       .page = [address] { return new FullScreenVideoPlayer(address, QString(), QString()); },
                       .transition = RouteTransition::None});
}
