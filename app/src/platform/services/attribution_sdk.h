#pragma once

#include <QCoroTask>
#include <QString>
#include <QVariantMap>

#include <optional>

// The marketing attribution service's SDK: the install id it assigns and the latest
// attribution payload it delivered.
class AttributionSdk {
public:
    virtual ~AttributionSdk();

    virtual QCoro::Task<std::optional<QString>> installId() = 0;
    virtual std::optional<QVariantMap> latestPayload() const = 0;

    // The handle the system reaches the service through. Nothing creates one on this
    // platform, so it is always null: there is never an install id or a payload, and no
    // call reaches the service.
    static AttributionSdk *handle();
};
