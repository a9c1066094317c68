#pragma once

#include "common/widgets/video/video_player_controller.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <memory>

class ClockTimer;
class CloseButtonOverlay;
class PlayPauseButton;
class SeekButton;
class VideoProgressBarWithTime;

// The guide video on a black page of its own, with controls that hide 3 seconds after
// playback starts. A video that does not load from its address is tried once from the
// fallback address. When neither loads, the preview stays and the close button is offered
// on its own; Escape leaves the page at any time.
class FullScreenVideoPlayer : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds hideDelay{3000};
    static constexpr std::chrono::seconds seekStep{10};

    FullScreenVideoPlayer(QString videoUrl, QString fallbackVideoUrl, QString previewAsset, QWidget *parent = nullptr);
    ~FullScreenVideoPlayer() override;

    bool showControls() const { return _showControls; }
    bool isInitialized() const { return _isInitialized; }
    bool isScrubbing() const { return _isScrubbing; }
    bool hasFailed() const { return _failed; }
    bool hideTimerRunning() const;
    VideoPlayerController *controller() const { return _controller.get(); }

    // The parts, for the owner's tests and pictures.
    CloseButtonOverlay *closeButton() const { return _close; }
    PlayPauseButton *playPauseButton() const { return _playPause; }
    SeekButton *seekBackButton() const { return _back; }
    SeekButton *seekForwardButton() const { return _forward; }
    VideoProgressBarWithTime *progressBar() const { return _progress; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void initializeController(const QString &address);
    void onInitialized();
    void onInitializationFailed();
    void startHideTimer();
    void cancelHideTimer();
    void toggleControlsVisibility();
    void togglePlayPause();
    void onScrubbingChanged(bool scrubbing);
    void seekBy(std::chrono::milliseconds step);
    void exitFullScreen();
    enum class Release { Now, Later };
    void releaseController(Release when);
    bool isPlaying() const;
    void render();
    void layoutVideo();

    QString _videoUrl;
    QString _fallbackVideoUrl;
    QImage _preview;
    QString _address;
    std::unique_ptr<VideoPlayerController> _controller;
    QPointer<QWidget> _videoView;
    bool _showControls = true;
    bool _isInitialized = false;
    bool _isScrubbing = false;
    bool _failed = false;
    bool _exiting = false;
    bool _pressed = false;
    std::unique_ptr<ClockTimer> _hideTimer;

    QWidget *_controls;
    SeekButton *_back;
    PlayPauseButton *_playPause;
    SeekButton *_forward;
    CloseButtonOverlay *_close;
    VideoProgressBarWithTime *_progress;
};
