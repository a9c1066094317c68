#pragma once

#include <QDate>
#include <QWidget>

#include <functional>

class WheelPicker;

// A date wheel of three columns — month, day, year — bounded to [first, last]. Every stop
// of a column reports the date it shows (a day past the month's end, or outside the
// bounds, is pulled back into them).
class DateWheel : public QWidget {
    Q_OBJECT
public:
    DateWheel(QDate date, QDate first, QDate last, std::function<void(const QDate &)> onChanged, QWidget *parent = nullptr);

    QDate date() const { return _date; }
    // The date the columns stand for, bounded.
    static QDate compose(int year, int month, int day, const QDate &first, const QDate &last);
    QSize sizeHint() const override { return {320, 200}; }

private:
    void _rebuildColumns();
    void _onColumn();

    QDate _date;
    QDate _first;
    QDate _last;
    std::function<void(const QDate &)> _onChanged;
    WheelPicker *_month = nullptr;
    WheelPicker *_day = nullptr;
    WheelPicker *_year = nullptr;
    bool _rebuilding = false;
};
