#pragma once

#include <QPointer>
#include <QPropertyNotifier>
#include <QWidget>

#include <functional>

class GuideVideoPlayer;
class VideoGuideControls;

// The layer over a guide video: a tap shows or hides the controls; while they show, the
// centred row of back seek, play/pause and forward seek, the full-page (or exit) button at
// the top right and the progress bar with times along the bottom.
class VideoGuideControlsView : public QWidget {
    Q_OBJECT
public:
    VideoGuideControlsView(VideoGuideControls &controls, GuideVideoPlayer &player, std::function<void()> onCorner,
                           bool cornerExits, QWidget *parent = nullptr);

    enum class Part { none, seekBack, playPause, seekForward, corner, progress };
    Part partAt(const QPointF &position) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRectF buttonRect(int index) const;
    QRectF cornerRect() const;
    QRectF progressRect() const;
    void seekToBar(double x);
    bool showsControls() const;

    VideoGuideControls &_controls;
    GuideVideoPlayer &_player;
    std::function<void()> _onCorner;
    bool _cornerExits;
    Part _pressed = Part::none;
    QPropertyNotifier _visibility;
    QPropertyNotifier _initialized;
};
