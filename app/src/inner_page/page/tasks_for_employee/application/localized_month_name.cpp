/*
 * Turns month and weekday numbers into translation keys through two fixed tables, then passes the
 * key to translate(). Callers count from 1 while the tables count from 0, so each lookup checks
 * the range before subtracting one. The order of the table rows is therefore part of the contract.
 */
#include "inner_page/page/tasks_for_employee/application/localized_month_name.h"

#include "platform/translations/translations.h"

#include <array>

namespace {

struct MonthKeys {
    const char *full;
    const char *shortName;
    const char *second;
};

// May has one word for both the full and the short name.
constexpr std::array<MonthKeys, 12> monthKeys{{
    {"january", "jan_m", "january_second"},     {"february", "feb_m", "february_second"},
    {"march", "mar_m", "march_second"},         {"april", "apr_m", "april_second"},
    {"may_m", "may_m", "may_second"},           {"june", "jun_m", "june_second"},
    {"july", "jul_m", "july_second"},           {"august", "aug_m", "august_second"},
    {"september", "sep_m", "september_second"}, {"october", "oct_m", "october_second"},
    {"november", "nov_m", "november_second"},   {"december", "dec_m", "december_second"},
}};

constexpr std::array<const char *, 7> weekdayKeys{"monday", "tuesday", "wednesday", "thursday",
                                                   "friday", "saturday", "sunday"};

// Shared by months (last = 12) and weekdays (last = 7); it guards the array index that follows,
// which has no bounds check of its own.
bool monthNumberInRange(int value, int last)
{
    return value >= 1 && value <= last;
}

} // namespace

QString LocalizedMonthName::getLocalizedMonthName(int month, bool isShort)
{
    if (!monthNumberInRange(month, 12))
        return {};
    // Month 3 reads row 2, giving "march", or "mar_m" when the short name is asked for.
    const MonthKeys &keys = monthKeys[size_t(month - 1)];
    return translate(QString::fromLatin1(isShort ? keys.shortName : keys.full));
}

QString LocalizedMonthName::getLocalizedMonthSecondForm(int month)
{
    return monthNumberInRange(month, 12) ? translate(QString::fromLatin1(monthKeys[size_t(month - 1)].second)) : QString();
}

QString LocalizedMonthName::getLocalizedWeekday(int weekday)
{
    // The full name has its own key built from the short one: weekday 1 gives "monday_full", while
    // getLocalizedWeekdayShortForm uses plain "monday".
    return monthNumberInRange(weekday, 7) ? translate(QString::fromLatin1(weekdayKeys[size_t(weekday - 1)]) + QStringLiteral("_full"))
                               : QString();
}

QString LocalizedMonthName::getLocalizedWeekdayShortForm(int weekday)
{
    return monthNumberInRange(weekday, 7) ? translate(QString::fromLatin1(weekdayKeys[size_t(weekday - 1)])) : QString();
}
