#pragma once

#include "platform/async/retry.h"

#include <optional>

class ControlUnitBackendRepository;
class GrowingAreasRepository;
class MeasurementsRepository;
class SensorsRepository;

// The repositories of the inner page, on the page's retry options when it was given some
// (tests: one attempt), else on each resource's own. Include the repository's own header
// where it is used.
struct InnerPageRepositories {
    std::optional<RetryOptions> retryOptions;

    GrowingAreasRepository growingAreas() const;
    MeasurementsRepository measurements() const;
    SensorsRepository sensors() const;
    ControlUnitBackendRepository controlUnits() const;
};
