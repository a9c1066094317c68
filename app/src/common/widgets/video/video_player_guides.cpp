/*
 * Paints a rounded preview picture and pushes the full-screen player when the picture or its play
 * button is clicked. The widget's size is fixed but derived in sizeHint, so it has to be applied
 * again whenever the window changes: showEvent does it on showing, and an event filter on the
 * window does it on each resize. Setting the size leads to resizeEvent, which centres the button
 * again.
 */
#include "common/widgets/video/video_player_guides.h"

#include "common/utils/custom_size_selection.h"
#include "common/utils/routes/route_names.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/picture_fit.h"
#include "common/widgets/video/full_screen_video_player.h"
#include "common/widgets/video/video_buttons.h"
#include "platform/navigation/navigator.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

VideoPlayerGuides::VideoPlayerGuides(QString videoUrl, QString fallbackVideoUrl, QString previewAsset, QWidget *parent)
    : QWidget(parent)
    , _videoUrl(std::move(videoUrl))
    , _fallbackVideoUrl(std::move(fallbackVideoUrl))
    , _previewAsset(std::move(previewAsset))
    , _preview(_previewAsset.isEmpty() ? QImage() : QImage(_previewAsset))
    , _play(new PlayPauseButton(false, [this] { openFullScreen(); }, videoButtonShade, this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

QSize VideoPlayerGuides::sizeHint() const
{
    // The limit of 0 keeps a width below 40 from giving a negative size. A getWidth of 400 gives
    // 360, and 360 / 1.675 = 214.9 rounds to 215 high; 570 gives 340.
    const qreal width = CustomSizeSelection::isMoreThen550(this)
                            ? 570
                            : std::max<qreal>(0, CustomSizeSelection::getWidth(this) - 40);
    return QSizeF(width, width / aspect).toSize();
}

void VideoPlayerGuides::openFullScreen()
{
    Navigator *navigator = Navigator::instance();
    if (!navigator)
        return;
    // The page builder captures copies instead of this widget, so it does not depend on the widget
    // still existing when it runs.
    const QString videoUrl = _videoUrl;
    const QString fallbackVideoUrl = _fallbackVideoUrl;
    const QString previewAsset = _previewAsset;
    navigator->toPage({.name = RouteName::fullScreenVideoPlayer,
                       .page = [videoUrl, fallbackVideoUrl, previewAsset] {
                           return new FullScreenVideoPlayer(videoUrl, fallbackVideoUrl, previewAsset);
                       }});
}

void VideoPlayerGuides::followWindow()
{
    QWidget *current = window();
    if (current == _watchedWindow)
        return;
    if (_watchedWindow)
        _watchedWindow->removeEventFilter(this);
    _watchedWindow = current;
    // A widget that is its own window gets no filter, so its own setFixedSize does not come back
    // through eventFilter.
    if (_watchedWindow && _watchedWindow != this)
        _watchedWindow->installEventFilter(this);
}

void VideoPlayerGuides::showEvent(QShowEvent *)
{
    followWindow();
    setFixedSize(sizeHint());
}

bool VideoPlayerGuides::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _watchedWindow && event->type() == QEvent::Resize)
        setFixedSize(sizeHint());
    return QWidget::eventFilter(watched, event);
}

void VideoPlayerGuides::resizeEvent(QResizeEvent *)
{
    _play->move((width() - _play->width()) / 2, (height() - _play->height()) / 2);
}

void VideoPlayerGuides::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(rect(), 18, 18);
    painter.setClipPath(clip);
    // Null both when no asset was given and when the picture could not be loaded; the flat fill
    // stands in for either.
    if (_preview.isNull()) {
        painter.fillRect(rect(), KitColors::inactive);
        return;
    }
    painter.drawImage(centredPictureRect(_preview.size(), rect(), Qt::KeepAspectRatioByExpanding), _preview);
}

void VideoPlayerGuides::mousePressEvent(QMouseEvent *event)
{
    _pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void VideoPlayerGuides::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // A click counts only if the left button went down here and is released inside; dragging out
    // before the release cancels it.
    if (_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        openFullScreen();
    _pressed = false;
}
