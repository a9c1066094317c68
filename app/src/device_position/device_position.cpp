/*
 * Answers position queries from one Qt Positioning source, created at the first query and kept for
 * later ones. The two waiting queries share one coroutine, which ties a wait object to the source,
 * starts the request and suspends until a position, an error or the time-out comes first. Without
 * a source they fail at once, and the last known position is empty.
 */
#include "device_position/device_position.h"

#include "platform/services/app_wide_service_impl.h"

#include <QCoroSignal>
#include <QGeoPositionInfoSource>
#include <QPointer>
#include <QTimer>

// Emits the service template's members in this translation unit; the implementation header is
// included for it.
template class AppWideService<DevicePosition, QtDevicePosition>;

DevicePosition::~DevicePosition() = default;

struct QtDevicePosition::Source {
    std::unique_ptr<QGeoPositionInfoSource> source;
    // Set even when creation gives no source, so a failed attempt is not repeated and the service
    // stays off for this object's life.
    bool tried = false;

    QGeoPositionInfoSource *get()
    {
        if (!tried) {
            tried = true;
            source.reset(QGeoPositionInfoSource::createDefaultSource(nullptr));
            if (source)
                source->setPreferredPositioningMethods(QGeoPositionInfoSource::NonSatellitePositioningMethods);
        }
        return source.get();
    }
};

QtDevicePosition::QtDevicePosition()
    : _source(std::make_unique<Source>())
{
}

// Defined here because the unique_ptr can only delete Source where that type is complete; in the
// header it is just declared.
QtDevicePosition::~QtDevicePosition() = default;

QCoro::Task<bool> QtDevicePosition::isLocationServiceEnabled()
{
    co_return _source->get() != nullptr;
}

QCoro::Task<std::optional<GeoPoint>> QtDevicePosition::lastKnownPosition()
{
    QGeoPositionInfoSource *source = _source->get();
    if (!source)
        co_return std::nullopt;
    const QGeoPositionInfo info = source->lastKnownPosition(true);
    if (!info.isValid() || !info.coordinate().isValid())
        co_return std::nullopt;
    co_return GeoPoint{info.coordinate().latitude(), info.coordinate().longitude()};
}

QCoro::Task<PositionReply> QtDevicePosition::firstStreamPosition(std::chrono::milliseconds timeout)
{
    return await(timeout, true);
}

QCoro::Task<PositionReply> QtDevicePosition::currentPosition(std::chrono::milliseconds timeout)
{
    return await(timeout, false);
}

namespace {

// Collects the first answer of a source: a position, an error, or the time-out.
class PositionWait : public QObject {
    Q_OBJECT
public:
    // The connections use this object as their context, so they end with it. The time-out starts
    // counting here, before the request is made.
    PositionWait(QGeoPositionInfoSource *source, std::chrono::milliseconds timeout)
    {
        connect(source, &QGeoPositionInfoSource::positionUpdated, this, [this](const QGeoPositionInfo &info) {
            finish(PositionReply::of({info.coordinate().latitude(), info.coordinate().longitude()}));
        });
        connect(source, &QGeoPositionInfoSource::errorOccurred, this, [this](QGeoPositionInfoSource::Error error) {
            finish(PositionReply::failed(QStringLiteral("position error %1").arg(int(error))));
        });
        _timer.setSingleShot(true);
        connect(&_timer, &QTimer::timeout, this,
                [this, timeout] { finish(PositionReply::timedOut(QStringLiteral("no position within %1 ms").arg(timeout.count()))); });
        _timer.start(timeout);
    }

    PositionReply reply;

signals:
    void done();

private:
    // Only the first answer counts; later signals meet the flag and are dropped. The reply is
    // stored before the signal, because the waiting coroutine reads it when it resumes.
    void finish(PositionReply answer)
    {
        if (_finished)
            return;
        _finished = true;
        _timer.stop();
        reply = std::move(answer);
        emit done();
    }

    QTimer _timer;
    bool _finished = false;
};

} // namespace

QCoro::Task<PositionReply> QtDevicePosition::await(std::chrono::milliseconds timeout, bool stream)
{
    QGeoPositionInfoSource *source = _source->get();
    if (!source)
        co_return PositionReply::failed(QStringLiteral("no position source"));
    auto wait = std::make_unique<PositionWait>(source, timeout);
    if (stream)
        source->startUpdates();
    else
        source->requestUpdate(int(timeout.count()));
    co_await qCoro(wait.get(), &PositionWait::done);
    // Updates run until they are stopped, so this follows an error or a time-out as well as a
    // position.
    if (stream)
        source->stopUpdates();
    co_return wait->reply;
}

#include "device_position.moc"
