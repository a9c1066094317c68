#pragma once

#include "notification/application/notification_page_controller.h"
#include "platform/controllers/controller_registry.h"

#include "profile_fixture.h"
#include "widget_helpers.h"

#include <QObject>
#include <QTest>

#include <memory>

inline const QString feedPath = QStringLiteral("/notifications/api/v1/feeds");

// The frame of the feed tests: a fresh fake backend and registry around each test, and the
// feed's controller over them.
class FeedCase : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<ProfileBackend> _backend;
    std::unique_ptr<ControllerRegistry> _registry;

    // Registers and starts a controller, which loads the feed at once.
    NotificationPageController &open()
    {
        NotificationsRepository repository(NotificationsProvider(_backend->client(), ProfileBackend::once()));
        return *_registry->put(std::make_unique<NotificationPageController>(std::move(repository)));
    }

    // The load has ended and the views have followed (on the next turn of the event loop).
    static bool loaded(const NotificationPageController &controller)
    {
        const bool done = QTest::qWaitFor([&] { return !controller.isLoading.value(); }, zelvane_tests::patientWaitMs);
        widget_helpers::settle();
        return done;
    }

private slots:
    void init()
    {
        _backend = std::make_unique<ProfileBackend>();
        _registry = std::make_unique<ControllerRegistry>();
    }
    void cleanup()
    {
        _registry.reset();
        widget_helpers::settle();
        _backend.reset();
    }
};
