#pragma once

#include "../automation/automation_window.h"
#include "fake_backend.h"
#include "log_capture.h"
#include "test_certificates.h"

#include "add_box/application/add_box_hooks.h"
#include "app/add_box_wiring.h"
#include "common/data/api_client.h"
#include "common/models/growing_area_model.h"
#include "common/response_dialogs/result_box.h"
#include "common/utils/routes/route_names.h"
#include "common/widgets/text/clamped_text.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "platform/async/clock.h"
#include "platform/async/manual_clock.h"
#include "platform/controllers/controller_registry.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <memory>

// The inner page of "ga1" (a bare page under the inner page's route name, with the real
// controller registered) in the application's route table, a control unit on 127.0.0.1
// speaking HTTPS with a certificate under the test root, and the fake clock. The unit's
// client and the backend's make one attempt each.
struct AddBoxWorld {
    static inline const QString keyPath = QStringLiteral("/api/v1/registration-key");
    static inline const QString wlansPath = QStringLiteral("/api/v1/wifi/wlans");
    static inline const QString wifiPath = QStringLiteral("/api/v1/wifi/connection");
    static inline const QString createPath = QStringLiteral("/scada/api/v1/control-units");
    static inline const QString unitOfAreaPath = QStringLiteral("/scada/api/v1/growing-areas/ga1/control-unit");

    ManualClock clock;
    std::unique_ptr<FakeBackend> unit;
    std::unique_ptr<AutomationWindow> window;
    InnerGrowingAreaPageController *inner = nullptr;

    static RetryOptions once()
    {
        RetryOptions options;
        options.maxAttempts = 1;
        return options;
    }

    explicit AddBoxWorld(bool unitOfAnotherRoot = false, QSize size = QSize(1280, 800))
    {
        installEnglish();
        Clock::setInstance(&clock);
        unit = unitOfAnotherRoot
                 ? std::make_unique<FakeBackend>(TestCertificates::otherServer(), TestCertificates::otherServerKey())
                 : std::make_unique<FakeBackend>(TestCertificates::server(), TestCertificates::serverKey());
        installAddBoxHooks(ControllerRegistry::instance());
        AddBoxHooks::installed().unitRepository = [port = unit->port()] {
            return ControlUnitLocalRepository(ControlUnitLocalProvider(ControlUnitLocalSettings{
                .address = QStringLiteral("127.0.0.1:%1").arg(port),
                .rootCertificate = TestCertificates::testCa(),
                .timeout = std::chrono::seconds(5),
                .retryOptions = once(),
            }));
        };
        AddBoxHooks::installed().backendRepository = [] {
            return ControlUnitBackendRepository(ControlUnitBackendProvider(ApiClient::instance().httpClient(), once()));
        };
        window = std::make_unique<AutomationWindow>(size);
        inner = ControllerRegistry::instance().put(std::make_unique<InnerGrowingAreaPageController>(once()));
        inner->growingAreaId = QStringLiteral("ga1");
        GrowingAreaModel area;
        area.id = QStringLiteral("ga1");
        area.name = QStringLiteral("North Greenhouse");
        inner->currentGrowingAreaNullable = area;
        window->navigator.toPage({.name = RouteName::innerPage, .page = [] { return new QWidget; },
                                  .transition = RouteTransition::None});
        widget_helpers::settle();
    }

    ~AddBoxWorld()
    {
        window.reset();
        widget_helpers::settle();
        AddBoxHooks::installed() = {};
        Clock::setInstance(nullptr);
    }

    // Moves the fake clock on and lets what it started run.
    void advance(std::chrono::milliseconds by)
    {
        clock.advance(by);
        widget_helpers::settle();
    }

    // Moves the clock a millisecond at a time, letting the network answer in between,
    // until the log holds the text (at most 10 s of real time).
    bool runUntil(const LogCapture &log, const QString &text)
    {
        QElapsedTimer real;
        real.start();
        while (!log.contains(text) && real.elapsed() < 10000) {
            clock.advance(std::chrono::milliseconds(1));
            QCoreApplication::processEvents();
        }
        widget_helpers::settle();
        return log.contains(text);
    }

    QString currentRoute() const { return window->navigator.currentRoute(); }

    // The visible result boxes: the cross or check alone, or the check with a message.
    int crosses() const { return boxes(false); }
    int messageBoxesWith(const QString &text) const
    {
        int shown = 0;
        for (ClampedText *message : window->host.findChildren<ClampedText *>(QStringLiteral("resultMessage")))
            shown += message->isVisibleTo(&window->host) && message->text() == text ? 1 : 0;
        return shown;
    }

private:
    int boxes(bool withMessage) const
    {
        int shown = 0;
        for (ResultBox *box : window->host.findChildren<ResultBox *>()) {
            const bool hasMessage = box->findChild<ClampedText *>(QStringLiteral("resultMessage")) != nullptr;
            shown += box->isVisibleTo(&window->host) && hasMessage == withMessage ? 1 : 0;
        }
        return shown;
    }
};
