/*
 * Keeps track of which guide questions are open, requests the animations ahead of time, and draws
 * an animated picture as it arrives over the network. The controller holds the open answers in one
 * observable hash, which toggleExpanded replaces as a whole. The picture widget sends its request
 * in the constructor; onReadyRead gathers the bytes and the loaded share, and onFinished settles
 * the state as playing or failed. paintEvent picks what to draw from that state.
 */
#include "inner_page/page/sensors_in_warmhouse/sensor_problems_guide.h"

#include "build_settings.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "inner_page/page/sensors_in_warmhouse/sensors_log.h"
#include "platform/http/http_client.h"

#include <QBuffer>
#include <QMovie>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

// The order of the addresses matters: the guide page takes entry 0 as the reconnect animation and
// entry 1 as the delete one.
SensorProblemsGuidePageController::SensorProblemsGuidePageController(QStringList animationUrls)
    : _urls(animationUrls.isEmpty() ? QStringList{QString::fromUtf8(build::sensorReconnectAnimationUrl),
                                                  QString::fromUtf8(build::sensorDeleteAnimationUrl)}
                                    : std::move(animationUrls))
{
}

const QList<SensorProblemsGuidePageController::Item> &SensorProblemsGuidePageController::items()
{
    // A question's position here is its identity: expandedItems is keyed by it and the page picks
    // the answer by it, so reordering this list means reordering the answers too.
    static const QList<Item> list{
        {QStringLiteral("how_to_understand_stopped"), true},
        {QStringLiteral("how_to_reconnect_sensor"), true},
        {QStringLiteral("no_data_status"), true},
        {QStringLiteral("sensor_frozen_value"), true},
        {QStringLiteral("sensor_negative_value"), true},
        {QStringLiteral("sensor_move_to_other_greenhouse"), false},
    };
    return list;
}

void SensorProblemsGuidePageController::toggleExpanded(int index)
{
    // Works on a copy and assigns it back, because the assignment is what notifies the property's
    // observers. An index not in the hash counts as closed, so the first tap on question 2 stores
    // true and the next one stores false.
    QHash<int, bool> expanded = expandedItems.value();
    expanded.insert(index, !isExpanded(index));
    expandedItems = expanded;
}

void SensorProblemsGuidePageController::onInit()
{
    // The network cache keeps the bytes, so the answer's pictures come from it when opened.
    auto *network = new QNetworkAccessManager(this);
    for (const QString &url : std::as_const(_urls)) {
        QNetworkRequest request{QUrl(url)};
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
        QNetworkReply *reply = network->get(request);
        // Nobody reads these replies, so each one frees itself when it ends, whether it succeeded
        // or not.
        connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    }
}

GifImageWithCustomLoader::GifImageWithCustomLoader(const QUrl &url, QSize maximumSize, QWidget *parent)
    : QWidget(parent)
    , _maximum(maximumSize)
    , _network(new QNetworkAccessManager(this))
    , _spin(new QTimer(this))
{
    setMaximumSize(maximumSize);
    setMinimumSize(40, 40);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Pins the height, overriding the minimum and maximum heights set above; only the width can
    // still shrink. For 237 x 492 the widget stays 492 high and between 40 and 237 wide.
    setFixedHeight(maximumSize.height());
    _spin->setInterval(16);
    connect(_spin, &QTimer::timeout, this, [this] {
        // 8 degrees every 16 ms make a full turn in 45 ticks, about 0.7 seconds.
        _spinAngle = (_spinAngle + 8) % 360;
        update();
    });
    _spin->start();
    _reply = _network->get(QNetworkRequest(url));
    // The share is counted from the bytes as they arrive: the reply's own progress signal is
    // rate-limited, so a transfer that stalls after its first chunk would never report it.
    connect(_reply, &QNetworkReply::readyRead, this, &GifImageWithCustomLoader::onReadyRead);
    connect(_reply, &QNetworkReply::finished, this, &GifImageWithCustomLoader::onFinished);
}

GifImageWithCustomLoader::~GifImageWithCustomLoader()
{
    // Aborting emits finished at once, so onFinished still runs here, while the members it uses
    // exist.
    if (_reply)
        _reply->abort();
}

void GifImageWithCustomLoader::onReadyRead()
{
    if (!_reply)
        return;
    // Tested before reading, so _bytes itself does not grow past the limit.
    if (_bytes.size() + _reply->bytesAvailable() > HttpClientOptions::defaultMaxReplyBytes) {
        _reply->abort(); // no animation is that large; finished shows the failure
        return;
    }
    _bytes += _reply->readAll();
    const QVariant length = _reply->header(QNetworkRequest::ContentLengthHeader);
    const qint64 total = length.isValid() ? length.toLongLong() : -1;
    // A missing or zero length leaves the share empty, which makes the ring spin. With 250,000 of
    // 1,000,000 bytes the share is 0.25; the clamp holds it at 1 if more bytes come than were
    // announced.
    if (total > 0)
        _progress = std::clamp(double(_bytes.size()) / double(total), 0.0, 1.0);
    else
        _progress.reset();
    update();
}

void GifImageWithCustomLoader::onFinished()
{
    QNetworkReply *reply = _reply;
    if (!reply)
        return;
    reply->deleteLater();
    _spin->stop();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A status of 0 means the reply carried no HTTP status, so then only the error counts. The
    // size is tested again because the last bytes may still be unread.
    if (reply->error() != QNetworkReply::NoError || (status != 0 && (status < 200 || status >= 300))
        || _bytes.size() + reply->bytesAvailable() > HttpClientOptions::defaultMaxReplyBytes) {
        qCInfo(lcSensors) << "guide animation not loaded:" << status << reply->errorString();
        _state = State::failed;
        emit stateChanged();
        update();
        return;
    }
    _bytes += reply->readAll();
    // The buffer reads _bytes in place and the movie reads from the buffer while it plays, so
    // _bytes must not change after this.
    _buffer = new QBuffer(&_bytes, this);
    _buffer->open(QIODevice::ReadOnly);
    _movie = new QMovie(_buffer, QByteArray(), this);
    // A reply can succeed and still not be a picture, such as a web page sent with status 200.
    if (!_movie->isValid()) {
        _state = State::failed;
        emit stateChanged();
        update();
        return;
    }
    connect(_movie, &QMovie::frameChanged, this, qOverload<>(&QWidget::update));
    _movie->start();
    _state = State::playing;
    emit stateChanged();
    update();
}

void GifImageWithCustomLoader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    QPainterPath clip;
    clip.addRoundedRect(area, 12, 12);
    painter.setClipPath(clip);
    painter.fillRect(area, KitColors::inactive);
    if (_state == State::playing && _movie) {
        const QPixmap frame = _movie->currentPixmap();
        if (!frame.isNull()) {
            // Cover: fill the box, crop what sticks out, keep the centre.
            const QSize scaled = frame.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
            // A 400 x 800 frame in a 200 x 492 box scales to 246 x 492 and starts at x = -23, so
            // 23 is cropped on each side.
            const QRect target(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
            painter.drawPixmap(target, frame);
        }
        return;
    }
    if (_state == State::failed) {
        KitIcon{QStringLiteral(":/assets/images/add_sensors/broken_image_icon.svg"), KitColors::secondaryText}.paint(
            painter, QRectF((width() - 32) / 2.0, (height() - 32) / 2.0, 32, 32));
        return;
    }
    // A 24 x 24 grey ring on its light track.
    const QRectF ring(width() / 2.0 - 11, height() / 2.0 - 11, 22, 22);
    painter.setPen(QPen(QColor(0xFFEEEEEEu), 2));
    painter.drawEllipse(ring);
    painter.setPen(QPen(KitColors::secondaryText, 2, Qt::SolidLine, Qt::FlatCap));
    // Qt counts arcs in sixteenths of a degree, counterclockwise from three o'clock. Starting at
    // 90 * 16 with a negative span therefore fills clockwise from the top: a share of 0.25 spans
    // -1440, a quarter of the ring. Without a share, a quarter arc turns clockwise as _spinAngle
    // grows.
    if (_progress)
        painter.drawArc(ring, 90 * 16, int(-360 * 16 * *_progress));
    else
        painter.drawArc(ring, (90 - _spinAngle) * 16, -90 * 16);
}
