#pragma once

#include "common/models/growing_area_model.h"
#include "common/models/section_model.h"

#include <QList>

#include <functional>
#include <optional>

// What the device-automation pages read of the open growing area, which the inner page
// holds. The composition root installs the answers; without them the pages see no area and
// no sections.
struct DeviceAutomatizationHooks {
    std::function<std::optional<GrowingAreaModel>()> currentGrowingArea;
    std::function<QList<SectionModel>()> sections;
    // The translated hour word after a number of hours ("hours" for 0).
    std::function<QString(int hours)> hourWord;

    static DeviceAutomatizationHooks &installed();
};
