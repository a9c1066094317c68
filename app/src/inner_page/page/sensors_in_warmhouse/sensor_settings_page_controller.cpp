/*
 * Holds the state behind the sensor settings page and carries out what its buttons ask for.
 * onInit() must accept the route arguments first; from then on the list is shared with the page
 * that passed it, so a removal here is seen there too. Both dialogs open only after hasAccess()
 * agrees. Reconnecting runs in two steps, a confirmation that sets a flag and a dialog closing
 * that reads it, while deleting is a coroutine that waits for the backend before it touches the
 * list.
 */
#include "inner_page/page/sensors_in_warmhouse/sensor_settings_page_controller.h"

#include "analytics/analytics_events.h"
#include "common/data/api_client.h"
#include "common/domain/scada/sensors_repository.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/session/preferences.h"
#include "inner_page/inner_page_hooks.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_dialogs.h"
#include "inner_page/page/sensors_in_warmhouse/sensors_log.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"

#include "platform/overlay/overlay_entry.h"

#include <exception>
#include <utility>

SensorSettingsPageController::SensorSettingsPageController(std::optional<RetryOptions> retryOptions)
    : _retryOptions(std::move(retryOptions))
{
}

void SensorSettingsPageController::onInit()
{
    Navigator *navigator = Navigator::instance();
    const QVariantMap arguments = navigator ? navigator->arguments() : QVariantMap();
    const QVariant list = arguments.value(QStringLiteral("sensors"));
    const QVariant type = arguments.value(QStringLiteral("type"));
    // The types must match exactly and the list must not be null. Without a navigator the map is
    // empty, both lookups give an invalid QVariant, and _valid stays false while sensors keeps its
    // own empty model.
    if (list.metaType() != QMetaType::fromType<SharedSensorsList>() || !list.value<SharedSensorsList>()
        || type.typeId() != QMetaType::QString) {
        qCWarning(lcSensors) << "SensorSettingsPageController: expected {\"sensors\": the sensors page's list, "
                                "\"type\": an indicator code}; the page is not opened";
        return;
    }
    sensors = list.value<SharedSensorsList>();
    markDisplay = type.toString();
    _valid = true;
}

void SensorSettingsPageController::onClose()
{
    isReconnectRequested = false;
    // The exchange clears the flag as it reads it, so a box that was put up is hidden once, and
    // nothing is hidden if none was.
    if (std::exchange(_waitingShown, false))
        hideLoadingDialog();
}

QString SensorSettingsPageController::growingAreaName() const
{
    ControllerRegistry &registry = ControllerRegistry::instance();
    return registry.isRegistered<InnerGrowingAreaPageController>()
             ? registry.find<InnerGrowingAreaPageController>()->currentGrowingAreaNameOrEmpty()
             : QString();
}

void SensorSettingsPageController::checkAndShowGuide()
{
    if (Preferences::getBool(guideShownKey).value_or(false))
        return;
    SensorDialogs::showSettingsGuide();
    Preferences::setBool(guideShownKey, true);
}

bool SensorSettingsPageController::hasAccess() const
{
    // Refuses by default: no installed check, or one that throws, counts as no access. Exceptions
    // stop here because the callers run from tap handlers, and Qt does not support throwing
    // through its event loop.
    const auto &check = InnerPageHooks::installed().hasAccessWithPopUp;
    if (!check)
        return false;
    try {
        return check();
    } catch (const std::exception &error) {
        qCWarning(lcSensors) << "SensorSettingsPageController: the role check failed:" << error.what();
    } catch (...) {
        qCWarning(lcSensors) << "SensorSettingsPageController: the role check failed";
    }
    return false;
}

void SensorSettingsPageController::deleteSensorDialog(const Sensors &sensor)
{
    if (!hasAccess())
        return;
    // Kept so that deleteSensor() can close the dialog; the QPointer turns null if the entry is
    // destroyed before that.
    _deleteDialog = SensorDialogs::showDeleteDialog(*this, sensor);
}

void SensorSettingsPageController::reconnectControlDialog(const Sensors &sensor)
{
    if (!hasAccess())
        return;
    AnalyticsAddSensorsRepository::send(AnalyticsAddSensorsRepository::reconnectButtonEvent);
    SensorDialogs::showReconnectDialog(*this, sensor);
}

// Must run before the dialog's closing is reported, or afterReconnectDialogClosed() finds the flag
// unset and shows no waiting box.
void SensorSettingsPageController::confirmReconnect()
{
    // Asked for once on this page: the waiting dialog takes no second request.
    if (isReconnectRequested.value())
        return;
    AnalyticsAddSensorsRepository::send(AnalyticsAddSensorsRepository::reconnectSubmitButtonEvent);
    isReconnectRequested = true;
}

void SensorSettingsPageController::afterReconnectDialogClosed()
{
    if (isReconnectRequested.value()) {
        _waitingShown = true;
        // A tap outside takes it away: nothing ends the wait but the grower.
        showDismissibleLoadingContainer();
    }
}

// Takes the sensor by value, since a reference could dangle while the coroutine is suspended.
QCoro::Task<bool> SensorSettingsPageController::deleteSensor(Sensors sensor)
{
    if (isDeleting.value())
        co_return false;
    if (sensor.sensorId.isEmpty()) {
        showAnimatedContainer(false);
        co_return false;
    }
    const auto alive = aliveGuard();
    isDeleting = true;
    const SensorsRepository repository(SensorsProvider(ApiClient::instance().httpClient(),
                                                       _retryOptions.value_or(SensorsProvider::defaultRetryOptions())));
    const QString sensorId = sensor.sensorId;
    const auto result = co_await repository.deleteSensor(sensorId);
    // The controller may have been destroyed during the wait, so no member may be touched until
    // the guard, taken before the wait, has been asked.
    if (!alive())
        co_return false;
    isDeleting = false;
    // A failure leaves the dialog open and the row in place, and with isDeleting already back to
    // false the grower can try again.
    if (result.isFailure()) {
        showAnimatedContainer(false);
        co_return false;
    }
    if (_deleteDialog)
        _deleteDialog->close();
    sensors->removeBySensorId(sensorId);
    co_return true;
}
