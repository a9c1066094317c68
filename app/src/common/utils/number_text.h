#pragma once

#include <QString>

namespace NumberText {

// A fixed-point text without its trailing zeros and trailing point ("2.500" → "2.5",
// "10.000" → "10"); "-0" becomes "0".
QString withoutTrailingZeros(QString text);

} // namespace NumberText
