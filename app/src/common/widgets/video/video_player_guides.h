#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

class PlayPauseButton;

// The preview of a guide video with a play button; a tap opens the video on a page of its
// own. 570 wide on wide windows, else the window less 40, always 1.675 times as wide as high.
class VideoPlayerGuides : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal aspect = 1.675;

    VideoPlayerGuides(QString videoUrl, QString fallbackVideoUrl, QString previewAsset, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    PlayPauseButton *playButton() const { return _play; }

    // Pushes the full-screen player onto the application's navigator.
    void openFullScreen();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void followWindow();

    QString _videoUrl;
    QString _fallbackVideoUrl;
    QString _previewAsset;
    QImage _preview;
    PlayPauseButton *_play;
    QWidget *_watchedWindow = nullptr;
    bool _pressed = false;
};
