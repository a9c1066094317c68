/*
 * Shows a date as three scrolling columns and keeps it inside a fixed range. A column stop turns
 * the three indices into a date through compose, stores it and reports it through the callback.
 * When the columns no longer fit that date, they are rebuilt from it on a later event-loop turn.
 */
#include "ai_assistant/presentation/date_wheel.h"

#include "common/widgets/dropdowns/wheel_picker.h"

#include <QHBoxLayout>
#include <QLocale>

#include <algorithm>

// Needs first <= last, as std::clamp requires; a date outside the range starts at the nearer
// bound.
DateWheel::DateWheel(QDate date, QDate first, QDate last, std::function<void(const QDate &)> onChanged, QWidget *parent)
    : QWidget(parent)
    , _date(std::clamp(date, first, last))
    , _first(first)
    , _last(last)
    , _onChanged(std::move(onChanged))
{
    setFixedHeight(200);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    _rebuildColumns();
}

// The day is cut to the month's length before the bounds apply: 2023, 2, 31 becomes 28 February
// and is then clamped.
QDate DateWheel::compose(int year, int month, int day, const QDate &first, const QDate &last)
{
    const int days = QDate(year, month, 1).daysInMonth();
    return std::clamp(QDate(year, month, std::min(day, days)), first, last);
}

void DateWheel::_rebuildColumns()
{
    // Keeps _onColumn from reading half-replaced columns while the new ones are created.
    _rebuilding = true;
    auto *row = static_cast<QHBoxLayout *>(layout());
    for (WheelPicker *column : {_month, _day, _year}) {
        if (column)
            column->deleteLater();
    }
    QStringList months;
    for (int m = 1; m <= 12; ++m)
        months.append(QLocale().standaloneMonthName(m, QLocale::LongFormat));
    QStringList days;
    for (int d = 1; d <= _date.daysInMonth(); ++d)
        days.append(QString::number(d));
    QStringList years;
    for (int y = _first.year(); y <= _last.year(); ++y)
        years.append(QString::number(y));
    const auto changed = [this](int) { _onColumn(); };
    _month = new WheelPicker(months, _date.month() - 1, changed, this);
    _day = new WheelPicker(days, _date.day() - 1, changed, this);
    // Index 0 is the year of _first; _onColumn adds that year back.
    _year = new WheelPicker(years, _date.year() - _first.year(), changed, this);
    row->addWidget(_month, 3);
    row->addWidget(_day, 1);
    row->addWidget(_year, 2);
    _rebuilding = false;
}

void DateWheel::_onColumn()
{
    if (_rebuilding)
        return;
    const QDate next = compose(_first.year() + _year->selectedIndex(), _month->selectedIndex() + 1, _day->selectedIndex() + 1,
                               _first, _last);
    // Must be worked out before _date is overwritten. A raw 31 February is an invalid QDate and so
    // differs from next.
    const bool daysChanged = next.daysInMonth() != _date.daysInMonth() || next != QDate(_first.year() + _year->selectedIndex(),
                                                                                    _month->selectedIndex() + 1,
                                                                                    _day->selectedIndex() + 1);
    _date = next;
    if (_onChanged)
        _onChanged(_date);
    // The columns follow a date that was pulled back (or a month of another length).
    if (daysChanged)
        QMetaObject::invokeMethod(this, &DateWheel::_rebuildColumns, Qt::QueuedConnection);
}
