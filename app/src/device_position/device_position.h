#pragma once

#include "platform/services/app_wide_service.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <optional>

class QtDevicePosition;

// A point on the earth in degrees.
struct GeoPoint {
    double latitude = 0;
    double longitude = 0;

    friend bool operator==(const GeoPoint &, const GeoPoint &) = default;
};

// The answer of a position request that waits: a point, the time-out, or an error text.
struct PositionReply {
    enum class Outcome { position, timeout, error };

    Outcome outcome = Outcome::error;
    GeoPoint point{};
    QString error{};

    static PositionReply of(GeoPoint point) { return {Outcome::position, point, {}}; }
    static PositionReply timedOut(QString text) { return {Outcome::timeout, {}, std::move(text)}; }
    static PositionReply failed(QString text) { return {Outcome::error, {}, std::move(text)}; }
};

// The device's position service. The application's is Qt Positioning; tests install
// scripted ones.
class DevicePosition : public AppWideService<DevicePosition, QtDevicePosition> {
public:
    virtual ~DevicePosition();

    virtual QCoro::Task<bool> isLocationServiceEnabled() = 0;
    // The last position the service knows, if any.
    virtual QCoro::Task<std::optional<GeoPoint>> lastKnownPosition() = 0;
    // The first position of the position updates.
    virtual QCoro::Task<PositionReply> firstStreamPosition(std::chrono::milliseconds timeout) = 0;
    // One fresh position.
    virtual QCoro::Task<PositionReply> currentPosition(std::chrono::milliseconds timeout) = 0;
};

// Qt Positioning's default source at the lowest accuracy the platform offers; without a
// source the service counts as off.
class QtDevicePosition final : public DevicePosition {
public:
    QtDevicePosition();
    ~QtDevicePosition() override;

    QCoro::Task<bool> isLocationServiceEnabled() override;
    QCoro::Task<std::optional<GeoPoint>> lastKnownPosition() override;
    QCoro::Task<PositionReply> firstStreamPosition(std::chrono::milliseconds timeout) override;
    QCoro::Task<PositionReply> currentPosition(std::chrono::milliseconds timeout) override;

private:
    struct Source;
    QCoro::Task<PositionReply> await(std::chrono::milliseconds timeout, bool stream);

    std::unique_ptr<Source> _source;
};
