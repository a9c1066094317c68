#include "common/utils/links/url_launcher.h"

#include "platform/services/app_wide_service_impl.h"

#include <QDesktopServices>

template class AppWideService<UrlLauncher, DesktopUrlLauncher>;

UrlLauncher::~UrlLauncher() = default;

bool DesktopUrlLauncher::canLaunch(const QUrl &url)
{
    return url.isValid() && !url.scheme().isEmpty();
}

bool DesktopUrlLauncher::launch(const QUrl &url, LaunchMode)
{
    // The desktop has one way to open an address: its handler for the scheme.
    return QDesktopServices::openUrl(url);
}
