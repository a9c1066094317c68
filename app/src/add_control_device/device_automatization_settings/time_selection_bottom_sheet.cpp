#include "add_control_device/device_automatization_settings/time_selection_bottom_sheet.h"

#include "add_control_device/device_automatization_settings/automation_view_parts.h"
#include "add_control_device/device_automatization_settings/scheduled_based_settings_controller.h"
#include "add_control_device/device_automatization_settings/time_and_duration_selection_controller.h"
#include "common/models/device_kinds.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/dropdowns/wheel_picker.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/page_frames/custom_divider.h"
#include "common/widgets/text/styled_label.h"
#include "platform/translations/translations.h"
#include "common/widgets/layout_clear.h"

#include <QHBoxLayout>
#include <QLayoutItem>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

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
    : QWidget(parent)
    , _text(std::move(text))
    , _placeholder(placeholder)
    , _open(open)
    , _onTap(std::move(onTap))
{
    setFixedHeight(52);
    setCursor(Qt::PointingHandCursor);
}

void TimeSelectionField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(_open ? KitColors::purple : KitColors::black, 1));
    painter.setBrush(KitColors::page);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    KitText::drawLine(painter, QRectF(16, 0, width() - 56, height()),
                      KitText::style(_placeholder ? KitColors::secondaryText : KitColors::black, 14, QFont::Light), _text,
                      Qt::AlignLeft | Qt::AlignVCenter);
    KitIcon{_open ? KitIcons::chevronDown : KitIcons::chevronDown, KitColors::black}.paint(
        painter, QRectF(width() - 34, (height() - 18) / 2.0, 18, 18));
}

void TimeSelectionField::setText(const QString &text, bool placeholder)
{
    if (text == _text && placeholder == _placeholder)
        return;
    _text = text;
    _placeholder = placeholder;
    update();
}

void TimeSelectionField::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onTap)
        _onTap();
}

// --- TimeSelectionBottomSheet ---

QString TimeSelectionBottomSheet::sunriseFieldText(int offset)
{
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

QStringList TimeSelectionBottomSheet::durationWheelLabels()
{
    QStringList labels;
    const QString unit = translate(QStringLiteral("minute"));
    for (int minutes = 1; minutes <= 1440; ++minutes)
        labels.append(QString::number(minutes) + u' ' + unit);
    return labels;
}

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
    , _rebuild(this, [this] { build(); })
{
    setObjectName(QStringLiteral("timeSelectionBottomSheet"));
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(20, 12, 20, 16);
    _column->setSpacing(0);
    build();
    _structure = std::make_unique<Effect>(this, [this] {
        _controller.regime.value();
        _controller.sheetRevision.value();
        _controller.isTimePickerVisible.value();
        _controller.isSunrangePickerVisible.value();
        _controller.isDurationPickerVisible.value();
        _controller.slotNumber();
        _rebuild.schedule();
    });
    _values = std::make_unique<Effect>(this, [this] { showValues(); });
}

void TimeSelectionBottomSheet::showValues()
{
    if (!_alive || _alive->isClosed())
        return;
    const TimeAndDurationSelectionPageController &c = _controller;
    const std::optional<int> duration = c.durationMinutes.value();
    if (c.regime.value() == WateringAutomatizationType::schedule) {
        const std::optional<QString> time = c.selectedTime.value();
        if (_timeField)
            _timeField->setText(time.value_or(ControlConsts::getAmountOfTimesDescription(c.deviceType)), !time);
    } else if (_timeField) {
        _timeField->setText(sunriseFieldText(c.sunriseOffsetMinutes.value()), false);
    }
    if (_durationField)
        _durationField->setText(durationFieldText(duration, c.deviceType), !duration);
    if (_done)
        _done->setActive(duration.has_value());
}

void TimeSelectionBottomSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(KitColors::page);
    painter.drawRoundedRect(QRectF(rect()), 16, 16);
    painter.setBrush(KitColors::border);
    painter.drawRoundedRect(QRectF(width() / 2.0 - 20, 6, 40, 4), 2, 2);
}

QStringList TimeSelectionBottomSheet::fieldTexts() const
{
    QStringList texts;
    for (const TimeSelectionField *field : findChildren<TimeSelectionField *>())
        if (!field->property("dying").toBool())
            texts.append(field->text());
    return texts;
}

void TimeSelectionBottomSheet::build()
{
    if (!_alive || _alive->isClosed())
        return;
    for (TimeSelectionField *field : findChildren<TimeSelectionField *>())
        field->setProperty("dying", true);
    KitLayout::clear(_column);
    _done = nullptr;
    TimeAndDurationSelectionPageController &c = _controller;
    const QPointer<TimeAndDurationSelectionPageController> owner(&c);
    const QString third = ControlConsts::getControlDeviceTitleThirdStyle(c.deviceType);
    _column->addSpacing(16);
    auto *title = new StyledLabel(translate(QStringLiteral("time_for_watering"),
                                            {{QStringLiteral("numberOf"), QString::number(c.slotNumber())},
                                             {QStringLiteral("automatization_title"), third}}),
                                  KitText::style(KitColors::black, 29, QFont::Normal), this);
    title->setWordWrap(true);
    _column->addWidget(title);
    if (c.canDelete()) {
        _column->addSpacing(12);
        auto *remove = new RedButton({.onPressed =
                                          [owner] {
                                              if (owner && owner->scheduleController())
                                                  owner->showDeleteScheduleDialog(
                                                      owner->scheduleController()->editingIndex.value().value_or(0));
                                          },
                                      .label = translate(QStringLiteral("delete"))},
                                     this);
        remove->setObjectName(QStringLiteral("sheetDelete"));
        remove->setMinimumSize(92, 36);
        auto *row = new QHBoxLayout;
        row->addWidget(remove);
        row->addStretch(1);
        _column->addLayout(row);
    }
    _column->addSpacing(24);
    const bool exact = c.regime.value() == WateringAutomatizationType::schedule;
    if (exact) {
        _timeField = new TimeSelectionField({}, true, c.isTimePickerVisible.value(), [owner] {
            if (owner)
                owner->showTimePicker();
        });
        _column->addWidget(labelled(translate(QStringLiteral("time")), _timeField, this));
    } else {
        _timeField = new TimeSelectionField({}, false, c.isSunrangePickerVisible.value(), [owner] {
            if (owner)
                owner->showSunrangePicker();
        });
        _column->addWidget(labelled(translate(QStringLiteral("time")), _timeField, this));
    }
    _column->addSpacing(14);
    const std::optional<int> duration = c.durationMinutes.value();
    _durationField = new TimeSelectionField({}, true, c.isDurationPickerVisible.value(), [owner] {
        if (owner)
            owner->showDurationPicker();
    });
    _column->addWidget(labelled(translate(QStringLiteral("duration")), _durationField, this));
    _column->addStretch(1);
    const bool anyOpen = c.isTimePickerVisible.value() || c.isSunrangePickerVisible.value() || c.isDurationPickerVisible.value();
    if (anyOpen) {
        auto *bar = new QHBoxLayout;
        bar->addStretch(1);
        auto *select = new BlackButton({.onPressed = [owner] {
                                            if (owner)
                                                owner->hidePickers();
                                        },
                                        .label = translate(QStringLiteral("select_amount_of_greenhouses"))},
                                       this);
        select->setObjectName(QStringLiteral("sheetSelect"));
        select->setMinimumSize(92, 36);
        bar->addWidget(select);
        _column->addLayout(bar);
        _column->addSpacing(8);
        _column->addWidget(new CustomDivider(0, 1, KitColors::border, this));
        WheelPicker *wheel = nullptr;
        if (c.isTimePickerVisible.value()) {
            wheel = new WheelPicker(timeWheelLabels(), c.hour.value() * 60 + c.minute.value(), [owner](int index) {
                if (owner)
                    owner->updateExactTime(index / 60, index % 60);
            }, this);
        } else if (c.isSunrangePickerVisible.value()) {
            const int offset = c.sunriseOffsetMinutes.value();
            const int index = offset % 60 == 0 && std::abs(offset) <= 720 ? offset / 60 + 12 : 12;
            wheel = new WheelPicker(sunriseWheelLabels(), index, [owner](int row) {
                if (owner)
                    owner->updateSunrangeOffset((row - 12) * 60);
            }, this);
        } else {
            wheel = new WheelPicker(durationWheelLabels(), duration.value_or(5) - 1, [owner](int row) {
                if (owner)
                    owner->updateDuration(row + 1);
            }, this);
        }
        wheel->setObjectName(QStringLiteral("sheetWheel"));
        wheel->setFixedHeight(250);
        _column->addWidget(wheel);
        showValues();
        return;
    }
    _column->addWidget(new CustomDivider(0, 1, KitColors::border, this));
    _column->addSpacing(12);
    auto *done = new BlackButton({.onPressed = [owner] {
                                      if (owner)
                                          owner->saveSelection();
                                  },
                                  .label = translate(QStringLiteral("done")),
                                  .isActive = duration.has_value()},
                                 this);
    done->setObjectName(QStringLiteral("sheetDone"));
    done->setFixedHeight(48);
    _column->addWidget(done);
    _done = done;
    showValues();
}
