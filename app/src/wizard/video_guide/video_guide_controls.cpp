/*
 * Decides when the guide's controls are seen and passes play, pause and seek on to the player.
 * Once the player has loaded, playback starts and a one-shot timer is armed that hides the
 * controls. Showing them, resuming and letting go of the bar arm it again, while hiding, pausing
 * and scrubbing drop it.
 */
#include "wizard/video_guide/video_guide_controls.h"

#include "common/widgets/video/video_player_controller.h"

#include <algorithm>

VideoGuideControls::VideoGuideControls(VideoPlayerController &player, QObject *parent)
    : QObject(parent)
    , _player(player)
{
}

VideoGuideControls::~VideoGuideControls() = default;

void VideoGuideControls::start()
{
    connect(&_player, &VideoPlayerController::initialized, this, [this] {
        isInitialized = true;
        // Playback is asked for first, because startHideTimer looks at the player's state.
        _player.play();
        startHideTimer();
    });
    _player.initialize();
}

bool VideoGuideControls::isHideTimerRunning() const
{
    return _hideTimer && _hideTimer->isActive();
}

bool VideoGuideControls::isPlaying() const
{
    return _player.value().isPlaying;
}

void VideoGuideControls::startHideTimer()
{
    // The old countdown is dropped even when no new one follows, so paused or scrubbed controls
    // stay up.
    _hideTimer.reset();
    if (!isPlaying() || isScrubbing.value())
        return;
    _hideTimer = Clock::instance().startSingleShot(hideDelay, [this] { controlsVisible = false; });
}

void VideoGuideControls::toggleControlsVisibility()
{
    controlsVisible = !controlsVisible.value();
    if (controlsVisible.value() && isPlaying() && !isScrubbing.value())
        startHideTimer();
    else
        _hideTimer.reset();
}

void VideoGuideControls::togglePlayPause()
{
    if (!isInitialized.value())
        return;
    if (isPlaying()) {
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
    const VideoPlayerValue value = _player.value();
    // Stays within the video: 10 s back from 4 s gives 0, and 10 s on from 55 s of 60 s gives 60
    // s.
    const auto target = std::clamp(value.position + step, std::chrono::milliseconds(0), value.duration);
    _player.seekTo(target);
}

void VideoGuideControls::onScrubbingChanged(bool pressed)
{
    isScrubbing = pressed;
    if (pressed)
        _hideTimer.reset();
    else if (controlsVisible.value() && isPlaying())
        startHideTimer();
}
