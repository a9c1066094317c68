#pragma once

#include "platform/controllers/controller.h"

#include <QByteArray>
#include <QHash>
#include <QPointer>
#include <QProperty>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

class QBuffer;
class QMovie;
class QNetworkAccessManager;
class QNetworkReply;

// The questions of the sensor problems guide and which are open. The two guide animations
// are fetched once the controller starts, so they are ready when a grower opens an answer.
class SensorProblemsGuidePageController : public Controller {
    Q_OBJECT
public:
    struct Item {
        QString titleKey;
        bool hasDividerBelow = true;
    };

    // Without addresses: the two from the build settings.
    explicit SensorProblemsGuidePageController(QStringList animationUrls = {});

    static const QList<Item> &items();
    const QStringList &guideAnimationUrls() const { return _urls; }

    QProperty<QHash<int, bool>> expandedItems;
    bool isExpanded(int index) const { return expandedItems.value().value(index, false); }
    void toggleExpanded(int index);

protected:
    void onInit() override;

private:
    QStringList _urls;
};

// An animated picture fetched over the network: a small progress ring while it loads (a
// share of the bytes when the reply gives a length, spinning otherwise), the broken-image
// icon when the fetch fails, then the animation, cropped to cover, with rounded corners.
class GifImageWithCustomLoader : public QWidget {
    Q_OBJECT
public:
    enum class State { loading, playing, failed };

    GifImageWithCustomLoader(const QUrl &url, QSize maximumSize, QWidget *parent = nullptr);
    ~GifImageWithCustomLoader() override;

    State state() const { return _state; }
    // Absent while the length of the reply is not known.
    std::optional<double> progress() const { return _progress; }
    bool isIndeterminate() const { return _state == State::loading && !_progress; }

    QSize sizeHint() const override { return _maximum; }

signals:
    void stateChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void onReadyRead();
    void onFinished();

    QSize _maximum;
    State _state = State::loading;
    std::optional<double> _progress;
    int _spinAngle = 0;
    QNetworkAccessManager *_network;
    QPointer<QNetworkReply> _reply;
    QByteArray _bytes;
    QBuffer *_buffer = nullptr;
    QMovie *_movie = nullptr;
    class QTimer *_spin;
};
