#include "register_generated_plugins.h"

#include "platform/host/engine.h"
#include "platform/services/analytics_collection.h"
#include "platform/services/core_app.h"
#include "platform/services/push_messaging.h"

#include <array>

namespace {

struct Plugin {
    const char *key;
    // Installs the service that stands behind the key on this platform; nullptr when the
    // registration itself is all it needs.
    void (*install)();
};

void installAnalyticsCollection()
{
    AnalyticsCollection::install(std::make_unique<RecordingAnalyticsCollection>());
}

void installCoreApp()
{
    CoreApp::install(std::make_unique<LocalCoreApp>());
}

void installPushMessaging()
{
    PushMessaging::install(std::make_unique<InactivePushMessaging>());
}

// Each entry names the service by its class and says what stands behind it on this
// platform. Services that Qt provides directly need no set-up beyond the registration.
constexpr std::array plugins{
    Plugin{"AppSettingsPlugin", nullptr},                       // app settings
    Plugin{"ConnectivityPlugin", nullptr},                      // connectivity monitor
    Plugin{"FileSelectorPlugin", nullptr},                      // file selector
    Plugin{"AnalyticsPlugin", &installAnalyticsCollection},     // analytics collection switch (records only)
    Plugin{"CoreAppPlugin", &installCoreApp},                   // default app initialisation (local only)
    Plugin{"PushMessagingPlugin", &installPushMessaging},       // push messaging (inert here)
    Plugin{"ImageCompressPlugin", nullptr},                     // image compression
    Plugin{"InAppWebViewPlugin", nullptr},                      // in-app web view
    Plugin{"LocalNotificationsPlugin", nullptr},                // local notifications (inert here: the
                                                                // no-op handler is made on first use)
    Plugin{"SecureStoragePlugin", nullptr},                     // secure storage
    Plugin{"GeolocationPlugin", nullptr},                       // geolocation
    Plugin{"NetworkInfoPlugin", nullptr},                       // network information
    Plugin{"PackageInfoPlugin", nullptr},                       // package information
    Plugin{"PathProviderPlugin", nullptr},                      // path provider
    Plugin{"SharePlugin", nullptr},                             // sharing
    Plugin{"SharedPreferencesPlugin", nullptr},                 // shared preferences
    Plugin{"SqlitePlugin", nullptr},                            // SQLite database access
    Plugin{"UrlLauncherPlugin", nullptr},                       // URL launcher
    Plugin{"VideoPlayerPlugin", nullptr},                       // video player
    Plugin{"WebViewPlugin", nullptr},                           // web view
};

} // namespace

void registerGeneratedPlugins(PluginRegistry &registry)
{
    for (const Plugin &plugin : plugins) {
        registry.registrarFor(QString::fromLatin1(plugin.key));
        if (plugin.install)
            plugin.install();
    }
}
