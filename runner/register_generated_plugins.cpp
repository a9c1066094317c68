#include "register_generated_plugins.h"

#include "platform/host/engine.h"

#include <array>

namespace {

// Each entry names the service by its class and says what stands behind it on this
// platform. Services that Qt provides directly need no set-up beyond the registration.
constexpr std::array pluginKeys{
    "AppSettingsPlugin",          // app settings
    "ConnectivityPlugin",         // connectivity monitor
    "FileSelectorPlugin",         // file selector
    "AnalyticsPlugin",            // analytics collection switch
    "CoreAppPlugin",              // default app initialisation
    "PushMessagingPlugin",        // push messaging (inert here)
    "ImageCompressPlugin",        // image compression
    "InAppWebViewPlugin",         // in-app web view
    "LocalNotificationsPlugin",   // local notifications (inert here)
    "SecureStoragePlugin",        // secure storage
    "GeolocationPlugin",          // geolocation
    "NetworkInfoPlugin",          // network information
    "PackageInfoPlugin",          // package information
    "PathProviderPlugin",         // path provider
    "SharePlugin",                // sharing
    "SharedPreferencesPlugin",    // shared preferences
    "SqlitePlugin",               // SQLite database access
    "UrlLauncherPlugin",          // URL launcher
    "VideoPlayerPlugin",          // video player
    "WebViewPlugin",              // web view
};

} // namespace

void registerGeneratedPlugins(PluginRegistry &registry)
{
    for (const char *key : pluginKeys)
        registry.registrarFor(QString::fromLatin1(key));
}
