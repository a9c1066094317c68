#pragma once

#include <QString>

#include <optional>

namespace NumberText {

// A fixed-point text without its trailing zeros and trailing point ("2.500" → "2.5",
// "10.000" → "10"); "-0" becomes "0".
QString withoutTrailingZeros(QString text);

// A decimal typed with a point or a comma, around white space; nothing when empty, not a
// number, or not finite (JSON cannot carry NaN or infinity, and neither is a value a grower means).
std::optional<double> parseDecimal(const QString &text);

} // namespace NumberText
