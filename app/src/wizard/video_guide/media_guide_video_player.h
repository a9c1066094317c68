#pragma once

#include "wizard/video_guide/guide_video_player.h"

#include <QPointer>

class QAudioOutput;
class QMediaPlayer;
class QVideoWidget;

// A guide video through Qt Multimedia. A video of the resources is copied to a temporary
// file first: the media back-end plays files, not resources.
class MediaGuideVideoPlayer final : public GuideVideoPlayer {
    Q_OBJECT
public:
    explicit MediaGuideVideoPlayer(QString asset, QObject *parent = nullptr);
    ~MediaGuideVideoPlayer() override;

    void initialize() override;
    void play() override;
    void pause() override;
    void seekTo(std::chrono::milliseconds position) override;
    bool isPlaying() const override;
    std::chrono::milliseconds position() const override;
    std::chrono::milliseconds duration() const override;
    double aspectRatio() const override;
    QWidget *videoWidget() override;

private:
    QString localFile() const;

    QString _asset;
    QMediaPlayer *_player;
    QAudioOutput *_audio;
    QPointer<QVideoWidget> _video;
    QString _temporaryCopy;
    bool _initialized = false;
};
