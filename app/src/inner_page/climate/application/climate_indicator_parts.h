#pragma once

#include "common/models/automation_zone_model.h"

// The three keys that write one indicator, each owning its own fields of it: the day and
// night targets, the increase and decrease rates, and whether the targets are detected.
enum class ClimateIndicatorPart { targets, rates, detection };

// `part`'s own fields of `from` written into `to`; the other fields of `to` stay.
void copyClimateIndicatorPart(AutomationZoneIndicatorModel &to, const AutomationZoneIndicatorModel &from,
                              ClimateIndicatorPart part);

// The request that writes the indicator as it stands.
UpdateAutomationZoneIndicatorRequest climateIndicatorUpdateRequest(const AutomationZoneIndicatorModel &model);
