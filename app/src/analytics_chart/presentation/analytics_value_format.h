#pragma once

#include <QString>

// The analytics values as the plot's labels, its values panel and the series table write
// them: three decimals below 10, two from 10, one from 100, none from 1000, then trailing
// zeros and a trailing point removed (12.5, 1235, 0.123, 100).
QString formatAnalyticsValue(double value);

// A number of at least two digits ("05").
QString twoDigitNumber(int value);

