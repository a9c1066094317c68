/*
 * Drives a QMediaPlayer behind the VideoPlayerController interface. The player sends sound to an
 * audio output and pictures to a sink; each new frame is stored as an image and announced by
 * frameChanged, which makes the views repaint. Player signals are turned into changed, after which
 * listeners read a fresh snapshot from value(). The outcome of loading is reported once, through
 * finishInitialisation.
 */
#include "common/widgets/video/qt_video_player_controller.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QDir>
#include <QMediaPlayer>
#include <QMediaTimeRange>
#include <QPainter>
#include <QPointer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <QWidget>

namespace {

// Paints the newest frame, scaled to fill the view (the page sizes it to the aspect ratio).
class VideoFrameView : public QWidget {
public:
    VideoFrameView(QtVideoPlayerController *controller, QWidget *parent)
        : QWidget(parent)
        , _controller(controller)
    {
        // Lets clicks through to the page below, which uses them to show or hide its controls.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(controller, &QtVideoPlayerController::frameChanged, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The view belongs to the caller and can outlive the controller; the QPointer is then null
        // and nothing is painted.
        if (!_controller)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(rect()), _controller->currentFrame());
    }

private:
    QPointer<QtVideoPlayerController> _controller;
};

// Looks for the plugin file in the multimedia folder under each of Qt's library paths; a folder
// that does not exist simply gives an empty list.
bool ffmpegBackendInstalled()
{
    for (const QString &path : QCoreApplication::libraryPaths()) {
        if (!QDir(path + QStringLiteral("/multimedia")).entryList({QStringLiteral("*ffmpegmediaplugin*")}, QDir::Files).isEmpty())
            return true;
    }
    return false;
}

// The FFmpeg backend decodes the shipped H.264 videos by itself; the GStreamer one needs the
// system's codec plugins, which many machines lack, and then shows no video at all. Qt reads
// the choice when the first player is made; a backend chosen in the environment stands.
QMediaPlayer *newPlayer(QObject *parent)
{
    // A static initialiser runs once, so the environment is touched only before the first player
    // is made.
    static const bool chosen = [] {
        if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND") && ffmpegBackendInstalled())
            qputenv("QT_MEDIA_BACKEND", "ffmpeg");
        return true;
    }();
    Q_UNUSED(chosen);
    return new QMediaPlayer(parent);
}

} // namespace

QtVideoPlayerController::QtVideoPlayerController(const QString &address, QObject *parent)
    : VideoPlayerController(parent)
    , _address(address)
    , _player(newPlayer(this))
    , _audio(new QAudioOutput(this))
    , _sink(new QVideoSink(this))
{
    _player->setAudioOutput(_audio);
    _player->setVideoSink(_sink);
    connect(_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
        _frame = frame.toImage();
        emit frameChanged();
    });
    connect(_player, &QMediaPlayer::positionChanged, this, &VideoPlayerController::changed);
    connect(_player, &QMediaPlayer::durationChanged, this, &VideoPlayerController::changed);
    connect(_player, &QMediaPlayer::bufferProgressChanged, this, &VideoPlayerController::changed);
    // Either loaded or buffered may come first; _settled lets only the first outcome through. At
    // the end of the media _playing is cleared, so the page offers play again. As changed is
    // emitted after finishInitialisation, a listener must not delete the controller directly from
    // the outcome signals.
    connect(_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia)
            finishInitialisation(true);
        else if (status == QMediaPlayer::InvalidMedia)
            finishInitialisation(false);
        else if (status == QMediaPlayer::EndOfMedia)
            _playing = false;
        emit changed();
    });
    // Often arrives together with InvalidMedia; whichever comes second is dropped by _settled.
    connect(_player, &QMediaPlayer::errorOccurred, this, [this] { finishInitialisation(false); });
}

QtVideoPlayerController::~QtVideoPlayerController()
{
    _player->stop();
}

void QtVideoPlayerController::initialize()
{
    _player->setSource(QUrl(_address));
}

void QtVideoPlayerController::finishInitialisation(bool succeeded)
{
    if (_settled)
        return;
    _settled = true;
    if (succeeded)
        emit initialized();
    else
        emit initializationFailed();
}

void QtVideoPlayerController::play()
{
    // Set before the player is called, so a listener woken by the player's own signals already
    // reads the new wish from value().
    _playing = true;
    _player->play();
    emit changed();
}

void QtVideoPlayerController::pause()
{
    _playing = false;
    _player->pause();
    emit changed();
}

void QtVideoPlayerController::seekTo(Duration position)
{
    _player->setPosition(position.count());
    emit changed();
}

VideoPlayerValue QtVideoPlayerController::value() const
{
    VideoPlayerValue value;
    value.isPlaying = _playing;
    value.position = Duration(_player->position());
    value.duration = Duration(_player->duration());
    // Before the first frame the sink's size is used, and if that is empty too, the default of
    // 16:9 stands. The cast avoids whole-number division: 1920 by 1080 gives about 1.78, not 1.
    const QSize frame = _frame.isNull() ? _sink->videoSize() : _frame.size();
    if (frame.width() > 0 && frame.height() > 0)
        value.aspectRatio = double(frame.width()) / frame.height();
    const auto intervals = _player->bufferedTimeRange().intervals();
    for (const QMediaTimeRange::Interval &interval : intervals)
        value.buffered.append({Duration(interval.start()), Duration(interval.end())});
    return value;
}

QWidget *QtVideoPlayerController::createView(QWidget *parent)
{
    return new VideoFrameView(this, parent);
}
