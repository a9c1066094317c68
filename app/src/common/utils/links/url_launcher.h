#pragma once

#include "platform/services/app_wide_service.h"

#include <QUrl>

class DesktopUrlLauncher;

enum class LaunchMode { platformDefault, externalApplication };

// The platform's opener of addresses (browser, messenger, phone application).
class UrlLauncher : public AppWideService<UrlLauncher, DesktopUrlLauncher> {
public:
    virtual ~UrlLauncher();
    virtual bool canLaunch(const QUrl &url) = 0;
    // Whether the platform took the address.
    virtual bool launch(const QUrl &url, LaunchMode mode) = 0;
};

// Hands addresses to the desktop's own handlers.
class DesktopUrlLauncher final : public UrlLauncher {
public:
    bool canLaunch(const QUrl &url) override;
    bool launch(const QUrl &url, LaunchMode mode) override;
};
