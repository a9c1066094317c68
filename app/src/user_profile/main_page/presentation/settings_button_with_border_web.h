#pragma once

#include "household_registry/presentation/registry_action_button.h"
#include "platform/state/effect.h"

#include <functional>

struct SettingsButtonWithBorderWebOptions {
    std::function<void()> onTap = {};
    bool iconOnly = false;
    // Icon alone while the desktop side menu is compact.
    bool compactWithSideMenu = false;
    // The side of the icon-only square.
    qreal size = 34;
};

// The labelled settings button of wide app bars: the settings icon and "Settings" in a
// bordered button, or the icon alone.
class SettingsButtonWithBorderWeb : public RegistryActionButton {
    Q_OBJECT
public:
    explicit SettingsButtonWithBorderWeb(SettingsButtonWithBorderWebOptions options, QWidget *parent = nullptr);

private:
    Effect _retranslate;
};
