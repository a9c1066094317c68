#include "wizard/video_guide/video_guide_controls.h"

#include "wizard/video_guide/guide_video_player.h"

#include <algorithm>

VideoGuideControls::VideoGuideControls(GuideVideoPlayer &player, QObject *parent)
    : QObject(parent)
    , _player(player)
{
}

VideoGuideControls::~VideoGuideControls() = default;

void VideoGuideControls::start()
{
    connect(&_player, &GuideVideoPlayer::initialized, this, [this] {
        isInitialized = true;
        _player.play();
        startHideTimer();
    });
    _player.initialize();
}

bool VideoGuideControls::isHideTimerRunning() const
{
    return _hideTimer && _hideTimer->isActive();
}

void VideoGuideControls::startHideTimer()
{
    _hideTimer.reset();
    if (!_player.isPlaying() || isScrubbing.value())
        return;
    _hideTimer = Clock::instance().startSingleShot(hideDelay, [this] { controlsVisible = false; });
}

void VideoGuideControls::toggleControlsVisibility()
{
    controlsVisible = !controlsVisible.value();
    if (controlsVisible.value() && _player.isPlaying() && !isScrubbing.value())
        startHideTimer();
    else
        _hideTimer.reset();
}

void VideoGuideControls::togglePlayPause()
{
    if (!isInitialized.value())
        return;
    if (_player.isPlaying()) {
        _player.pause();
        _hideTimer.reset();
        controlsVisible = true;
    } else {
        _player.play();
        controlsVisible = true;
        startHideTimer();
    }
}

void VideoGuideControls::seekBy(std::chrono::milliseconds step)
{
    if (!isInitialized.value())
        return;
    const auto target = std::clamp(_player.position() + step, std::chrono::milliseconds(0), _player.duration());
    _player.seekTo(target);
}

void VideoGuideControls::onScrubbingChanged(bool pressed)
{
    isScrubbing = pressed;
    if (pressed)
        _hideTimer.reset();
    else if (controlsVisible.value() && _player.isPlaying())
        startHideTimer();
}
