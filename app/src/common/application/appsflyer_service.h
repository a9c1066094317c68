#pragma once

#include <QCoroTask>
#include <QString>
#include <QVariantMap>

#include <optional>

class AttributionSdk;

// The access point to the attribution service. Its handle starts as the platform's
// (AttributionSdk::handle(), which nothing creates on this platform), so the install id
// and the payload are always absent here and no call reaches a service.
class AppsflyerService {
public:
    AppsflyerService() = delete;

    // Absent without a handle, or when the handle's call fails.
    static QCoro::Task<std::optional<QString>> getAppsFlyerId();
    // A copy of the latest payload the service delivered, or absent.
    static std::optional<QVariantMap> latestAppsFlyerAttributionPayload();

    // Replaces the handle (a platform that has the service, or a test); nullptr for none.
    static void setHandle(AttributionSdk *handle);
};
