#pragma once

#include "add_control_device/device_automatization_settings/scheduled_based_settings_controller.h"
#include "common/models/device_kinds.h"
#include "platform/controllers/controller.h"

#include <QCoroTask>
#include <QPointer>
#include <QProperty>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ClockTimer;
class OverlayEntry;

// "/timeAndDurationSelectionPage": fills one slot of the schedule page below it, an exact time
// or an offset from sunrise, with a duration, in the sheet of three wheels.
//
// The device kind comes from the route ({"deviceType": kind}). Without it the controller is
// not valid: the page does not open and the log says why (see isValid).
class TimeAndDurationSelectionPageController : public Controller {
    Q_OBJECT
public:
    static inline const QString missingDeviceTypeMessage =
        QStringLiteral("DeviceType must be provided via arguments or constructor!");

    // Without a kind, the route's argument is read at start.
    explicit TimeAndDurationSelectionPageController(std::optional<QString> deviceType = std::nullopt);
    ~TimeAndDurationSelectionPageController() override;

    QString deviceType;
    QProperty<WateringAutomatizationType> regime{WateringAutomatizationType::schedule};
    QProperty<int> hour{12};
    QProperty<int> minute{0};
    QProperty<std::optional<QString>> selectedTime;
    QProperty<int> sunriseOffsetMinutes{0};
    QProperty<std::optional<int>> durationMinutes;
    QProperty<bool> isTimePickerVisible{false};
    QProperty<bool> isSunrangePickerVisible{false};
    QProperty<bool> isDurationPickerVisible{false};
    // Raised when the sheet must be built again for the next slot.
    QProperty<int> sheetRevision{0};

    bool isValid() const { return _valid; }
    ScheduledBasedAutomatizationSettingsPageController *scheduleController() const { return _schedule; }
    // The slot being filled, counted from 1 (1 without one).
    int slotNumber() const;

    QCoro::Task<> openBottomSheet(WateringAutomatizationType kind);
    // 100 ms later, the wheel of the regime: the time wheel once a time is set, the sunrise wheel.
    void openTimeSelection();
    QCoro::Task<bool> onSunriseRegimeSelected();
    void setDefaultTime();
    // "+01:30" → 90, "-00:45" → -45, "" → 0; any first character but "+" counts as minus.
    static int parseSunriseOffset(const QString &text);
    // "sunrise+00:00", "sunrise-01:30".
    static QString formatSunriseOffset(int minutes);
    // "07:05".
    static QString clockText(int hour, int minute);
    QString getSunriseFormatted() const { return formatSunriseOffset(sunriseOffsetMinutes.value()); }

    void showTimePicker();
    void showSunrangePicker();
    void showDurationPicker();
    // Closes the wheels; a duration wheel closed untouched leaves 5 minutes.
    void hidePickers();
    // A slot of a known device may go: the schedule names its device (no screen names one
    // yet, so in practice nothing may go) and the slot being edited exists.
    bool canDelete() const;
    // "Delete time 2 watering?": keep, or delete the slot.
    void showDeleteScheduleDialog(int slotIndex);

    void updateExactTime(int hour, int minute);
    void updateSunrangeOffset(int minutes);
    void updateDuration(int minutes);
    void saveSelection();
    void resetSelection();
    void updateBottomSheetContent();
    void deleteOneSchedule(int index);

    // Shows the sheet; tests replace it.
    std::function<void()> showSheet;

protected:
    void onInit() override;
    void onClose() override;

private:
    void openPicker(QProperty<bool> &which);
    void closeTop();

    bool _valid = false;
    std::optional<QString> _givenType;
    QPointer<ScheduledBasedAutomatizationSettingsPageController> _schedule;
    std::unique_ptr<ClockTimer> _selectionTimer;
};
