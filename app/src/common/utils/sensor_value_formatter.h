#pragma once

#include <QString>

// Indicator values as text for cards and charts.
class SensorValueFormatter {
public:
    SensorValueFormatter() = delete;

    // "ppfd", "illuminance" and "co2_concentration": the whole part (toward zero); every
    // other indicator: one decimal, halves away from zero, with a point.
    static QString formatNum(const QString &indicatorCode, double value);
};
