#pragma once

#include "platform/services/app_wide_service.h"

class LoggingNoAccessPopup;

// The pop-up that tells the user that the role selected in the main menu has no access to
// what was asked. Providers that answer 403 with it call showNoAccessForThisRole once per
// request; the pop-up itself decides whether it shows (no role selected, one already open).
// The application installs the real pop-up at start; until then the request is only logged.
class NoAccessPopup : public AppWideService<NoAccessPopup, LoggingNoAccessPopup> {
public:
    virtual ~NoAccessPopup();

    virtual void showNoAccessForThisRole() = 0;
};

class LoggingNoAccessPopup final : public NoAccessPopup {
public:
    void showNoAccessForThisRole() override;
};
