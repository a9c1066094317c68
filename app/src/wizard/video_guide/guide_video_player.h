#pragma once

#include <QObject>
#include <QSizeF>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

// The platform's video player as the guide uses it; tests give a scripted one.
class GuideVideoPlayer : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<std::unique_ptr<GuideVideoPlayer>(const QString &asset)>;

    ~GuideVideoPlayer() override;

    // Loads the video; `initialized` follows once it can play (never when it cannot load).
    virtual void initialize() = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void seekTo(std::chrono::milliseconds position) = 0;
    virtual bool isPlaying() const = 0;
    virtual std::chrono::milliseconds position() const = 0;
    virtual std::chrono::milliseconds duration() const = 0;
    // 0 while unknown.
    virtual double aspectRatio() const = 0;
    // The widget that shows the picture (owned by the player until reparented).
    virtual QWidget *videoWidget() = 0;

    // The application's factory (Qt Multimedia), or the one tests installed.
    static std::unique_ptr<GuideVideoPlayer> create(const QString &asset);
    static void setFactory(Factory factory);

signals:
    void initialized();
    // Playing, position, duration or picture size changed.
    void changed();

protected:
    explicit GuideVideoPlayer(QObject *parent = nullptr);
};
