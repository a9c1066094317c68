#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

class QWidget;

// What a video controller shows at one moment.
struct VideoPlayerValue {
    using Duration = std::chrono::milliseconds;

    bool isPlaying = false;
    Duration position{0};
    Duration duration{0};
    double aspectRatio = 16.0 / 9.0;
    QList<std::pair<Duration, Duration>> buffered; // start and end of each buffered range
};

// One video from a network address. Releasing it is deleting it.
class VideoPlayerController : public QObject {
    Q_OBJECT
public:
    using Duration = VideoPlayerValue::Duration;

    // Starts loading; ends in initialized() or initializationFailed(), never both.
    virtual void initialize() = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void seekTo(Duration position) = 0;
    virtual VideoPlayerValue value() const = 0;
    // A view that shows the controller's picture; the caller owns it.
    virtual QWidget *createView(QWidget *parent) = 0;

signals:
    void changed();
    void initialized();
    void initializationFailed();

protected:
    using QObject::QObject;
};

// Where the pages get their video controllers: the platform's player unless a test
// installs its own.
class VideoPlayerFactory {
public:
    using Create = std::function<std::unique_ptr<VideoPlayerController>(const QString &address)>;

    VideoPlayerFactory() = delete;

    static std::unique_ptr<VideoPlayerController> create(const QString &address);
    // An empty function goes back to the platform's player.
    static void install(Create create);
};
