#pragma once

#include <QFont>

#include <optional>

// The value axis of a sensor chart. Built only by ChartYAxisHelper::build.
struct ChartYAxisConfig {
    double displayMin = 0;
    double displayMax = 1;
    double range = 1;   // displayMax − displayMin; 1 when that is (nearly) zero
    double step = 0.2;
    int decimals = 1;   // 0, 1 or 2
    double pixelsPerUnit = 0;
};

class ChartYAxisHelper {
public:
    ChartYAxisHelper() = delete;

    // `cap` is 100 for the indicators on a bounded percent scale, none otherwise.
    static ChartYAxisConfig build(std::optional<double> cap, double maximum, double minimum, double height);
    // The label column: the widest label + 13, at least 35 logical pixels.
    static double resolveLeftPadding(const ChartYAxisConfig &config, const QFont &labelFont);
    // Each label of the axis, bottom up.
    static QList<double> labelValues(const ChartYAxisConfig &config);

    static double displayMinimum(double maximum, double minimum, double step);
};
