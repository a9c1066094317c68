#include "common/utils/sensor_value_formatter.h"

#include <QStringList>

#include <cmath>

QString SensorValueFormatter::formatNum(const QString &indicatorCode, double value)
{
    if (!std::isfinite(value))
        return QString::number(value); // "nan", "inf": no number to round
    static const QStringList wholeNumberCodes = {u"ppfd"_qs, u"illuminance"_qs, u"co2_concentration"_qs};
    if (wholeNumberCodes.contains(indicatorCode))
        return QString::number(std::trunc(value) + 0.0, 'f', 0);
    // Rounding the value scaled by ten makes 21.45 give 21.5 as it reads, and "+ 0.0" turns
    // a negative zero into "0.0".
    return QString::number(std::round(value * 10) / 10 + 0.0, 'f', 1);
}
