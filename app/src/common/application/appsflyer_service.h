#pragma once

#include <QCoroTask>
#include <QString>
#include <QVariantMap>

#include <optional>

// What the application needs of an install-attribution service: the install id it assigns.
class AttributionSource {
public:
    virtual ~AttributionSource() = default;
    virtual QCoro::Task<std::optional<QString>> installId() = 0;
};

// The access point to the attribution service. Nothing on this platform creates a handle
// or delivers a payload, so the id and the payload are always absent and no call reaches
// a service; the setters exist for a platform that has one.
class AppsflyerService {
public:
    AppsflyerService() = delete;

    // Absent without a handle, or when the handle's call fails.
    static QCoro::Task<std::optional<QString>> getAppsFlyerId();
    // A copy of the latest payload the service delivered, or absent.
    static std::optional<QVariantMap> latestAppsFlyerAttributionPayload();

    static void setHandle(AttributionSource *handle);
    static void setLatestPayload(std::optional<QVariantMap> payload);
};
