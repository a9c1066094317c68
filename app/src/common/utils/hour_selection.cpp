/*
 * Picks the word for "hour" that agrees with a number. A count is cut to its whole part, classed
 * by its last two digits, and the class selects a translation key; a missing count is classed as
 * many.
 */
#include "common/utils/hour_selection.h"

#include "platform/translations/translations.h"

#include <cmath>

// The plural form of a whole number in the languages with a few and a many form.
HourSelection::Form HourSelection::formOfWhole(long long n)
{
    // C++ remainders take the sign of the dividend, so the modulus is added to keep the result in
    // 0 to 99.
    const long long h = ((n % 100) + 100) % 100;
    const long long t = ((n % 10) + 10) % 10;
    // Tested before the last digit, which would mislead here: 112 gives h 12 and t 2, yet takes
    // the many form.
    if (h >= 11 && h <= 14)
        return HourSelection::Form::many;
    if (t == 1)
        return HourSelection::Form::singular;
    if (t >= 2 && t <= 4)
        return HourSelection::Form::few;
    return HourSelection::Form::many;
}

HourSelection::Form HourSelection::formOf(double hours)
{
    return formOfWhole(static_cast<long long>(std::trunc(hours)));
}

QString HourSelection::getHourForm(double hours)
{
    switch (formOf(hours)) {
    case Form::singular:
        return translate(QStringLiteral("hour_small"));
    case Form::few:
        return translate(QStringLiteral("hours_plural_form_1_small"));
    case Form::many:
        break;
    }
    return translate(QStringLiteral("hours_plural_form_2_small"));
}

QString HourSelection::getHourFormWithZeroHours(std::optional<double> hours)
{
    switch (hours ? formOf(*hours) : Form::many) {
    case Form::singular:
        return translate(QStringLiteral("hour"));
    case Form::few:
        return translate(QStringLiteral("hours_plural_form_1"));
    case Form::many:
        break;
    }
    return translate(QStringLiteral("hours_plural_form_2"));
}
