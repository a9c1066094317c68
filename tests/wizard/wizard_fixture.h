#pragma once

#include "test_main.h"

#include "backend_fixture.h"
#include "async_test.h"

#include "common/models/growing_area_model.h"
#include "platform/async/manual_clock.h"
#include "wizard/warmhouse_navigation.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"

#include <QJsonObject>
#include <QSize>
#include <QVariantMap>
#include <QWidget>

#include <memory>

// One opening of a route as the fixture's navigator saw it.
struct OpenedRoute {
    QString name;
    QVariantMap arguments;
};

// A signed-in fake backend, the manual clock, the application's controller registry and a
// navigator over a host window of a chosen size. The wizard's routes open blank pages and
// are recorded; the step routes register their real controllers lazily, as the route
// table does.
class WizardFixture {
public:
    explicit WizardFixture(QSize window = QSize(1280, 800));
    ~WizardFixture();

    // Moves the manual clock on while the event loop keeps running, so network replies
    // arrive in between.
    void advance(std::chrono::milliseconds by);
    // Spins the event loop until the condition holds (false after the time-out).
    bool waitFor(const std::function<bool()> &condition, int timeoutMs = zelvane_tests::patientWaitMs);

    // The stored record the fake backend answers with: the id, the given name and location.
    static QJsonObject storedArea(const QString &name, double lat = 55.0, double lon = 37.0);
    // The backend stores every update as sent and answers with it (after the delay); with
    // `failing` it answers 500 instead.
    void echoUpdates(std::chrono::milliseconds delay = {}, bool failing = false);
    QList<RecordedRequest> puts() const;
    QList<RecordedRequest> posts() const;

    QList<OpenedRoute> opened;
    std::unique_ptr<BackendFixture> backend;
    ManualClock clock;
    QWidget host;
    std::unique_ptr<Navigator> navigator;

    static inline const QString areaId = QStringLiteral("a1");
    static inline const QString areaPath = QStringLiteral("/farm/api/v1/growing-areas/a1");
};

// A draft of the stored growing area "a1".
GrowingAreaDraftModel storedDraft(const QString &name = QStringLiteral("North"));
