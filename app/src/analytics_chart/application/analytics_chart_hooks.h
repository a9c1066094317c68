#pragma once

#include "common/models/section_model.h"

#include <QBindable>

#include <functional>
#include <optional>

// What the analytics tab reads of the inner page: its tab index and its selected section,
// as bindables the controller can read and watch. The composition root installs them; a
// hook that is not installed, or that answers an invalid bindable (the inner page's
// controller is not registered), reads as "no tab" and "no section".
struct AnalyticsChartHooks {
    std::function<QBindable<int>()> innerPageTab;
    std::function<QBindable<std::optional<SectionModel>>()> selectedSection;

    static AnalyticsChartHooks &installed();
};
