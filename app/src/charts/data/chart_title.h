#pragma once

#include <QString>

namespace ChartTitle {

// An indicator chart's title: the indicator's name and its unit in brackets
// ("Temperature (°C)"); a unit that brings its own brackets keeps them, no unit no brackets.
QString ofIndicator(const QString &code);

} // namespace ChartTitle
