/*
 * Collects a clock time or a sunrise offset, plus a duration, for one slot of the schedule
 * controller found in the registry. Opening the sheet first checks location access for the sunrise
 * regime, then loads starting values and opens a wheel a moment later. The wheels write into the
 * properties, and saving turns these into an entry, stores it at the schedule's editingIndex and
 * moves to the next empty slot or finishes. The schedule controller can be absent, so it is tested
 * before use.
 */
#include "add_control_device/device_automatization_settings/time_and_duration_selection_controller.h"

#include "add_control_device/device_automatization_settings/automation_log.h"
#include "add_control_device/device_automatization_settings/scheduled_based_settings_controller.h"
#include "add_control_device/device_automatization_settings/time_selection_bottom_sheet.h"
#include "common/connectivity/my_connectivity.h"
#include "common/pop_ups/bottom_sheets/bottom_sheets.h"
#include "common/pop_ups/confirmation_dialogs.h"
#include "common/pop_ups/dialog_frame.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/pop_ups/location_permission.h"
#include "common/utils/routes/control_device_arguments.h"
#include "common/utils/routes/route_names.h"
#include "platform/async/clock.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"

#include <QDateTime>

#include <cstdlib>
#include <QTime>

namespace {

QString twoDigits(int value)
{
    // Pads on the left with zeros to a width of two, so 7 becomes "07"; longer numbers are not
    // cut.
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

TimeAndDurationSelectionPageController::TimeAndDurationSelectionPageController(std::optional<QString> type)
    : _givenType(std::move(type))
{
    showSheet = [this] { showCustomBottomSheet(new TimeSelectionBottomSheet(*this), 0.94); };
}

// Defined here because destroying the unique_ptr needs the complete ClockTimer type, which the
// header only forward-declares.
TimeAndDurationSelectionPageController::~TimeAndDurationSelectionPageController() = default;

void TimeAndDurationSelectionPageController::onInit()
{
    // Built in one expression: g++ 12 at -O2 takes an optional assigned in a branch for a
    // possibly uninitialised one.
    const std::optional<QString> type = [this]() -> std::optional<QString> {
        // A kind given to the constructor wins over the route's, even when it is an empty string.
        if (_givenType)
            return _givenType;
        Navigator *navigator = Navigator::instance();
        const QVariant raw = navigator ? navigator->arguments().value(ControlDeviceArguments::deviceTypeKey) : QVariant();
        // Only a real string is accepted; a value of another type counts as missing and is not
        // converted.
        if (raw.metaType() == QMetaType::fromType<QString>())
            return raw.toString();
        return std::nullopt;
    }();
    _valid = type.has_value();
    if (!_valid)
        qCWarning(lcAutomation).noquote() << missingDeviceTypeMessage;
    deviceType = type.value_or(QString());
    ControllerRegistry &registry = ControllerRegistry::instance();
    // Asked before finding, so that without a registered schedule page the pointer stays null;
    // saving and deleting then do nothing.
    if (registry.isRegistered<ScheduledBasedAutomatizationSettingsPageController>())
        _schedule = registry.find<ScheduledBasedAutomatizationSettingsPageController>();
}

void TimeAndDurationSelectionPageController::onClose()
{
    // The timer's callback holds a bare this, so a timer still pending is dropped when the
    // controller closes.
    _selectionTimer.reset();
}

int TimeAndDurationSelectionPageController::slotNumber() const
{
    const std::optional<int> index = _schedule ? _schedule->editingIndex.value() : std::nullopt;
    return index.value_or(0) + 1;
}

// The sign is split off first and applied to the whole sum, so "-01:30" gives -(60 + 30) = -90. A
// missing or unreadable part counts as 0: "+2" gives 120.
int TimeAndDurationSelectionPageController::parseSunriseOffset(const QString &text)
{
    if (text.isEmpty())
        return 0;
    const int sign = text.startsWith(u'+') ? 1 : -1;
    const QStringList parts = text.mid(1).split(u':');
    const int hours = parts.value(0).toInt();
    const int minutes = parts.value(1).toInt();
    return sign * (hours * 60 + minutes);
}

QString TimeAndDurationSelectionPageController::clockText(int hour, int minute)
{
    return twoDigits(hour) + u':' + twoDigits(minute);
}

// Works on the absolute value because division and remainder would both carry the minus sign: -90
// becomes 90, then 1 and 30, giving "sunrise-01:30". Zero takes the plus sign.
QString TimeAndDurationSelectionPageController::formatSunriseOffset(int minutes)
{
    const int absolute = std::abs(minutes);
    return QStringLiteral("sunrise") + (minutes < 0 ? u'-' : u'+') + twoDigits(absolute / 60) + u':'
        + twoDigits(absolute % 60);
}

// Starts from the slot being edited when it is filled and of the current regime, and otherwise
// from the clock. The clock path leaves durationMinutes alone, so a caller that wants an empty
// duration must clear it first, as resetSelection does.
void TimeAndDurationSelectionPageController::setDefaultTime()
{
    if (_schedule) {
        const std::optional<int> index = _schedule->editingIndex.value();
        const auto entries = _schedule->scheduleItems.value();
        if (index && *index >= 0 && *index < entries.size() && entries[*index] && entries[*index]->type == regime.value()) {
            const WateringScheduleItem &item = *entries[*index];
            if (item.type == WateringAutomatizationType::schedule) {
                const QStringList parts = item.time.split(u':');
                hour = parts.value(0).toInt();
                minute = parts.value(1).toInt();
                selectedTime = item.time;
            } else {
                // With the word removed only the signed part is left: "sunrise-00:45" becomes
                // "-00:45" and then -45.
                sunriseOffsetMinutes = parseSunriseOffset(QString(item.time).remove(QStringLiteral("sunrise")));
            }
            durationMinutes = item.duration;
            return;
        }
    }
    // The computer's wall clock: the grower sets the device's local times.
    const QTime now = Clock::instance().now().toLocalTime().time();
    hour = now.hour();
    // Integer division rounds down to a multiple of five: 14:38 gives 38 / 5 = 7, then 35, so
    // 14:35. Rounding down cannot run over into the next hour.
    minute = now.minute() / 5 * 5;
    selectedTime = clockText(hour.value(), minute.value());
    sunriseOffsetMinutes = 0;
}

QCoro::Task<> TimeAndDurationSelectionPageController::openBottomSheet(WateringAutomatizationType kind)
{
    const auto alive = aliveGuard();
    setDefaultTime();
    if (kind == WateringAutomatizationType::sunrise) {
        // A refusal ends here with the previous regime still in place and no sheet shown. The
        // guard is asked first, since the controller may have gone during the wait.
        const bool allowed = co_await onSunriseRegimeSelected();
        if (!alive() || !allowed)
            co_return;
    }
    regime = kind;
    if (showSheet)
        showSheet();
    // Needed a second time because the slot's type is compared with regime, which has only now
    // changed. A stored sunrise slot opened while the regime was still the exact time would
    // otherwise keep the clock's values instead of its own offset.
    setDefaultTime();
    openTimeSelection();
}

void TimeAndDurationSelectionPageController::openTimeSelection()
{
    // Assigning the new timer drops an earlier one. The regime is read when the timer fires, not
    // when it starts, so the wheel matches the regime of that moment.
    _selectionTimer = Clock::instance().startSingleShot(std::chrono::milliseconds(100), [this] {
        if (regime.value() == WateringAutomatizationType::schedule && selectedTime.value())
            showTimePicker();
        else if (regime.value() == WateringAutomatizationType::sunrise)
            showSunrangePicker();
    });
}

// Both conditions must hold: permission first, then location being enabled, which is asked only
// once permission is given. No member is used after the waits, so no guard is taken here.
QCoro::Task<bool> TimeAndDurationSelectionPageController::onSunriseRegimeSelected()
{
    const bool permitted = co_await LocationPermission::handleLocationPermission(true);
    if (!permitted)
        co_return false;
    co_return co_await MyConnectivity::isLocationEnabled();
}

// The argument must be one of the three visibility properties themselves, because they are told
// apart by address. That one becomes true and the other two false. They change one after another,
// so an observer may briefly see two set.
void TimeAndDurationSelectionPageController::openPicker(QProperty<bool> &which)
{
    isTimePickerVisible = &which == &isTimePickerVisible;
    isSunrangePickerVisible = &which == &isSunrangePickerVisible;
    isDurationPickerVisible = &which == &isDurationPickerVisible;
}

void TimeAndDurationSelectionPageController::showTimePicker()
{
    openPicker(isTimePickerVisible);
}

void TimeAndDurationSelectionPageController::showSunrangePicker()
{
    openPicker(isSunrangePickerVisible);
}

void TimeAndDurationSelectionPageController::showDurationPicker()
{
    openPicker(isDurationPickerVisible);
}

void TimeAndDurationSelectionPageController::hidePickers()
{
    // Five is also where the sheet's duration wheel starts when nothing is chosen, so accepting it
    // without a turn stores what was shown. The test has to come before the flags are cleared.
    if (isDurationPickerVisible.value() && !durationMinutes.value())
        durationMinutes = 5;
    isTimePickerVisible = false;
    isSunrangePickerVisible = false;
    isDurationPickerVisible = false;
}

// The three values belong together: the sheet shows selectedTime, while saveSelection builds its
// text from hour and minute.
void TimeAndDurationSelectionPageController::updateExactTime(int newHour, int newMinute)
{
    hour = newHour;
    minute = newMinute;
    selectedTime = clockText(newHour, newMinute);
}

void TimeAndDurationSelectionPageController::updateSunrangeOffset(int minutes)
{
    sunriseOffsetMinutes = minutes;
}

void TimeAndDurationSelectionPageController::updateDuration(int minutes)
{
    durationMinutes = minutes;
}

void TimeAndDurationSelectionPageController::closeTop()
{
    if (Navigator *navigator = Navigator::instance())
        navigator->back();
}

// Stores the entry first and then looks for an empty slot, so the slot just filled is not found
// again. Without a schedule or an editing index nothing happens.
void TimeAndDurationSelectionPageController::saveSelection()
{
    if (!_schedule || !_schedule->editingIndex.value())
        return;
    const QString time = regime.value() == WateringAutomatizationType::schedule
        ? clockText(hour.value(), minute.value())
        : getSunriseFormatted();
    WateringScheduleItem item{regime.value(), time, std::nullopt, durationMinutes.value().value_or(0)};
    if (item.type == WateringAutomatizationType::schedule)
        item.displayTime = time;
    _schedule->setWateringItem(*_schedule->editingIndex.value(), item);
    const auto entries = _schedule->scheduleItems.value();
    // Searches from the start of the list, not from the edited slot: with slots 1 and 3 empty,
    // saving slot 3 leads on to slot 1.
    const auto empty = std::find_if(entries.cbegin(), entries.cend(), [](const auto &slot) { return !slot.has_value(); });
    Navigator *navigator = Navigator::instance();
    const bool onSchedulePage = navigator && navigator->currentRoute() == RouteName::scheduledBasedSettingsPage;
    if (empty == entries.cend()) {
        // finishSelection goes back once by itself. On the schedule route that one step is enough;
        // on another route a step is taken here first, making two.
        if (!onSchedulePage)
            closeTop();
        _schedule->finishSelection();
        return;
    }
    // Moved on before the reset below, because setDefaultTime and the slot number in the sheet's
    // title both read this index.
    _schedule->editingIndex = int(empty - entries.cbegin());
    if (onSchedulePage) {
        closeTop();
        return;
    }
    resetSelection();
    updateBottomSheetContent();
}

// The clearing matters most for the duration: setDefaultTime does not touch it when it falls back
// to the clock, so the previous slot's minutes would carry over to the next one.
void TimeAndDurationSelectionPageController::resetSelection()
{
    selectedTime = std::nullopt;
    durationMinutes = std::nullopt;
    hour = 12;
    minute = 0;
    sunriseOffsetMinutes = 0;
    setDefaultTime();
}

void TimeAndDurationSelectionPageController::updateBottomSheetContent()
{
    // The new number makes the sheet build again even when the regime and the open wheel are the
    // same as before.
    sheetRevision = sheetRevision.value() + 1;
    openTimeSelection();
}

// Removes the entry, goes back once, and only then tells the schedule. elementIsDeleted relies on
// the entry being gone already, and may go back once more when no empty slot is left.
void TimeAndDurationSelectionPageController::deleteOneSchedule(int index)
{
    if (!_schedule)
        return;
    auto entries = _schedule->scheduleItems.value();
    if (index < 0 || index >= entries.size())
        return;
    entries.removeAt(index);
    _schedule->scheduleItems = entries;
    closeTop();
    _schedule->elementIsDeleted();
}

bool TimeAndDurationSelectionPageController::canDelete() const
{
    if (!_schedule || _schedule->controlDevice.id.isEmpty())
        return false;
    // A missing index counts as slot 0, so an empty list is the case in which the range test then
    // fails.
    const int index = _schedule->editingIndex.value().value_or(0);
    return index >= 0 && index < _schedule->scheduleItems.value().size();
}

void TimeAndDurationSelectionPageController::showDeleteScheduleDialog(int slotIndex)
{
    // The dialog may outlast the controller, so its confirm action holds a guarded pointer and
    // does nothing once the controller is gone. The slot index is fixed when the dialog opens;
    // index 1 appears as 2 in the title.
    const QPointer<TimeAndDurationSelectionPageController> owner(this);
    const QString title = translate(QStringLiteral("delete_time"),
                                    {{QStringLiteral("indexOf"), QString::number(slotIndex + 1)},
                                     {QStringLiteral("automatization_title"),
                                      ControlConsts::getControlDeviceTitleThirdStyle(deviceType)}})
                        + u'?';
    showKitDialog([owner, slotIndex, title]() -> DialogFrame * {
        auto *dialog = new RedButtonCustomDialogNoBody({.onCancel = [] { DialogFrame::closeTopmostRoute(); },
                                                        .onConfirm =
                                                            [owner, slotIndex] {
                                                                if (owner)
                                                                    owner->deleteOneSchedule(slotIndex);
                                                            },
                                                        .cancelLabel = translate(QStringLiteral("keep")),
                                                        .confirmLabel = translate(QStringLiteral("delete")),
                                                        .title = title});
        dialog->setObjectName(QStringLiteral("deleteScheduleDialog"));
        return dialog;
    });
}
