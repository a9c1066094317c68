/*
 * Keeps the per-kind state of the control tab and derives from the device list what a row shows
 * and where its taps lead. Status, sub text and the device picked for an action are computed from
 * devices at each call; the main text is stored, one KindText per kind, made at the first
 * getMainText(). From then on a change of devices or a tick of the kind's timer calls
 * updateText(), which writes the text that views watch. onClose() ends these updates but keeps the
 * texts readable.
 */
#include "inner_page/page/control/control_page_controller.h"

#include "common/models/device_kinds.h"
#include "common/utils/routes/control_device_arguments.h"
#include "common/utils/routes/route_names.h"
#include "inner_page/inner_page_hooks.h"
#include "inner_page/inner_page_log.h"
#include "platform/async/clock.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"

#include <algorithm>

// Keeps the order of the list, so the first device in callAction() and toSettingsPage() is the
// first of its kind in devices.
QList<ControlDevice> ControlPageController::ofKind(const QList<ControlDevice> &list, const QString &kind)
{
    QList<ControlDevice> result;
    std::copy_if(list.cbegin(), list.cend(), std::back_inserter(result),
                 [&kind](const ControlDevice &device) { return device.kind == kind; });
    return result;
}

// The order of the tests is the priority: one device that is on wins over others that are
// unavailable. With none on, two reachable devices and one unavailable give "unavailable"; three
// unavailable ones give "all_unavailable". A kind without devices is "off".
QString ControlPageController::priorityStatus(const QList<ControlDevice> &list, const QString &kind)
{
    const QList<ControlDevice> own = ofKind(list, kind);
    const auto any = [&own](auto test) { return std::any_of(own.cbegin(), own.cend(), test); };
    if (own.isEmpty())
        return QStringLiteral("off");
    if (any([](const ControlDevice &d) { return d.isOn; }))
        return QStringLiteral("on");
    if (!any([](const ControlDevice &d) { return d.isUnavailable; }))
        return QStringLiteral("off");
    if (std::all_of(own.cbegin(), own.cend(), [](const ControlDevice &d) { return d.isUnavailable; }))
        return QStringLiteral("all_unavailable");
    return QStringLiteral("unavailable");
}

QString ControlPageController::getPriorityDeviceStatusByType(const QString &kind) const
{
    return priorityStatus(devices.value(), kind);
}

void ControlPageController::onInit()
{
    getControlDevices();
}

void ControlPageController::getControlDevices()
{
    // No request lists a unit's devices yet: the load ends at once with the list it had.
    isLoading = true;
    isLoading = false;
}

void ControlPageController::onClose()
{
    // Rows still on screen may read a text until the page goes: the texts stay with the
    // object, only their timers and subscriptions end.
    for (const auto &entry : std::as_const(_mainTexts)) {
        entry->timer.reset();
        entry->devicesWatch = {};
        // The shared pointer moves to _closedTexts, so a reference handed out by getMainText()
        // stays valid as long as the controller object.
        _closedTexts.append(entry);
    }
    _mainTexts.clear();
}

// The reference points into a KindText on the heap, so it stays good when the hash grows. Later
// calls for the same kind return the same property.
QProperty<QString> &ControlPageController::getMainText(const QString &kind)
{
    if (const auto found = _mainTexts.constFind(kind); found != _mainTexts.constEnd())
        return (*found)->text;
    auto entry = std::make_shared<KindText>();
    if (isClosed()) {
        entry->text = ControlConsts::getControlElementTitle(kind);
        _closedTexts.append(entry);
        return entry->text;
    }
    // Inserted before updateText(), which looks the entry up by kind and would return without
    // writing a text if it were missing.
    _mainTexts.insert(kind, entry);
    entry->devicesWatch = devices.addNotifier([this, kind] { updateText(kind); });
    updateText(kind);
    return entry->text;
}

bool ControlPageController::hasRunningTimer(const QString &kind) const
{
    const auto found = _mainTexts.constFind(kind);
    return found != _mainTexts.constEnd() && (*found)->timer && (*found)->timer->isActive();
}

// Runs from the device watch and from the kind's own timer. Without a running device it drops the
// timer and sets the plain title; otherwise it writes the next dot step.
void ControlPageController::updateText(const QString &kind)
{
    const std::shared_ptr<KindText> entry = _mainTexts.value(kind);
    if (!entry || isClosed())
        return;
    const QList<ControlDevice> own = ofKind(devices.value(), kind);
    const bool running = std::any_of(own.cbegin(), own.cend(), [](const ControlDevice &d) { return d.isRunning; });
    if (!running) {
        entry->timer.reset();
        entry->dotCount = 0;
        const QString title = ControlConsts::getControlElementTitle(kind);
        if (entry->text.value() != title)
            entry->text = title;
        return;
    }
    // Counting from 0, the steps are 1, 2, 3 and then (3 + 1) % 4 = 0 dots.
    entry->dotCount = (entry->dotCount + 1) % 4;
    entry->text = ControlConsts::getControlInProcessTitle(kind) + QString(entry->dotCount, u'.');
    // A change of devices also comes through here, so an active timer is left alone instead of
    // being started anew.
    if (!entry->timer || !entry->timer->isActive()) {
        entry->timer = Clock::instance().startRepeating(std::chrono::milliseconds(dotIntervalMs),
                                                        [this, kind] { updateText(kind); });
    }
}

QString ControlPageController::getSubText(const QString &kind) const
{
    const QList<ControlDevice> own = ofKind(devices.value(), kind);
    const bool manual = std::any_of(own.cbegin(), own.cend(), [](const ControlDevice &d) { return d.isManual; });
    return manual ? translate(QStringLiteral("settings_mode_manual")) : QString();
}

// Picks the first device that is on when the status is "on", or the first of the kind when it is
// "off". The two unavailable statuses match neither test, so they pick nothing.
std::optional<ControlDevice> ControlPageController::callAction(const QString &kind)
{
    const QString status = getPriorityDeviceStatusByType(kind);
    const QList<ControlDevice> own = ofKind(devices.value(), kind);
    std::optional<ControlDevice> picked;
    for (const ControlDevice &device : own) {
        if ((status == u"on" && device.isOn) || (status == u"off" && !device.isOn)) {
            picked = device;
            break;
        }
    }
    if (picked)
        qCDebug(lcInnerPage) << "callAction" << kind << picked->id;
    return picked;
}

void ControlPageController::toSettingsPage(const QString &kind)
{
    const QList<ControlDevice> own = ofKind(devices.value(), kind);
    Navigator *navigator = Navigator::instance();
    if (own.isEmpty() || !navigator)
        return;
    if (own.size() > 1) {
        navigator->toNamed(RouteName::settingsPageForDeviceByTypePage, ControlDeviceArguments::devices(own));
        return;
    }
    // One device: its own settings, the lighting mode for a lamp, the schedule for the rest.
    const QString route = kind == u"lighting" ? RouteName::lightingPage : RouteName::scheduledBasedSettingsPage;
    navigator->toNamed(route, ControlDeviceArguments::device(own.first()));
}

void ControlPageController::toInnerByTypePage(const QString &kind)
{
    if (Navigator *navigator = Navigator::instance())
        navigator->toNamed(RouteName::innerDeviceByTypePage, ControlDeviceArguments::devices(ofKind(devices.value(), kind)));
}

void ControlPageController::toConnectDevicePage(const QString &kind)
{
    // Fails closed: without the session's check (no main menu) nothing opens.
    const auto &check = InnerPageHooks::installed().hasAccessWithPopUp;
    if (!check || !check())
        return;
    if (Navigator *navigator = Navigator::instance())
        navigator->toNamed(RouteName::addControlDevicePage, ControlDeviceArguments::kind(kind));
}
