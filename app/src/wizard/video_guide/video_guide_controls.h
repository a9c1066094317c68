#pragma once

#include "platform/async/clock.h"

#include <QObject>
#include <QProperty>

#include <chrono>
#include <memory>

class VideoPlayerController;

// The controls of the guide video in its dialog: they hide 3 s into playback unless the
// progress bar is held, a tap on the video shows or hides them, and the seek buttons jump
// 10 s within the video.
class VideoGuideControls : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds hideDelay{3000};
    static constexpr std::chrono::milliseconds seekStep{10000};

    // The player must outlive the controls.
    explicit VideoGuideControls(VideoPlayerController &player, QObject *parent = nullptr);
    ~VideoGuideControls() override;

    QProperty<bool> isInitialized{false};
    QProperty<bool> controlsVisible{true};
    QProperty<bool> isScrubbing{false};

    // Starts loading; playback and the hide timer start when it has loaded.
    void start();
    void toggleControlsVisibility();
    void togglePlayPause();
    void seekBy(std::chrono::milliseconds step);
    void onScrubbingChanged(bool pressed);
    bool isHideTimerRunning() const;

private:
    bool isPlaying() const;
    void startHideTimer();

    VideoPlayerController &_player;
    std::unique_ptr<ClockTimer> _hideTimer;
};
