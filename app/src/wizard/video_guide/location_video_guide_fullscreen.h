#pragma once

#include <QWidget>

#include <memory>

class GuideVideoPlayer;
class VideoGuideControls;

// The guide video on a full page of its own: a black full-screen window playing its own
// copy of the video from the start, with the same controls and an exit button. The desktop
// has no orientation lock or system bars to hide, so only the window goes full screen.
class LocationVideoGuideFullscreen : public QWidget {
    Q_OBJECT
public:
    explicit LocationVideoGuideFullscreen(const QString &asset, QWidget *parent = nullptr);
    ~LocationVideoGuideFullscreen() override;

    VideoGuideControls &controls() const { return *_controls; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void layOut();

    std::unique_ptr<GuideVideoPlayer> _player;
    std::unique_ptr<VideoGuideControls> _controls;
    QWidget *_overlay = nullptr;
};
