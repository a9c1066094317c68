#pragma once

#include "common/models/growing_area_model.h"

#include <functional>
#include <optional>

// What the wizard's steps read of the screens around them. The composition root installs
// them; one that is not installed answers nothing, as when its screen is not open.
struct WizardHooks {
    // The growing area of the settings page, when its controller exists.
    std::function<std::optional<GrowingAreaModel>()> settingsGrowingArea;
    // The growing area open on the inner page, when its controller exists and has one.
    std::function<std::optional<GrowingAreaModel>()> openGrowingArea;

    static WizardHooks &installed();
};
