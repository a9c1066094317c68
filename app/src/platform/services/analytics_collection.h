#pragma once

#include <QCoroTask>

#include <memory>

// The analytics service's collection switch.
class AnalyticsCollection {
public:
    virtual ~AnalyticsCollection();

    virtual QCoro::Task<> setCollectionEnabled(bool enabled) = 0;
    virtual bool isCollectionEnabled() const = 0;

    static AnalyticsCollection &instance();
    static void install(std::unique_ptr<AnalyticsCollection> collection);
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
