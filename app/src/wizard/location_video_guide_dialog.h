#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class GuideVideoPlayer;
class OverlayEntry;
class VideoGuideControls;

// The location step's video guide: the video plays at once in a frame sized to the window,
// with controls that hide during playback, 10-second seeks, a progress bar and a button
// that opens the same video on a full page.
class LocationVideoGuideDialog : public QWidget {
    Q_OBJECT
public:
    explicit LocationVideoGuideDialog(QString asset, QWidget *parent = nullptr);
    ~LocationVideoGuideDialog() override;

    // Opens the dialog over a 28 % black barrier that a tap dismisses.
    static OverlayEntry *show(const QString &asset);

    VideoGuideControls &controls() const { return *_controls; }
    QSizeF frameSize() const;

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void layOut();
    void openFullscreen();
    QRectF cardRect() const;

    QString _asset;
    std::unique_ptr<GuideVideoPlayer> _player;
    std::unique_ptr<VideoGuideControls> _controls;
    QWidget *_overlay = nullptr;
};
