/*
 * Plays a guide video through QMediaPlayer and passes its many signals on as the single `changed`.
 * The constructor connects everything, and initialize then sets the source, which starts loading.
 * The first loaded or buffered status gives `initialized`. A video from the resources plays from a
 * temporary copy that lives as long as the player object.
 */
#include "wizard/video_guide/media_guide_video_player.h"

#include <QAudioOutput>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QStandardPaths>
#include <QUrl>
#include <QUuid>
#include <QVideoSink>
#include <QVideoWidget>

MediaGuideVideoPlayer::MediaGuideVideoPlayer(QString asset, QObject *parent)
    : GuideVideoPlayer(parent)
    , _asset(std::move(asset))
    , _player(new QMediaPlayer(this))
    , _audio(new QAudioOutput(this))
    , _video(new QVideoWidget())
{
    _player->setAudioOutput(_audio);
    _player->setVideoOutput(_video.data());
    connect(_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        // Either status can come again later, for instance after buffering, so the flag keeps
        // `initialized` to a single emission.
        if (!_initialized && (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia)) {
            _initialized = true;
            emit initialized();
        }
    });
    connect(_player, &QMediaPlayer::playbackStateChanged, this, &GuideVideoPlayer::changed);
    connect(_player, &QMediaPlayer::positionChanged, this, &GuideVideoPlayer::changed);
    connect(_player, &QMediaPlayer::durationChanged, this, &GuideVideoPlayer::changed);
    connect(_video->videoSink(), &QVideoSink::videoSizeChanged, this, &GuideVideoPlayer::changed);
}

MediaGuideVideoPlayer::~MediaGuideVideoPlayer()
{
    // Playback stops before its output widget and its file are taken away.
    _player->stop();
    // Null when the window that took the widget over has already destroyed it; the delete then
    // does nothing.
    delete _video.data();
    if (!_temporaryCopy.isEmpty())
        QFile::remove(_temporaryCopy);
}

QString MediaGuideVideoPlayer::localFile() const
{
    // "guide/a.mp4" is looked up as ":/guide/a.mp4" first; when no such resource exists, the name
    // is used as an ordinary file path.
    const QString resource = _asset.startsWith(u':') ? _asset : QStringLiteral(":/") + _asset;
    return QFileInfo::exists(resource) ? resource : _asset;
}

void MediaGuideVideoPlayer::initialize()
{
    const QString source = localFile();
    if (source.startsWith(u':')) {
        // The random name keeps two players of the same video, such as the dialog's and the full
        // page's, from sharing or deleting each other's copy.
        _temporaryCopy = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                             .filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".mp4"));
        if (!QFile::copy(source, _temporaryCopy)) {
            // Leaves the destructor nothing to remove.
            _temporaryCopy.clear();
            return; // stays uninitialised: the guide shows its empty frame
        }
        _player->setSource(QUrl::fromLocalFile(_temporaryCopy));
        return;
    }
    // For a missing file no source is set, so `initialized` does not come.
    if (QFileInfo::exists(source))
        _player->setSource(QUrl::fromLocalFile(source));
}

void MediaGuideVideoPlayer::play()
{
    _player->play();
}

void MediaGuideVideoPlayer::pause()
{
    _player->pause();
}

void MediaGuideVideoPlayer::seekTo(std::chrono::milliseconds position)
{
    _player->setPosition(position.count());
}

bool MediaGuideVideoPlayer::isPlaying() const
{
    return _player->playbackState() == QMediaPlayer::PlayingState;
}

std::chrono::milliseconds MediaGuideVideoPlayer::position() const
{
    return std::chrono::milliseconds(_player->position());
}

std::chrono::milliseconds MediaGuideVideoPlayer::duration() const
{
    return std::chrono::milliseconds(_player->duration());
}

double MediaGuideVideoPlayer::aspectRatio() const
{
    const QSize size = _video ? _video->videoSink()->videoSize() : QSize();
    return size.height() > 0 ? double(size.width()) / size.height() : 0;
}

QWidget *MediaGuideVideoPlayer::videoWidget()
{
    return _video.data();
}
