#pragma once

#include "platform/services/app_wide_service.h"

#include <QCoroTask>

#include <memory>

class RecordingAnalyticsCollection;

// The analytics service's collection switch.
class AnalyticsCollection : public AppWideService<AnalyticsCollection, RecordingAnalyticsCollection> {
public:
    virtual ~AnalyticsCollection();

    virtual QCoro::Task<> setCollectionEnabled(bool enabled) = 0;
    virtual bool isCollectionEnabled() const = 0;
};

// Nothing is collected or sent on this platform; the switch only keeps the position it was
// last given (off until someone switches it on).
class RecordingAnalyticsCollection final : public AnalyticsCollection {
public:
    QCoro::Task<> setCollectionEnabled(bool enabled) override;
    bool isCollectionEnabled() const override { return _enabled; }

private:
    bool _enabled = false;
};
