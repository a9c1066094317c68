/*
 * Shows the guide video in a window of its own, fitted to the window with black around it. The
 * player's picture widget lies below a controls overlay that covers the whole window; changes in
 * the player and resizes both lead to layOut. The corner button and Escape close the window, which
 * also deletes it.
 */
#include "wizard/video_guide/location_video_guide_fullscreen.h"

#include "wizard/video_guide/guide_video_player.h"
#include "wizard/video_guide/video_guide_controls.h"
#include "wizard/video_guide/video_guide_controls_view.h"

#include <QKeyEvent>
#include <QPainter>

LocationVideoGuideFullscreen::LocationVideoGuideFullscreen(const QString &asset, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , _player(GuideVideoPlayer::create(asset))
    , _controls(std::make_unique<VideoGuideControls>(*_player))
{
    setAttribute(Qt::WA_DeleteOnClose);
    if (QWidget *video = _player->videoWidget()) {
        video->setParent(this);
        video->hide();
    }
    // Created after the picture widget has moved into this window; layOut raises it again so that
    // it stays on top and gets the mouse.
    _overlay = new VideoGuideControlsView(*_controls, *_player, [this] { close(); }, true, this);
    connect(_player.get(), &GuideVideoPlayer::changed, this, &LocationVideoGuideFullscreen::layOut);
    connect(_player.get(), &GuideVideoPlayer::initialized, this, [this] {
        if (QWidget *video = _player->videoWidget())
            video->show();
        layOut();
    });
    // Started last, so the handlers above are connected before loading can report anything.
    _controls->start();
}

LocationVideoGuideFullscreen::~LocationVideoGuideFullscreen()
{
    // The controls hold a reference to the player, so they go first.
    _controls.reset();
    if (_player)
        _player->pause();
}

void LocationVideoGuideFullscreen::layOut()
{
    // In a 1920 x 1200 window a 16:9 video takes 1920 x 1080, with 60 left above and below.
    const double ratio = _player->aspectRatio() > 0 ? _player->aspectRatio() : 16.0 / 9.0;
    QSizeF size(width(), width() / ratio);
    if (size.height() > height())
        size = QSizeF(height() * ratio, height());
    if (QWidget *video = _player->videoWidget())
        video->setGeometry(QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size).toRect());
    _overlay->setGeometry(rect());
    _overlay->raise();
}

void LocationVideoGuideFullscreen::resizeEvent(QResizeEvent *)
{
    layOut();
}

void LocationVideoGuideFullscreen::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

void LocationVideoGuideFullscreen::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Qt::black);
}
