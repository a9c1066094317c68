#pragma once

#include "backend_fixture.h"
#include "result_overlays.h"
#include "widget_helpers.h"

#include "household_registry/household_registry_table/household_registry_table_page_controller.h"
#include "household_registry/household_registry_table/registry_table_hooks.h"

#include "platform/async/clock.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"

#include <QDateTime>
#include <QTest>

#include <memory>

// What the registry table tests share, one per test: a signed-in fake backend, the fake
// clock on 11 March 2024 (the day the age formulas count from), the open area's id for the
// table, and table controllers whose requests are tried once.
class RegistryTableSession {
public:
    static inline const QString areaId = QStringLiteral("area-1");

    RegistryTableSession()
        : _clock(std::make_unique<ManualClock>(QDateTime(QDate(2024, 3, 11), QTime(9, 0), Qt::UTC)))
    {
        backend.signIn(secret("access"), secret("refresh"));
        Clock::setInstance(_clock.get());
        RegistryTableHooks::installed().currentGrowingAreaId = [] { return areaId; };
    }

    ~RegistryTableSession()
    {
        ControllerRegistry::instance().clear();
        // Edits sent at close still have their replies to come.
        if (!QTest::qWaitFor([] { return HouseholdRegistryTablePageController::rowSavesInFlight() == 0; }, zelvane_tests::patientWaitMs))
            qWarning("registry row saves were still waiting for their replies");
        widget_helpers::settle();
        RegistryTableHooks::installed() = {};
        Clock::setInstance(nullptr);
    }

    ManualClock &clock() { return *_clock; }

    HouseholdRegistryTablePageController *putController()
    {
        RetryOptions once;
        once.maxAttempts = 1;
        RegistryRepository repository(RegistryProvider(ApiClient::instance().httpClient(), once));
        return ControllerRegistry::instance().put(
            std::make_unique<HouseholdRegistryTablePageController>(std::move(repository)));
    }

    BackendFixture backend;

private:
    std::unique_ptr<ManualClock> _clock;
};

// A window with a navigator, so that the table's success and failure overlays show.
struct OverlayWindow {
    QWidget host;
    ControllerRegistry routes;
    Navigator navigator{&host, routes};

    OverlayWindow()
    {
        navigator.toPage({.name = "/", .page = [] { return new QWidget; }, .transition = RouteTransition::None});
        widget_helpers::showOffscreen(host, QSize(800, 600));
    }

    int resultOverlays() const { return visibleResultOverlays(host); }
};
