/*
 * Splits a zone indicator into three independent groups of fields, so that one group can be copied
 * between two models without touching the others, and builds the update request from a whole
 * model.
 */
#include "inner_page/climate/application/climate_indicator_parts.h"

void copyClimateIndicatorPart(AutomationZoneIndicatorModel &to, const AutomationZoneIndicatorModel &from,
                              ClimateIndicatorPart part)
{
    switch (part) {
    case ClimateIndicatorPart::targets:
        to.dayTarget = from.dayTarget;
        to.nightTarget = from.nightTarget;
        return;
    case ClimateIndicatorPart::rates:
        to.increaseRate = from.increaseRate;
        to.decreaseRate = from.decreaseRate;
        return;
    case ClimateIndicatorPart::detection:
        to.targetDetectionEnabled = from.targetDetectionEnabled;
        return;
    }
}

// With targets 21 and 17, rates 2 and 1 and detection off, the body gets all five values; with
// detection on it gets just the two rates and the flag.
UpdateAutomationZoneIndicatorRequest climateIndicatorUpdateRequest(const AutomationZoneIndicatorModel &model)
{
    UpdateAutomationZoneIndicatorRequest body;
    // With detection on the backend takes the targets from the maps and stages.
    if (!model.targetDetectionEnabled) {
        body.dayTarget = model.dayTarget;
        body.nightTarget = model.nightTarget;
    }
    body.increaseRate = model.increaseRate;
    body.decreaseRate = model.decreaseRate;
    body.targetDetectionEnabled = model.targetDetectionEnabled;
    return body;
}
