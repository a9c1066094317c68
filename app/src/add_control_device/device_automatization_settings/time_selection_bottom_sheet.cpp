/*
 * Shows the sheet in which one slot's time and duration are set and passes each choice to the
 * controller. One effect watches what decides the layout and schedules a rebuild of title, fields
 * and wheel; the other refreshes only the field texts and the Done button. Turning a wheel changes
 * values alone, so the wheel in use is not replaced. Wheel rows become values by plain arithmetic,
 * which must stay in step with the label lists. Either the wheel panel or the Done panel is
 * visible.
 */
#include "add_control_device/device_automatization_settings/time_selection_bottom_sheet.h"

#include "add_control_device/device_automatization_settings/automation_view_parts.h"
#include "add_control_device/device_automatization_settings/scheduled_based_settings_controller.h"
#include "add_control_device/device_automatization_settings/time_and_duration_selection_controller.h"
#include "common/models/device_kinds.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/dropdowns/wheel_picker.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_paint.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/page_frames/custom_divider.h"
#include "common/widgets/text/styled_label.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QLayoutItem>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

// The field arrives without a parent; the box adopts it, so it is deleted together with the box.
QWidget *labelled(const QString &label, QWidget *field, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new StyledLabel(label, KitText::style(KitColors::black, 14, QFont::Light), box));
    field->setParent(box);
    column->addWidget(field);
    return box;
}

} // namespace

// --- TimeSelectionField ---

TimeSelectionField::TimeSelectionField(QString text, bool placeholder, bool open, std::function<void()> onTap, QWidget *parent)
    : ReleaseTapArea(std::move(onTap), parent)
    , _text(std::move(text))
    , _placeholder(placeholder)
    , _open(open)
{
    setFixedHeight(52);
}

void TimeSelectionField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(_open ? KitColors::purple : KitColors::black, 1));
    painter.setBrush(KitColors::page);
    // The half-pixel inset keeps the one-pixel outline, which is centred on its path, wholly
    // inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    // The text area stops 40 pixels before the right edge, clear of the icon that begins at 34. At
    // a width of 300 the text runs from 16 to 260 and the icon from 266 to 284.
    KitText::drawLine(painter, QRectF(16, 0, width() - 56, height()),
                      KitText::style(_placeholder ? KitColors::secondaryText : KitColors::black, 14, QFont::Light), _text,
                      Qt::AlignLeft | Qt::AlignVCenter);
    KitIcon{_open ? KitIcons::chevronDown : KitIcons::chevronDown, KitColors::black}.paint(
        painter, QRectF(width() - 34, (height() - 18) / 2.0, 18, 18));
}

void TimeSelectionField::setText(const QString &text, bool placeholder)
{
    // showValues runs on each value change and each rebuild, so an unchanged text returns early
    // and causes no repaint.
    if (text == _text && placeholder == _placeholder)
        return;
    _text = text;
    _placeholder = placeholder;
    update();
}

void TimeSelectionField::setOpen(bool open)
{
    if (open == _open)
        return;
    _open = open;
    update();
}

// --- TimeSelectionBottomSheet ---

QString TimeSelectionBottomSheet::sunriseFieldText(int offset)
{
    // An offset of zero has its own wording instead of "+00:00".
    if (offset == 0)
        return translate(QStringLiteral("sunrise_moment"));
    // "+01:30" of "sunrise+01:30".
    const QString time = TimeAndDurationSelectionPageController::formatSunriseOffset(offset).mid(7);
    return translate(QStringLiteral("sunrise_time_position"), {{QStringLiteral("time"), time}});
}

QString TimeSelectionBottomSheet::durationFieldText(std::optional<int> minutes, const QString &deviceType)
{
    if (minutes)
        return QString::number(*minutes) + u' ' + translate(QStringLiteral("minute"));
    return translate(QStringLiteral("select_watering_duration"),
                     {{QStringLiteral("automatization_title"), ControlConsts::getControlDeviceTitleThirdStyle(deviceType)}});
}

// Gives 25 rows, where row = hours + 12: row 0 is -12, row 12 the sunrise itself and row 24 is
// +12. showWheel converts with the same 12, so changing the range here means changing it there.
// The plus sign is added by hand, while a minus comes with the number.
QStringList TimeSelectionBottomSheet::sunriseWheelLabels()
{
    QStringList labels;
    for (int hours = -12; hours <= 12; ++hours) {
        labels.append(hours == 0 ? translate(QStringLiteral("sunrise_moment"))
                                 : translate(QStringLiteral("sunrise_offset_moment"),
                                             {{QStringLiteral("offset"), (hours > 0 ? QStringLiteral("+") : QString())
                                                                             + QString::number(hours)}}));
    }
    return labels;
}

// There is no row for zero, so row = minutes - 1: row 0 is one minute and row 1439 is 1440
// minutes, a full day. showWheel applies the same shift in both directions.
QStringList TimeSelectionBottomSheet::durationWheelLabels()
{
    QStringList labels;
    const QString unit = translate(QStringLiteral("minute"));
    for (int minutes = 1; minutes <= 1440; ++minutes)
        labels.append(QString::number(minutes) + u' ' + unit);
    return labels;
}

// One row for each minute of the day, so the row number is the minutes since midnight: row 455 is
// 455 / 60 = 7 and 455 % 60 = 35, shown as "07:35".
QStringList TimeSelectionBottomSheet::timeWheelLabels()
{
    QStringList labels;
    for (int minutes = 0; minutes < 24 * 60; ++minutes)
        labels.append(TimeAndDurationSelectionPageController::clockText(minutes / 60, minutes % 60));
    return labels;
}

TimeSelectionBottomSheet::TimeSelectionBottomSheet(TimeAndDurationSelectionPageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _alive(&controller)
    , _rebuild(this, [this] { showStructure(); })
{
    setObjectName(QStringLiteral("timeSelectionBottomSheet"));
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(20, 12, 20, 16);
    _column->setSpacing(0);
    // The widgets must exist before showStructure fills them, and the effects come last because
    // what they run uses those widgets.
    build();
    showStructure();
    // The values read here are dropped on purpose: reading them is what ties the effect to them.
    // slotNumber is among them because it reads the schedule's editingIndex, so moving to another
    // slot also rebuilds the sheet.
    _structure = std::make_unique<Effect>(this, [this] {
        _controller.regime.value();
        _controller.sheetRevision.value();
        _controller.isTimePickerVisible.value();
        _controller.isSunrangePickerVisible.value();
        _controller.isDurationPickerVisible.value();
        _controller.slotNumber();
        // Scheduled rather than called directly: showStructure also reads the chosen time and
        // duration, and reading those inside this effect would tie it to each turn of a wheel.
        _rebuild.schedule();
    });
    _values = std::make_unique<Effect>(this, [this] { showValues(); });
}

// Reads the regime first and then only the value that regime shows. As the regime is read too,
// switching it runs this again and the effect follows the other value.
void TimeSelectionBottomSheet::showValues()
{
    // The sheet can outlast the controller, and the plain reference cannot tell. The guarded
    // pointer is therefore tested before the reference is used below.
    if (!_alive || _alive->isClosed())
        return;
    const TimeAndDurationSelectionPageController &c = _controller;
    const std::optional<int> duration = c.durationMinutes.value();
    if (c.regime.value() == WateringAutomatizationType::schedule) {
        const std::optional<QString> time = c.selectedTime.value();
        // Without a chosen time the field shows a description for the device kind, marked as a
        // placeholder so that it is drawn in the secondary colour.
        _timeField->setText(time.value_or(ControlConsts::getAmountOfTimesDescription(c.deviceType)), !time);
    } else {
        _timeField->setText(sunriseFieldText(c.sunriseOffsetMinutes.value()), false);
    }
    _durationField->setText(durationFieldText(duration, c.deviceType), !duration);
    // Only the duration can hold Done back, since hour, minute and sunrise offset have a value
    // from the start. saveSelection would store a missing duration as 0.
    _done->setActive(duration.has_value());
}

void TimeSelectionBottomSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    KitPaint::flatFill(painter, KitColors::page);
    // No grab handle of its own: on narrow windows the sheet's layer draws the one handle, and
    // the wide dialog has none.
    painter.drawRoundedRect(QRectF(rect()), 16, 16);
}

QStringList TimeSelectionBottomSheet::fieldTexts() const
{
    return {_timeField->text(), _durationField->text()};
}

void TimeSelectionBottomSheet::build()
{
    // The button and field actions capture this guarded pointer instead of the reference, so a tap
    // that comes after the controller has gone does nothing.
    const QPointer<TimeAndDurationSelectionPageController> owner(&_controller);
    _column->addSpacing(16);
    _title = new StyledLabel(QString(), KitText::style(KitColors::black, 29, QFont::Normal), this);
    _title->setWordWrap(true);
    _column->addWidget(_title);

    _deleteRow = new QWidget(this);
    auto *deleteLine = new QHBoxLayout(_deleteRow);
    deleteLine->setContentsMargins(0, 12, 0, 0);
    // The slot deleted is the one being edited when the button is pressed.
    auto *remove = new RedButton({.onPressed =
                                      [owner] {
                                          // A missing index falls back to 0, the same rule by
                                          // which canDelete decides whether this row is shown.
                                          if (owner && owner->scheduleController())
                                              owner->showDeleteScheduleDialog(
                                                  owner->scheduleController()->editingIndex.value().value_or(0));
                                      },
                                  .label = translate(QStringLiteral("delete"))},
                                 _deleteRow);
    remove->setObjectName(QStringLiteral("sheetDelete"));
    remove->setMinimumSize(92, 36);
    deleteLine->addWidget(remove);
    deleteLine->addStretch(1);
    _column->addWidget(_deleteRow);

    _column->addSpacing(24);
    // One field for the exact time and the sunrise offset: a tap opens the wheel of the regime
    // the sheet shows then.
    _timeField = new TimeSelectionField({}, true, false, [owner] {
        if (!owner)
            return;
        if (owner->regime.value() == WateringAutomatizationType::schedule)
            owner->showTimePicker();
        else
            owner->showSunrangePicker();
    });
    _column->addWidget(labelled(translate(QStringLiteral("time")), _timeField, this));
    _column->addSpacing(14);
    _durationField = new TimeSelectionField({}, true, false, [owner] {
        if (owner)
            owner->showDurationPicker();
    });
    _column->addWidget(labelled(translate(QStringLiteral("duration")), _durationField, this));
    // The stretch takes up the spare height and keeps the wheel or Done panel at the bottom of the
    // sheet.
    _column->addStretch(1);

    // The panel, its button and its divider are made once; showWheel exchanges only the picker
    // inside _wheelSlot.
    _wheelPanel = new QWidget(this);
    auto *wheelColumn = new QVBoxLayout(_wheelPanel);
    wheelColumn->setContentsMargins(0, 0, 0, 0);
    wheelColumn->setSpacing(0);
    auto *bar = new QHBoxLayout;
    bar->addStretch(1);
    // Only closes the wheel. The values were already written while it was turned, and hidePickers
    // fills in a duration that was never chosen.
    auto *select = new BlackButton({.onPressed = [owner] {
                                        if (owner)
                                            owner->hidePickers();
                                    },
                                    .label = translate(QStringLiteral("select_amount_of_greenhouses"))},
                                   _wheelPanel);
    select->setObjectName(QStringLiteral("sheetSelect"));
    select->setMinimumSize(92, 36);
    bar->addWidget(select);
    wheelColumn->addLayout(bar);
    wheelColumn->addSpacing(8);
    wheelColumn->addWidget(new CustomDivider(0, 1, KitColors::border, _wheelPanel));
    _wheelSlot = new QVBoxLayout;
    _wheelSlot->setContentsMargins(0, 0, 0, 0);
    wheelColumn->addLayout(_wheelSlot);
    _column->addWidget(_wheelPanel);

    _donePanel = new QWidget(this);
    auto *doneColumn = new QVBoxLayout(_donePanel);
    doneColumn->setContentsMargins(0, 0, 0, 0);
    doneColumn->setSpacing(0);
    doneColumn->addWidget(new CustomDivider(0, 1, KitColors::border, _donePanel));
    doneColumn->addSpacing(12);
    // Starts inactive; showValues turns it on as soon as a duration is present.
    _done = new BlackButton({.onPressed = [owner] {
                                 if (owner)
                                     owner->saveSelection();
                             },
                             .label = translate(QStringLiteral("done")),
                             .isActive = false},
                            _donePanel);
    _done->setObjectName(QStringLiteral("sheetDone"));
    _done->setFixedHeight(48);
    doneColumn->addWidget(_done);
    _column->addWidget(_donePanel);
}

// openPicker leaves a single flag set, so the order of these tests matters only while the flags
// are being switched.
TimeSelectionBottomSheet::Wheel TimeSelectionBottomSheet::openWheel() const
{
    if (_controller.isTimePickerVisible.value())
        return Wheel::time;
    if (_controller.isSunrangePickerVisible.value())
        return Wheel::sunrise;
    if (_controller.isDurationPickerVisible.value())
        return Wheel::duration;
    return Wheel::none;
}

// Brings the sheet in line with the controller's current state, so it can be run any number of
// times. The constructor uses it for the first fill, and later runs come from the scheduled
// rebuild.
void TimeSelectionBottomSheet::showStructure()
{
    if (!_alive || _alive->isClosed())
        return;
    const TimeAndDurationSelectionPageController &c = _controller;
    _title->setText(translate(QStringLiteral("time_for_watering"),
                              {{QStringLiteral("numberOf"), QString::number(c.slotNumber())},
                               {QStringLiteral("automatization_title"),
                                ControlConsts::getControlDeviceTitleThirdStyle(c.deviceType)}}));
    // Asked on each rebuild, because the answer depends on the slot being edited and on the length
    // of the list.
    _deleteRow->setVisible(c.canDelete());
    const Wheel wheel = openWheel();
    _timeField->setOpen(wheel == Wheel::time || wheel == Wheel::sunrise);
    _durationField->setOpen(wheel == Wheel::duration);
    // The next slot starts its wheel from that slot's values.
    const bool nextSlot = c.sheetRevision.value() != _shownRevision;
    // Remembered so that only the first rebuild after a raised revision forces a new wheel; later
    // ones for the same slot may keep it.
    _shownRevision = c.sheetRevision.value();
    showWheel(wheel, nextSlot);
    _wheelPanel->setVisible(wheel != Wheel::none);
    _donePanel->setVisible(wheel == Wheel::none);
    showValues();
}

void TimeSelectionBottomSheet::showWheel(Wheel wheel, bool anew)
{
    // The wheel that stays open is kept: it is the one being turned.
    if (!anew && wheel == _shownWheel && (_wheel || wheel == Wheel::none))
        return;
    if (_wheel) {
        // The old picker leaves the layout and the screen at once, but its deletion waits for the
        // event loop, so a picker whose own event is still being handled is not destroyed under
        // it.
        _wheelSlot->removeWidget(_wheel);
        _wheel->hide();
        _wheel->deleteLater();
    }
    _shownWheel = wheel;
    TimeAndDurationSelectionPageController &c = _controller;
    const QPointer<TimeAndDurationSelectionPageController> owner(&c);
    WheelPicker *picker = nullptr;
    switch (wheel) {
    case Wheel::none:
        return;
    case Wheel::time:
        // The starting row is the minutes since midnight: 14:35 gives 14 * 60 + 35 = 875, and the
        // callback turns 875 back into 14 and 35.
        picker = new WheelPicker(timeWheelLabels(), c.hour.value() * 60 + c.minute.value(), [owner](int index) {
            if (owner)
                owner->updateExactTime(index / 60, index % 60);
        }, _wheelPanel);
        break;
    case Wheel::sunrise: {
        const int offset = c.sunriseOffsetMinutes.value();
        // Only whole hours up to 12 either side of sunrise have a row: -120 gives -2 + 12 = 10,
        // and row 10 gives back (10 - 12) * 60 = -120. An offset such as 90 has no row, so the
        // wheel starts at row 12, the sunrise itself.
        const int index = offset % 60 == 0 && std::abs(offset) <= 720 ? offset / 60 + 12 : 12;
        picker = new WheelPicker(sunriseWheelLabels(), index, [owner](int row) {
            if (owner)
                owner->updateSunrangeOffset((row - 12) * 60);
        }, _wheelPanel);
        break;
    }
    case Wheel::duration:
        // Five minutes is row 4. With no duration set the wheel starts there without storing
        // anything; the value is written when the wheel reports a row or when hidePickers closes
        // it.
        picker = new WheelPicker(durationWheelLabels(), c.durationMinutes.value().value_or(5) - 1, [owner](int row) {
            if (owner)
                owner->updateDuration(row + 1);
        }, _wheelPanel);
        break;
    }
    // A picker exists at this point, because the case without a wheel has already returned.
    picker->setObjectName(QStringLiteral("sheetWheel"));
    picker->setFixedHeight(250);
    _wheelSlot->addWidget(picker);
    _wheel = picker;
}
