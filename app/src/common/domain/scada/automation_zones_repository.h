/*
 * Offers the automation zone operations as awaitable typed results. Callers pass request models
 * and get back models or an AutomationZoneFailure, while JSON, URLs and status codes stay behind
 * the provider that the repository holds.
 */
#pragma once

#include "common/data/result.h"
#include "common/domain/scada/automation_zone_failure.h"
#include "common/domain/scada/automation_zones_provider.h"
#include "common/models/automation_zone_model.h"

#include <QList>
#include <QString>

#include <optional>

// Automation zones as results; never throws. A save cancelled by a newer edit ends as
// AutomationZoneRequestCancelled, which the caller ignores.
class AutomationZonesRepository {
public:
    explicit AutomationZonesRepository(AutomationZonesProvider provider);

    // Fixes the failure type, so that the operations differ only in the value they give.
    template<typename T>
    using Outcome = QCoro::Task<Result<T, AutomationZoneFailure>>;

    // Without a token the caller cannot cancel the save; to let a newer edit replace it, pass one
    // and keep a copy.
    Outcome<AutomationZoneIndicatorModel> updateIndicator(QString zoneId, UpdateAutomationZoneIndicatorRequest request,
                                                          AutomationZoneIndicatorType indicator,
                                                          std::optional<CancelToken> cancelToken = {}) const;
    // The token has no default here, so passing none must be written out.
    Outcome<AutomationZoneAirCirculationModel> updateAirCirculation(QString zoneId,
                                                                    UpdateAutomationZoneAirCirculationRequest request,
                                                                    std::optional<CancelToken> cancelToken) const;
    Outcome<QList<AutomationZoneModel>> retrieveAutomationZones(QString growingAreaId) const;

private:
    AutomationZonesProvider _provider;
};
