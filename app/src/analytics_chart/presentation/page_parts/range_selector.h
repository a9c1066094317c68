#pragma once

#include "common/converters/date_time.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class OverlayEntry;

// The month grid of the custom range: a month on Monday-first rows, a first tap that
// starts a selection and a second that completes it (the earlier day first).
class RangeCalendar : public QWidget {
    Q_OBJECT
public:
    static constexpr int cellSize = 36;

    RangeCalendar(DateTime visibleMonth, std::optional<DateTime> pendingStart, std::optional<DateTime> pendingEnd,
                  std::function<void(DateTime, DateTime)> onCompleted, std::function<void()> onPendingChanged,
                  QWidget *parent = nullptr);

    // Every date the grid of the month of `month` shows, at midnight: from the Monday on or
    // before the 1st, whole weeks up to the week of the month's last day (five rows, or six
    // when the month reaches into a sixth week, so that each day has a cell of its month).
    static QList<DateTime> visibleCalendarDays(const DateTime &month);

    DateTime visibleMonth() const { return _visibleMonth; }
    std::optional<DateTime> pendingStart() const { return _pendingStart; }
    std::optional<DateTime> pendingEnd() const { return _pendingEnd; }
    QString headerText() const;
    void showPreviousMonth();
    void showNextMonth();
    void tapDay(const DateTime &day);
    // Where the cell of `day` lies, when the grid shows it.
    std::optional<QRect> cellRect(const DateTime &day) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    std::optional<DateTime> _dayAt(QPoint position) const;
    QRect _gridRect() const;

    DateTime _visibleMonth;
    std::optional<DateTime> _pendingStart;
    std::optional<DateTime> _pendingEnd;
    std::optional<DateTime> _hoveredDay;
    std::function<void(DateTime, DateTime)> _onCompleted;
    std::function<void()> _onPendingChanged;
};

// The range field at the end of the analytics header: the fixed ranges in a drop-down, a
// custom range in a calendar that opens below the field. It owns no chart state and
// reports the user's choice through its callbacks.
class RangeSelector : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void(const QString &)> onRangeChanged;
        std::function<void(DateTime, DateTime)> onCustomRangeSelected;
        std::function<void()> onCustomRangeReset;
    };

    static const QStringList &offeredKeys();

    RangeSelector(Callbacks callbacks, QWidget *parent = nullptr);
    ~RangeSelector() override;

    void setValues(const QString &rangeKey, std::optional<DateTime> customStart, std::optional<DateTime> customEnd);

    QString labelText() const;
    bool isDropdownOpen() const { return _dropdownOpen; }
    bool isCalendarOpen() const { return _calendar != nullptr; }
    RangeCalendar *calendar() const { return _calendar; }
    // The drop-down's choice of `key`, as if picked from it.
    void choose(const QString &key);
    // The clear cross's rectangle; empty when the label has none.
    QRect clearCrossRect() const;
    // d.MM.yyyy with day and month padded.
    static QString formatDate(const DateTime &date);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool _showsCustomDates() const;
    void _openDropdown();
    void _openCalendar();
    void _hideCalendar();

    Callbacks _callbacks;
    QString _rangeKey;
    std::optional<DateTime> _customStart;
    std::optional<DateTime> _customEnd;
    bool _dropdownOpen = false;
    QPointer<RangeCalendar> _calendar;
    QPointer<OverlayEntry> _calendarEntry;
    QPointer<QWidget> _calendarBarrier;
};
