#pragma once

#include "common/widgets/video/video_player_controller.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class StyledLabel;

// The played, buffered and remaining parts of a video with its position and duration
// below; pressing or dragging along the bar seeks.
class VideoProgressBarWithTime : public QWidget {
    Q_OBJECT
public:
    VideoProgressBarWithTime(VideoPlayerController *controller, std::function<void(bool)> onScrubbingChanged,
                             QWidget *parent = nullptr);

    // Whole minutes (modulo 60) and seconds, two digits each: "01:15". Hours are not shown.
    static QString formatDuration(VideoPlayerValue::Duration duration);

    void setController(VideoPlayerController *controller);
    // Reads the controller's value again; the owner calls it on every change.
    void refresh();

    bool isScrubbing() const { return _isScrubbing; }
    QRect barRect() const;
    QString positionText() const;
    QString durationText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void seekToTapPosition(qreal x);
    void setScrubbing(bool scrubbing);
    void layoutTexts();

    QPointer<VideoPlayerController> _controller;
    std::function<void(bool)> _onScrubbingChanged;
    bool _isScrubbing = false;
    StyledLabel *_position;
    StyledLabel *_duration;
};
