/*
 * Tidies fixed-point texts and reads typed decimals by the C locale's rules.
 */
#include "common/utils/number_text.h"

#include <QLocale>

#include <cmath>

namespace NumberText {

QString withoutTrailingZeros(QString text)
{
    // Zeros of a whole number count, so "100" is left alone.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // "-0.00" has been cut to "-0" by now.
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

std::optional<double> parseDecimal(const QString &text)
{
    QString normalised = text.trimmed();
    if (normalised.isEmpty())
        return std::nullopt;
    // "1,234.5" becomes "1.234.5" and is refused.
    normalised.replace(u',', u'.');
    bool ok = false;
    const double value = QLocale::c().toDouble(normalised, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace NumberText
