/*
 * Picks fewer decimals for larger magnitudes.
 */
#include "analytics_chart/presentation/analytics_value_format.h"

#include "common/utils/number_text.h"

#include <cmath>

QString formatAnalyticsValue(double value)
{
    const double magnitude = std::abs(value);
    // The magnitude is tested before rounding, so 9.9996 still takes three decimals and comes out
    // as 10.
    const int digits = magnitude >= 1000 ? 0 : magnitude >= 100 ? 1 : magnitude >= 10 ? 2 : 3;
    return NumberText::withoutTrailingZeros(QString::number(value, 'f', digits));
}

QString twoDigitNumber(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}
