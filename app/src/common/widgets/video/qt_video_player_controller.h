#pragma once

#include "common/widgets/video/video_player_controller.h"

#include <QImage>

class QAudioOutput;
class QMediaPlayer;
class QVideoSink;

// The platform's media player: streams the address, draws its frames into the views it
// makes and reports its progress.
class QtVideoPlayerController final : public VideoPlayerController {
    Q_OBJECT
public:
    explicit QtVideoPlayerController(const QString &address, QObject *parent = nullptr);
    ~QtVideoPlayerController() override;

    void initialize() override;
    void play() override;
    void pause() override;
    void seekTo(Duration position) override;
    VideoPlayerValue value() const override;
    QWidget *createView(QWidget *parent) override;

    QImage currentFrame() const { return _frame; }

signals:
    void frameChanged();

private:
    void finishInitialisation(bool succeeded);

    QString _address;
    QMediaPlayer *_player;
    QAudioOutput *_audio;
    QVideoSink *_sink;
    QImage _frame;
    // The wish of the last play or pause: the player reports its state a little later.
    bool _playing = false;
    bool _settled = false;
};
