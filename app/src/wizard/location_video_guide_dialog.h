#pragma once

#include "platform/state/effect.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class FullScreenButtonOverlay;
class OverlayEntry;
class PlayPauseButton;
class SeekButton;
class VideoGuideControls;
class VideoPlayerController;
class VideoProgressBarWithTime;

// The location step's video guide: the video plays at once in a frame sized to the window,
// with controls that hide during playback, 10-second seeks, a progress bar and a button
// that opens the same video on a full page of its own (the dialog stays underneath).
class LocationVideoGuideDialog : public QWidget {
    Q_OBJECT
public:
    explicit LocationVideoGuideDialog(QString asset, QWidget *parent = nullptr);
    ~LocationVideoGuideDialog() override;

    // Opens the dialog over a 28 % black barrier that a tap dismisses.
    static OverlayEntry *show(const QString &asset);
    // The player's address of an application asset.
    static QString assetAddress(const QString &asset);

    VideoGuideControls &controls() const { return *_controls; }
    QSizeF frameSize() const;
    QRectF cardRect() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layOut();
    void openFullscreen();

    QString _asset;
    std::unique_ptr<VideoPlayerController> _player;
    std::unique_ptr<VideoGuideControls> _controls;
    QPointer<QWidget> _video;
    QWidget *_tapLayer;
    QWidget *_controlRow;
    SeekButton *_back;
    PlayPauseButton *_playPause;
    SeekButton *_forward;
    FullScreenButtonOverlay *_fullScreen;
    VideoProgressBarWithTime *_progress;
    std::unique_ptr<Effect> _effect;
};
