/*
 * Checks the platform services that do nothing or only keep their own state: inactive push
 * messaging, local notifications without effect, a missing attribution handle, an analytics switch
 * and a local core app. The early slots mostly work on objects of their own, while the last one
 * runs the generated plugin registration and looks at what the instance() accessors hand out
 * afterwards. Tasks are either expected to be ready at once or driven to their end with runTask.
 */
#include "async_test.h"
#include "test_main.h"

#include "platform/host/engine.h"
#include "platform/services/analytics_collection.h"
#include "platform/services/attribution_sdk.h"
#include "platform/services/core_app.h"
#include "platform/services/local_notifications_handler.h"
#include "platform/services/push_messaging.h"
#include "register_generated_plugins.h"

#include <QApplication>

namespace services_test {

namespace {

// The code of the CoreAppError the task (which completes at once) failed with.
QString failureCodeOf(QCoro::Task<> task)
{
    // Stays empty when the task succeeds. An exception of another type is kept inside collecting,
    // which nobody awaits, so it gives an empty code too.
    QString code;
    // QCoro tasks start running when they are created, so a task that ends at once has filled in
    // code before collect() returns. The captures are references to locals, which is why a task
    // that suspends must not be passed in.
    auto collect = [&]() -> QCoro::Task<> {
        try {
            co_await std::move(task);
        } catch (const CoreAppError &error) {
            code = error.code();
        }
    };
    auto collecting = collect();
    return code;
}

} // namespace

class ServicesTest : public QObject {
    Q_OBJECT
private slots:
    void pushMessagingIsInactive()
    {
        PushMessaging &push = PushMessaging::instance();
        // The pointer form of dynamic_cast gives null for another type, so a wrong service fails
        // the check instead of throwing.
        QVERIFY(dynamic_cast<InactivePushMessaging *>(&push));
        QVERIFY(!push.isSupported());
        bool handled = false;
        push.setBackgroundMessageHandler([&handled](PushMessage) -> QCoro::Task<> {
            handled = true;
            co_return;
        });
        // Asked without running the event loop in between, so the call itself must have completed
        // the task.
        QVERIFY(push.subscribeToTopic(QStringLiteral("news")).isReady());
        QVERIFY(push.unsubscribeFromTopic(QStringLiteral("news")).isReady());
        QVERIFY(!handled);
    }

    void localNotificationsDoNothing()
    {
        const auto handler = createLocalNotificationsHandler();
        QVERIFY(dynamic_cast<NoopLocalNotificationsHandler *>(handler.get()));
        PushMessage message{.messageId = "1", .title = "Title", .body = "Body", .data = {}};
        QVERIFY(handler->showBackgroundNotification(std::move(message)).isReady());
    }

    void attributionServiceIsNeverReached()
    {
        QCOMPARE(AttributionSdk::handle(), nullptr);
    }

    void analyticsSwitchRecordsItsPosition()
    {
        RecordingAnalyticsCollection collection;
        QVERIFY(!collection.isCollectionEnabled());
        runTask(collection.setCollectionEnabled(true));
        QVERIFY(collection.isCollectionEnabled());
        runTask(collection.setCollectionEnabled(false));
        QVERIFY(!collection.isCollectionEnabled());
    }

    void defaultAppIsInitialisedOnceThenReportsDuplicate()
    {
        LocalCoreApp app;
        QVERIFY(!app.hasDefaultApp());
        const auto options = CoreAppOptions::fromBuildSettings();
        runTask(app.initializeDefaultApp(options));
        QVERIFY(app.hasDefaultApp());
        QCOMPARE(app.defaultAppOptions()->projectId, options.projectId);

        // A different project id makes a silent overwrite visible: the refused call must leave the
        // first options in place.
        CoreAppOptions other;
        other.projectId = QStringLiteral("other");
        QCOMPARE(failureCodeOf(app.initializeDefaultApp(std::move(other))), QStringLiteral("duplicate-app"));
        QCOMPARE(app.defaultAppOptions()->projectId, options.projectId);
    }

    void hostRegistrationInstallsTheInertServices()
    {
        // Switched on before the registration, so the off position seen below can only come from a
        // new object behind the instance.
        runTask(AnalyticsCollection::instance().setCollectionEnabled(true));
        BinaryMessenger messenger;
        PluginRegistry registry(messenger);
        registerGeneratedPlugins(registry);

        // A fresh switch stands behind its key now, and the other services are the inert ones.
        QVERIFY(dynamic_cast<RecordingAnalyticsCollection *>(&AnalyticsCollection::instance()));
        QVERIFY(!AnalyticsCollection::instance().isCollectionEnabled());
        QVERIFY(dynamic_cast<LocalCoreApp *>(&CoreApp::instance()));
        QVERIFY(!CoreApp::instance().hasDefaultApp());
        QVERIFY(dynamic_cast<InactivePushMessaging *>(&PushMessaging::instance()));
        for (const char *key : {"AnalyticsPlugin", "CoreAppPlugin", "PushMessagingPlugin", "LocalNotificationsPlugin"})
            QVERIFY2(registry.registeredKeys().contains(QLatin1String(key)), key);
    }
};

ZELVANE_TEST_MAIN(ServicesTest)

} // namespace services_test

#include "services_test.moc"
