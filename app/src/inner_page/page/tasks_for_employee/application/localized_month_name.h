#pragma once

#include <QString>

// Translated month and weekday names by number (months 1–12, weekdays Monday = 1 to
// Sunday = 7); a number outside the range gives the empty text.
class LocalizedMonthName {
public:
    LocalizedMonthName() = delete;

    static QString getLocalizedMonthName(int month, bool isShort = false);
    // The name that follows a day number in a date.
    static QString getLocalizedMonthSecondForm(int month);
    static QString getLocalizedWeekday(int weekday);
    static QString getLocalizedWeekdayShortForm(int weekday);
};
