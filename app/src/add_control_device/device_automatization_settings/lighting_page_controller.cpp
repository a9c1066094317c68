/*
 * Keeps the state behind a list of sections from which one is chosen for a lamp. At start the
 * device comes from the route arguments and the sections from an installable hook. Choosing a
 * section only sets a property, which the selection test then reads. Opening the settings page
 * passes the section along, waits for that page to close and merges what it returns into the list.
 */
#include "add_control_device/device_automatization_settings/lighting_page_controller.h"

#include "add_control_device/device_automatization_settings/automation_log.h"
#include "add_control_device/device_automatization_settings/device_automatization_hooks.h"
#include "analytics/analytics_events.h"
#include "common/utils/routes/control_device_arguments.h"
#include "common/utils/routes/route_names.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"

// Both sources are optional: with no device read, the device and its name keep their defaults, and
// with no hook installed the list stays empty.
void LightingPageController::onInit()
{
    Navigator *navigator = Navigator::instance();
    if (const auto device = ControlDeviceArguments::readDevice(navigator ? navigator->arguments() : QVariantMap())) {
        controlDevice = *device;
        deviceName = device->name;
    }
    if (const auto &source = DeviceAutomatizationHooks::installed().sections)
        sections = source();
}

// Compares ids rather than whole sections, so an entry that mergeReturned has replaced with an
// edited copy still counts as selected.
bool LightingPageController::isSelected(const SectionModel &section) const
{
    const std::optional<SectionModel> selected = selectedSection.value();
    return selected && selected->id == section.id;
}

void LightingPageController::selectSection(const SectionModel &section)
{
    selectedSection = section;
}

QCoro::Task<> LightingPageController::toSettingsPage(SectionModel section)
{
    const auto alive = aliveGuard();
    Navigator *navigator = Navigator::instance();
    if (!navigator)
        co_return;
    QVariantMap arguments{{QStringLiteral("section"), QVariant::fromValue(section)}};
    // Without a hook, or when the hook yields no area, the key is left out of the arguments
    // instead of being inserted empty.
    if (const auto &source = DeviceAutomatizationHooks::installed().currentGrowingArea) {
        if (const std::optional<GrowingAreaModel> area = source())
            arguments.insert(QStringLiteral("growingArea"), QVariant::fromValue(*area));
    }
    const PendingResult closing = navigator->toNamed(RouteName::dayNightPage, arguments);
    const QVariant result = co_await closing;
    // The controller may be gone by the time the other page closes, so no member is touched after
    // the wait until the guard taken at the start has been asked.
    if (!alive())
        co_return;
    mergeReturned(result);
}

void LightingPageController::mergeReturned(const QVariant &result)
{
    // The type must match exactly and no conversion is tried, so an invalid variant ends here too.
    if (result.metaType() != QMetaType::fromType<SectionModel>())
        return;
    const SectionModel returned = result.value<SectionModel>();
    // The edit is made on a copy, because assigning the whole list is what notifies the property's
    // observers.
    QList<SectionModel> list = sections.value();
    for (SectionModel &entry : list) {
        if (entry.id == returned.id) {
            entry = returned;
            sections = list;
            return;
        }
    }
}

void LightingPageController::moveForward()
{
    qCDebug(lcAutomation).noquote() << "moveForward " + deviceName;
    sendRequest();
}

void LightingPageController::sendRequest()
{
    isSaving = true;
    AnalyticsAutomatizationRepository::send(AnalyticsAutomatizationRepository::submitSettingsEvent);
    isSaving = false;
}

QString LightingPageController::hoursText(const SectionModel &section)
{
    // A stage without light hours counts as 0. The word hook receives the number so that it can
    // pick the form to match; without the hook the bare number is shown.
    const int hours = section.stage.lightHours.value_or(0);
    const auto &word = DeviceAutomatizationHooks::installed().hourWord;
    return word ? QString::number(hours) + u' ' + word(hours) : QString::number(hours);
}

QString LightingPageController::normText()
{
    return translate(QStringLiteral("settings_lighting_mode_norm_not_specified"));
}
