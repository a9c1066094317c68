#pragma once

#include "common/models/control_unit_model.h"
#include "common/models/sensor_model.h"
#include "inner_page/page/warmhouse/application/inner_page_repositories.h"
#include "platform/async/shared_result.h"
#include "platform/http/cancel_token.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QProperty>
#include <QString>

#include <optional>

class InnerGrowingAreaPageController;
class OverlayEntry;

// How a load of the control-unit attach flow ended: a non-empty list, an empty one, or a
// failure.
enum class ControlUnitAttachLoadResult { success, empty, error };

// The control unit of the open growing area: the attached unit and its free channels, the
// attach flow (the company's units, the chosen unit's zones, the binding request), the
// consultation request, the control-unit pages, detaching, and adding a sensor (which needs
// a unit). Part of the page controller; the unit of an area no longer open is dropped by the
// page's load generation.
class InnerPageControlUnits {
public:
    InnerPageControlUnits(InnerGrowingAreaPageController &page, InnerPageRepositories repositories);

    QProperty<std::optional<ControlUnit>> connectedControlUnit;
    QProperty<QList<AvailableControlUnitChannel>> availableEquipmentChannels;
    QProperty<bool> isEquipmentChannelsLoading{false};
    // The attach flow: step 1 (the company's units) and step 2 (the chosen unit's zones).
    QProperty<QList<ControlUnit>> companyControlUnits;
    QProperty<QList<AvailableControlUnitZone>> availableControlUnitZones;
    QProperty<std::optional<ControlUnit>> selectedControlUnitForAttach;
    QProperty<std::optional<AvailableControlUnitZone>> selectedZoneForAttach;
    QProperty<bool> isControlUnitsLoading{false};
    QProperty<bool> isZonesLoading{false};
    QProperty<bool> isAttachingControlUnit{false};
    QProperty<bool> isConsultationRequestInProgress{false};
    QProperty<bool> isDetachingControlUnit{false};

    QCoro::Task<> fetchControlUnits();
    QCoro::Task<> fetchAvailableEquipmentChannels();
    // A load asked while one runs joins it and answers its result.
    QCoro::Task<ControlUnitAttachLoadResult> loadControlUnitsForAttachFlow();
    QCoro::Task<ControlUnitAttachLoadResult> loadAvailableZonesForAttachFlow();
    void selectControlUnitForAttach(const ControlUnit &unit);
    void selectControlUnitZoneForAttach(const AvailableControlUnitZone &zone);
    bool canContinueControlUnitAttach() const;
    bool canCompleteControlUnitAttach() const;
    void proceedToControlUnitZoneSelection();
    QCoro::Task<> attachSelectedControlUnit();
    void resetControlUnitAttachFlow();
    QCoro::Task<> requestControlUnitConsultation();
    void openControlUnitZonesSupportDialog();
    // Resets the flow and opens step 1: a dialog on wide windows, a page on narrow ones.
    void goToConnectionBoxFlowDialog();
    // The attached unit, or nothing.
    QList<ControlUnit> connectedControlUnits() const;
    // The overlay on wide windows, the "control_units" sub-page on narrow ones.
    void openControlUnitsPage();
    void showControlUnitsOverlay();
    void removeControlUnitsOverlay();
    bool isControlUnitsOverlayOpen() const { return !_controlUnitsOverlayEntry.isNull(); }
    void openControlUnitSettingsPage();
    void showDetachControlUnitDialog(const QString &mac);
    void showControlUnitOfflineDialog();
    QCoro::Task<> detachControlUnit();
    void cancelDetachControlUnit();
    // The consultation dialog without a unit, else the sensor-adding page.
    void addSensor(const QString &indicator, const QString &origin);

private:
    QCoro::Task<ControlUnitAttachLoadResult> _loadCompanyControlUnits();
    QCoro::Task<ControlUnitAttachLoadResult> _loadAvailableZones();
    QCoro::Task<> _refreshWarmhouseDataAfterControlUnitDetach();
    // The open growing area's id, else the id the page was opened for; without either the
    // failure overlay shows and the id is empty.
    QString _controlUnitRequestAreaIdOrFail() const;

    InnerGrowingAreaPageController &_page;
    InnerPageRepositories _repositories;
    QPointer<OverlayEntry> _controlUnitsOverlayEntry;
    SharedResult<ControlUnitAttachLoadResult> _controlUnitsLoad;
    SharedResult<ControlUnitAttachLoadResult> _zonesLoad;
    std::optional<CancelToken> _detachCancelToken;
    quint64 _detachRequestId = 0;
};
