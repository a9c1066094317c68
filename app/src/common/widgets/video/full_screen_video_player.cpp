/*
 * Plays one video on a black page and keeps the controls over it in step with the player. The
 * constructor creates a controller and starts loading; its signals lead to onInitialized, which
 * adds the picture and plays, or to onInitializationFailed, which swaps in a controller for the
 * fallback address. Taps, buttons and scrubbing change a few flags and the hide timer, then call
 * render, which works out visibility, icon and geometry from that state. The timer is started only
 * while the video plays and nobody scrubs.
 */
#include "common/widgets/video/full_screen_video_player.h"

#include "common/widgets/picture_fit.h"
#include "common/widgets/video/video_buttons.h"
#include "common/widgets/video/video_progress_bar_with_time.h"
#include "platform/async/clock.h"
#include "platform/navigation/navigator.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

// The three middle buttons are children of _controls, so hiding that one widget hides them
// together; the close button and progress bar belong to the page and are shown separately.
FullScreenVideoPlayer::FullScreenVideoPlayer(QString videoUrl, QString fallbackVideoUrl, QString previewAsset,
                                             QWidget *parent)
    : QWidget(parent)
    , _videoUrl(std::move(videoUrl))
    , _fallbackVideoUrl(std::move(fallbackVideoUrl))
    , _preview(previewAsset.isEmpty() ? QImage() : QImage(previewAsset))
    , _controls(new QWidget(this))
    , _back(new SeekButton([this] { seekBy(-seekStep); }, false, Qt::white, _controls))
    , _playPause(new PlayPauseButton(false, [this] { togglePlayPause(); }, videoButtonShade, _controls))
    , _forward(new SeekButton([this] { seekBy(seekStep); }, true, Qt::white, _controls))
    , _close(new CloseButtonOverlay([this] { exitFullScreen(); }, this))
    , _progress(new VideoProgressBarWithTime(nullptr, [this](bool scrubbing) { onScrubbingChanged(scrubbing); }, this))
{
    setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    // Catches Escape when the key goes to another widget of this page's layer. If keyPressEvent
    // sees the same press, _exiting stops the second exit.
    if (Navigator *navigator = Navigator::instance()) {
        connect(navigator, &Navigator::keyDelivered, this, [this](QWidget *layer, QKeyEvent *event) {
            if (event->type() == QEvent::KeyPress && event->key() == Qt::Key_Escape &&
                layer && (layer == this || layer->isAncestorOf(this)))
                exitFullScreen();
        });
    }
    // Comes after all child widgets exist, since it hands the controller to _progress and its
    // signals end in render.
    initializeController(_videoUrl);
    render();
}

FullScreenVideoPlayer::~FullScreenVideoPlayer()
{
    cancelHideTimer();
    // The progress bar and video view are still alive here, so they can be detached before the
    // controller goes; QWidget's destructor deletes the remaining children later.
    releaseController(Release::Now);
}

bool FullScreenVideoPlayer::hideTimerRunning() const
{
    // The timer object stays in place after it fires, so the pointer alone does not tell whether
    // it runs.
    return _hideTimer && _hideTimer->isActive();
}

bool FullScreenVideoPlayer::isPlaying() const
{
    return _controller && _controller->value().isPlaying;
}

void FullScreenVideoPlayer::initializeController(const QString &address)
{
    // Remembered so that onInitializationFailed can tell the first attempt from the fallback.
    _address = address;
    _controller = VideoPlayerFactory::create(address);
    VideoPlayerController *controller = _controller.get();
    connect(controller, &VideoPlayerController::changed, this, &FullScreenVideoPlayer::render);
    connect(controller, &VideoPlayerController::initialized, this, &FullScreenVideoPlayer::onInitialized);
    connect(controller, &VideoPlayerController::initializationFailed, this,
            &FullScreenVideoPlayer::onInitializationFailed);
    _progress->setController(controller);
    controller->initialize();
}

void FullScreenVideoPlayer::releaseController(Release when)
{
    if (!_controller)
        return;
    // Disconnecting comes first because pause emits changed, which would run render in the middle
    // of the release.
    _controller->disconnect(this);
    _controller->pause();
    delete _videoView;
    _progress->setController(nullptr);
    // Later gives up ownership and leaves the deletion to the event loop, so a controller that is
    // still emitting a signal survives until its handlers return.
    if (when == Release::Now)
        _controller.reset();
    else
        _controller.release()->deleteLater();
}

void FullScreenVideoPlayer::onInitialized()
{
    _videoView = _controller->createView(this);
    // The view is created after the controls and would cover them without being lowered.
    _videoView->lower();
    _videoView->show();
    _isInitialized = true;
    // Playback must be requested before the timer: startHideTimer does nothing while isPlaying is
    // false.
    _controller->play();
    startHideTimer();
    render();
}

void FullScreenVideoPlayer::onInitializationFailed()
{
    // A fallback equal to the first address is not tried again. After the last failure the
    // controller is kept, but _isInitialized stays false, so render shows only the close button.
    if (_address != _fallbackVideoUrl) {
        // The failing controller is the sender of the signal being handled.
        releaseController(Release::Later);
        initializeController(_fallbackVideoUrl);
        return;
    }
    _failed = true;
    render();
}

void FullScreenVideoPlayer::startHideTimer()
{
    // Cancelling before the check gives each start the full delay and leaves no old timer behind
    // when the video is paused or being scrubbed.
    cancelHideTimer();
    if (!isPlaying() || _isScrubbing)
        return;
    _hideTimer = Clock::instance().startSingleShot(hideDelay, [this] {
        _showControls = false;
        render();
    });
}

void FullScreenVideoPlayer::cancelHideTimer()
{
    _hideTimer.reset();
}

void FullScreenVideoPlayer::toggleControlsVisibility()
{
    _showControls = !_showControls;
    if (_showControls && isPlaying() && !_isScrubbing)
        startHideTimer();
    else
        cancelHideTimer();
    render();
}

void FullScreenVideoPlayer::togglePlayPause()
{
    if (!_controller)
        return;
    // Pausing keeps the controls up with no timer; resuming shows them and lets them hide again
    // after the delay.
    if (isPlaying()) {
        _controller->pause();
        cancelHideTimer();
        _showControls = true;
    } else {
        _controller->play();
        _showControls = true;
        startHideTimer();
    }
    render();
}

void FullScreenVideoPlayer::onScrubbingChanged(bool scrubbing)
{
    // Set before startHideTimer is called, which refuses to start while this flag is true.
    _isScrubbing = scrubbing;
    if (scrubbing)
        cancelHideTimer();
    else if (_showControls && isPlaying())
        startHideTimer();
    render();
}

void FullScreenVideoPlayer::seekBy(std::chrono::milliseconds step)
{
    if (!_controller)
        return;
    const VideoPlayerValue value = _controller->value();
    // Keeps the target inside the video: 10 s back from 4 s gives 0, and 10 s on from 55 s of 60
    // gives 60. While the duration is still 0 the target is 0.
    _controller->seekTo(std::clamp(value.position + step, VideoPlayerValue::Duration(0), value.duration));
}

void FullScreenVideoPlayer::exitFullScreen()
{
    if (_exiting)
        return;
    // Never set back, so the navigator is asked to go back at most once for this page.
    _exiting = true;
    cancelHideTimer();
    if (Navigator *navigator = Navigator::instance())
        navigator->back();
}

void FullScreenVideoPlayer::render()
{
    // Before loading ends _showControls is already true, so _isInitialized is what keeps the
    // controls away from a video that cannot be used yet.
    const bool controlsShown = _showControls && _isInitialized;
    _controls->setVisible(controlsShown);
    _progress->setVisible(controlsShown);
    // Without a video there is nothing else to leave by.
    _close->setVisible(controlsShown || _failed);
    if (_controller) {
        _playPause->setPlaying(isPlaying());
        _progress->refresh();
    }
    layoutVideo();
    update();
}

void FullScreenVideoPlayer::layoutVideo()
{
    if (_videoView && _controller) {
        // Only the proportion matters, so the height is 1; the lower bound keeps the width from
        // being zero.
        const double ratio = std::max(0.01, _controller->value().aspectRatio);
        _videoView->setGeometry(centredPictureRect(QSizeF(ratio, 1), rect(), Qt::KeepAspectRatio).toRect());
    }
    // Equal space around the three buttons, across the page, in its middle.
    const int buttons = _back->width() + _playPause->width() + _forward->width();
    // Each button has one gap on both sides, six in all. On a page 400 wide the buttons take 130,
    // the gap is 45, and they start at 45, 175 and 315, leaving 45 at the right.
    const int gap = std::max(0, width() - buttons) / 6;
    const int rowHeight = _playPause->height();
    _controls->setGeometry(0, (height() - rowHeight) / 2, width(), rowHeight);
    int x = gap;
    for (QWidget *button : {static_cast<QWidget *>(_back), static_cast<QWidget *>(_playPause),
                            static_cast<QWidget *>(_forward)}) {
        button->move(x, (rowHeight - button->height()) / 2);
        x += button->width() + 2 * gap;
    }
    _progress->setGeometry(0, height() - _progress->height(), width(), _progress->height());
    _close->raise();
}

void FullScreenVideoPlayer::resizeEvent(QResizeEvent *)
{
    layoutVideo();
}

void FullScreenVideoPlayer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    // The black stays as bars around the video; the preview is drawn only until loading succeeds.
    if (_isInitialized || _preview.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(centredPictureRect(_preview.size(), rect(), Qt::KeepAspectRatio), _preview);
}

void FullScreenVideoPlayer::mousePressEvent(QMouseEvent *event)
{
    _pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void FullScreenVideoPlayer::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // A tap counts only when the left button went down on the page and comes up inside it, so
    // dragging out cancels it.
    if (_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        toggleControlsVisibility();
    _pressed = false;
}

void FullScreenVideoPlayer::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        exitFullScreen();
        return;
    }
    QWidget::keyPressEvent(event);
}
