/*
 * Loads the free sensor elements of the current growing area, keeps the ticks, and attaches the
 * ticked ones to the selected section as one batch. `initialize` must run first: it sets the
 * indicator and records which area the list belongs to, and attaching refuses any other area. A
 * successful attach reloads the area, refreshes the section's sensors, closes the page and then
 * shows the success message. The coroutines check after their waits that the controller is still
 * alive before touching its members, and look up the growing area's controller anew.
 */
#include "inner_page/page/sensors_in_warmhouse/add_sensor_page_controller.h"

#include "common/data/api_client.h"
#include "common/domain/scada/control_unit_backend_repository.h"
#include "common/domain/scada/sensors_repository.h"
#include "common/models/indicator.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/utils/routes/route_names.h"
#include "inner_page/page/sensors_in_warmhouse/sensors_log.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "platform/async/clock.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Changes the delay factor and leaves the other retry settings at their defaults.
RetryOptions factorOf(std::chrono::milliseconds factor)
{
    RetryOptions options;
    options.delayFactor = factor;
    return options;
}

QString batchLogLine(const QString &indicator, const QString &sectionId, const QList<BackendSensor> &sensors)
{
    QJsonArray list;
    for (const BackendSensor &sensor : sensors) {
        // "No measurement" and "a measurement without a value" stay apart in the log: the first
        // gives null for both value and status, the second null for the value alone.
        const bool measured = sensor.measurement.has_value();
        list.append(QJsonObject{
            {"id", sensor.id},
            {"name", sensor.name},
            {"indicator", sensor.indicator},
            {"device_id", sensor.deviceId},
            {"device_element_id", sensor.deviceElementId},
            {"measurement_value", measured && sensor.measurement->value ? QJsonValue(*sensor.measurement->value)
                                                                         : QJsonValue(QJsonValue::Null)},
            {"measurement_status", measured ? QJsonValue(sensor.measurement->status) : QJsonValue(QJsonValue::Null)},
            {"status", sensor.status},
        });
    }
    return QStringLiteral("createSensorsBatch success: indicator=") + indicator + QStringLiteral(", sectionId=")
         + sectionId + QStringLiteral(", count=") + QString::number(sensors.size()) + QStringLiteral(", sensors=")
         + QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

} // namespace

// Options given here replace the defaults of every repository this controller creates; without
// them the free list uses a 4-second factor and the sensor calls use the provider's own defaults.
AddSensorPageController::AddSensorPageController(std::optional<RetryOptions> retryOptions)
    : _retryOptions(std::move(retryOptions))
{
}

// Looked up on each call and not kept, because the other controller may be gone or replaced after
// a wait. Callers must handle null.
InnerGrowingAreaPageController *AddSensorPageController::inner() const
{
    ControllerRegistry &registry = ControllerRegistry::instance();
    return registry.isRegistered<InnerGrowingAreaPageController>() ? registry.find<InnerGrowingAreaPageController>()
                                                                    : nullptr;
}

// Both ids are needed, since elements of one device share its device id: "d1:e1" and "d1:e2" are
// different choices.
QString AddSensorPageController::sensorKey(const AvailableControlUnitSensor &sensor)
{
    return sensor.deviceId + u':' + sensor.deviceElementId;
}

// Returns a number above both the count of existing sensors and the highest number ending a name.
// "T 1" and "T 5" give 6, two names without numbers give 3, and an empty list gives 1. Gaps are
// not filled.
int AddSensorPageController::firstFreeNumber(const QList<BackendSensorSummary> &existing)
{
    static const QRegularExpression trailingNumber(QStringLiteral("(\\d+)\\s*$"));
    qsizetype highest = existing.size();
    for (const BackendSensorSummary &sensor : existing) {
        const QRegularExpressionMatch match = trailingNumber.match(sensor.name);
        bool ok = false;
        // `ok` stays false without a match and turns false when the digits exceed 64 bits, so such
        // a name counts towards the size alone.
        const qsizetype number = match.hasMatch() ? match.captured(1).toLongLong(&ok) : 0;
        if (ok)
            highest = std::max(highest, number);
    }
    // The cap keeps the narrowing to int in range: a name ending in 3000000000 leads to
    // 1000000001.
    return int(std::min<qsizetype>(highest, 1'000'000'000)) + 1;
}

void AddSensorPageController::toggleSensor(const AvailableControlUnitSensor &sensor)
{
    // Edits a copy and assigns it once, so observers see the finished selection.
    QStringList keys = selectedSensorKeys.value();
    const QString key = sensorKey(sensor);
    if (keys.contains(key))
        keys.removeAll(key);
    else
        keys.append(key);
    selectedSensorKeys = keys;
}

bool AddSensorPageController::isSensorSelected(const AvailableControlUnitSensor &sensor) const
{
    return selectedSensorKeys.value().contains(sensorKey(sensor));
}

bool AddSensorPageController::canSubmit() const
{
    // `attachSelectedSensors` sets `isSubmitting` before its first wait, so a second tap during a
    // submission is turned away here.
    return !selectedSensorKeys.value().isEmpty() && !isSubmitting.value() && !isLoading.value();
}

QString AddSensorPageController::indicatorTitle() const
{
    return IndicatorHelper::getTitle(displayName.value());
}

QString AddSensorPageController::indicatorTitleWithUnit() const
{
    const QString symbol = IndicatorHelper::getSymbolNoSpaceWithBracket(displayName.value());
    // Without a symbol the title stands alone, with no trailing space.
    return symbol.isEmpty() ? indicatorTitle() : indicatorTitle() + u' ' + symbol;
}

QString AddSensorPageController::sectionDisplayName() const
{
    const InnerGrowingAreaPageController *page = inner();
    return page && page->selectedSection.value() ? page->selectedSection.value()->displayName() : QString();
}

// Shows the failure animation first and the text after a delay. The text is taken by value because
// the coroutine outlives the caller's temporary string.
QCoro::Task<> AddSensorPageController::showErrorAfterAnimation(QString text)
{
    const auto alive = aliveGuard();
    showAnimatedContainer(false);
    if (const bool slept = co_await sleepWhileOpen(errorBarDelay); !slept || !alive())
        co_return;
    if (InnerGrowingAreaPageController *page = inner())
        page->showErrorSnackBar(text);
}

QCoro::Task<> AddSensorPageController::initialize(QString indicatorCode)
{
    const auto alive = aliveGuard();
    // Each opening takes the next number, which lets a reply tell whether it is still the latest.
    const quint64 opening = ++_opening;
    displayName = indicatorCode;
    // Cleared until a list arrives: `attachSelectedSensors` compares this id with the current area
    // and stops on a mismatch.
    _sensorsAreaId.clear();
    availableSensors = QList<AvailableControlUnitSensor>();
    selectedSensorKeys = QStringList();
    isSubmitting = false;
    isLoading = true;
    const InnerGrowingAreaPageController *page = inner();
    const QString growingAreaId = page ? page->currentGrowingAreaIdOrEmpty() : QString();
    if (growingAreaId.isEmpty()) {
        isLoading = false;
        // Launched and not awaited, so `initialize` ends now while the error plays out by itself.
        launch(showErrorAfterAnimation(translate(QStringLiteral("attach_sensors_requires_control_unit_description"))),
               QStringLiteral("AddSensorPageController.showError"));
        co_return;
    }
    const ControlUnitBackendRepository repository(ControlUnitBackendProvider(
        ApiClient::instance().httpClient(), _retryOptions.value_or(factorOf(std::chrono::seconds(4)))));
    const auto result = co_await repository.retrieveAvailableSensors(growingAreaId);
    if (!alive())
        co_return;
    // A later opening owns the list, and so does another area opened meanwhile: ticking
    // what this reply offers would attach the old area's elements to the new one's section.
    if (opening != _opening) {
        // If opening 1 is still waiting when opening 2 starts, its reply finds 1 against 2 and
        // stops here. `isLoading` is left alone because it now belongs to opening 2.
        qCInfo(lcSensors).noquote() << "free sensors of an earlier opening dropped";
        co_return;
    }
    const InnerGrowingAreaPageController *now = inner();
    if (!now || now->currentGrowingAreaIdOrEmpty() != growingAreaId) {
        qCInfo(lcSensors).noquote() << "free sensors of an area left meanwhile dropped";
        isLoading = false;
        co_return;
    }
    if (result.isSuccess()) {
        // The list and its area id are set together; one without the other would break the check
        // made before attaching.
        availableSensors = result.value();
        _sensorsAreaId = growingAreaId;
    }
    else
        showAnimatedContainer(false);
    isLoading = false;
}

QCoro::Task<> AddSensorPageController::attachSelectedSensors()
{
    if (!canSubmit())
        co_return;
    const auto alive = aliveGuard();
    InnerGrowingAreaPageController *page = inner();
    // Section and area are copied out, so later steps keep the same target even if the user
    // selects something else during a wait.
    const std::optional<SectionModel> section = page ? page->selectedSection.value() : std::nullopt;
    const std::optional<GrowingAreaModel> area = page ? page->currentGrowingAreaOrNull() : std::nullopt;
    if (!section || !area) {
        showAnimatedContainer(false);
        co_return;
    }
    // The list offered is another area's: nothing of it goes to this area's section.
    if (area->id != _sensorsAreaId)
        co_return;
    // `page` cannot be null here, since the area came from it. A unit without a mac is treated
    // like no unit at all.
    const std::optional<ControlUnit> unit = page->controlUnits().connectedControlUnit.value();
    if (!unit || unit->mac.isEmpty()) {
        launch(showErrorAfterAnimation(translate(QStringLiteral("attach_sensors_requires_control_unit_description"))),
               QStringLiteral("AddSensorPageController.showError"));
        co_return;
    }
    // The batch follows the offered order, not the order of the taps.
    QList<AvailableControlUnitSensor> chosen;
    for (const AvailableControlUnitSensor &sensor : availableSensors.value())
        if (isSensorSelected(sensor))
            chosen.append(sensor);
    // A key may be selected and yet match nothing in the offered list, so the selection being
    // non-empty is not enough.
    if (chosen.isEmpty())
        co_return;

    // From here on an early exit must clear the flag again, or the button stays in its loading
    // state. The exits for a destroyed controller are the exception, as the flag is gone with it.
    isSubmitting = true;
    // Taken before the first wait, because another `initialize` could change `displayName`
    // meanwhile.
    const QString indicator = displayName.value();
    const QString title = indicatorTitle();
    const auto failureText = [](const QString &sensorName) {
        return translate(QStringLiteral("failed_to_attach_sensor"), {{QStringLiteral("sensorName"), sensorName}});
    };
    const SensorsRepository sensors(SensorsProvider(ApiClient::instance().httpClient(),
                                                    _retryOptions.value_or(SensorsProvider::defaultRetryOptions())));
    const QString areaId = area->id;
    // Numbering looks at the sensors of the whole area for this indicator, not just those of the
    // section.
    const auto existing = co_await sensors.retrieveSensorsGrowingArea(areaId, indicator);
    if (!alive())
        co_return;
    if (existing.isFailure()) {
        isSubmitting = false;
        // No number has been worked out yet, so the message names the sensor with 1.
        launch(showErrorAfterAnimation(failureText(title + QStringLiteral(" 1"))), QStringLiteral("AddSensorPageController.showError"));
        co_return;
    }
    // The count from before the batch; `syncAfterAttach` uses 0 to recognise the indicator's first
    // sensors.
    const int count = int(existing.value().size());
    const int first = firstFreeNumber(existing.value());
    QList<CreateSensorBatchItem> items;
    // With the title "T" and existing "T 1" and "T 2", two chosen elements become "T 3" and "T 4".
    for (qsizetype i = 0; i < chosen.size(); ++i)
        items.append({.name = title + u' ' + QString::number(first + i),
                      .indicator = indicator,
                      .deviceId = chosen[i].deviceId,
                      .deviceElementId = chosen[i].deviceElementId});
    // Read now, because `items` is moved into the request below. `chosen` was checked to be
    // non-empty, so a first item exists.
    const QString firstName = items.first().name;
    const QString sectionId = section->id;
    const auto created = co_await sensors.createSensorsBatch(std::move(items), sectionId);
    if (!alive())
        co_return;
    if (created.isFailure()) {
        isSubmitting = false;
        launch(showErrorAfterAnimation(failureText(firstName)), QStringLiteral("AddSensorPageController.showError"));
        co_return;
    }
    qCDebug(lcSensors).noquote() << batchLogLine(indicator, sectionId, created.value());
    if (InnerGrowingAreaPageController *reload = inner()) {
        // Awaited, so the section refresh that follows works on the reloaded area.
        co_await reload->getFullGrowingArea();
        if (!alive())
            co_return;
    }
    co_await syncAfterAttach(count);
    if (!alive())
        co_return;
    isSubmitting = false;
    // A reply that comes after the user left the page must not close whatever is open now.
    Navigator *navigator = Navigator::instance();
    if (navigator && navigator->currentRoute() == RouteName::addSensorPage) {
        // The page goes with whatever dialog stands over it (the failure box of a reload that
        // did not succeed, for one): a plain back would only close that dialog.
        bool pageClosed = false;
        // With a dialog over the page, the dialog and then the page both answer false and are
        // closed; the page sets the flag, and the next route answers true and stays open.
        navigator->until([&pageClosed](const QString &route) {
            if (pageClosed)
                return true;
            pageClosed = route == RouteName::addSensorPage;
            return false;
        });
    }
    // The message waits for the delay and comes whether or not this coroutine closed the page.
    if (const bool slept = co_await sleepWhileOpen(confettiDelay); !slept || !alive())
        co_return;
    showAnimatedContainerWithTextAndConfetti(translate(QStringLiteral("sensors_attached")));
}

// Brings the stored sensors of the selected section up to date after a batch. `count` is the
// number of sensors the area had for the indicator beforehand.
QCoro::Task<> AddSensorPageController::syncAfterAttach(int count)
{
    const auto alive = aliveGuard();
    InnerGrowingAreaPageController *page = inner();
    if (!page || !page->selectedSection.value())
        co_return;
    const QString indicator = displayName.value();
    const QString sectionId = page->selectedSection.value()->id;
    const SensorsRepository sensors(SensorsProvider(ApiClient::instance().httpClient(),
                                                    _retryOptions.value_or(SensorsProvider::defaultRetryOptions())));
    const auto result = co_await sensors.retrieveSensorsSection(indicator, sectionId);
    if (!alive())
        co_return;
    // Fetched again, since the pointer from before the wait may no longer be valid.
    page = inner();
    if (!page)
        co_return;
    if (result.isSuccess()) {
        // The map is copied, changed and assigned back, which keeps the lists of the other
        // indicators.
        auto byIndicator = page->indicators().sectionSensorsByIndicator.value();
        byIndicator.insert(indicator, result.value());
        page->indicators().sectionSensorsByIndicator = byIndicator;
        // `sectionSensors` follows the indicator now open, so a list for a different one goes into
        // the map alone.
        if (page->indicators().currentIndicator.value() == indicator)
            page->indicators().sectionSensors = result.value();
        // With no earlier sensors for this indicator, the last measurement is seeded from the
        // fresh list.
        if (count == 0)
            page->indicators().seedLastMeasurementFromSectionSensors(result.value(), indicator);
    }
    // Started even when the request above failed, and not awaited, so the page can close without
    // waiting for it.
    launch(page->indicators().fetchLastMeasurementsForSelectedSectionIfNeeded(),
           QStringLiteral("AddSensorPageController.fetchLastMeasurements"));
    // The open sensor list is fetched again just when it is on screen for this same indicator.
    if (page->navigation().subPage.value() == InnerPageChartNavigation::indicatorSensorsSubPage
        && page->indicators().currentIndicator.value() == indicator)
        launch(page->indicators().fetchSectionSensorsForCurrentIndicator(),
               QStringLiteral("AddSensorPageController.fetchSectionSensors"));
}
