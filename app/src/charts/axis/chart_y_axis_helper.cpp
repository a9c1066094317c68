/*
 * Chooses the limits and step of a chart's value axis. build begins with a step near a fifth of
 * the span and makes it coarser until the limits enclose the data; labelValues walks that step,
 * and resolveLeftPadding measures the labels it yields.
 */
#include "charts/axis/chart_y_axis_helper.h"

#include "charts/data/nice_step.h"

#include <QFontMetricsF>
#include <QList>
#include <QLocale>

#include <algorithm>
#include <cmath>

// Rounds the minimum down to a multiple of the step, which must be above zero: 35 with step 20
// gives 20, and -12 with step 5 gives -15.
double ChartYAxisHelper::displayMinimum(double maximum, double minimum, double step)
{
    if (minimum >= 0)
        return std::max(0.0, std::floor(minimum / step) * step);
    // A small negative margin instead of a whole large step below zero.
    if (maximum > 0 && step >= 50 && std::abs(minimum) <= 50)
        return -niceStep(std::max(1.5 * std::abs(minimum), 10.0));
    return std::floor(minimum / step) * step;
}

ChartYAxisConfig ChartYAxisHelper::build(std::optional<double> cap, double maximum, double minimum, double height)
{
    const double capped = cap ? std::min(maximum, *cap) : maximum;
    double span = capped - minimum;
    // Equal values, or a cap below the minimum, would leave no positive span to divide into steps.
    if (span <= 0)
        span = 1;
    const double magnitude = std::max(std::abs(minimum), std::abs(maximum));
    double step = niceStep(span / 5);
    if (magnitude >= 1 && step < 1)
        step = 1;
    // Large values that lie close together get a step of their own power of ten. For 50000 to
    // 52000 the ratio is about 0.04, so the step is at least 10000.
    if (magnitude >= 10000 && span / magnitude < 0.1)
        step = std::max(step, std::pow(10.0, std::floor(std::log(magnitude) / 2.302585092994046)));

    double lower = 0;
    double upper = 1;
    // Each round makes the step coarser; a few dozen rounds cover every finite input.
    for (int round = 0; round < 64; ++round) {
        lower = displayMinimum(maximum, minimum, step);
        upper = std::ceil(capped / step) * step;
        if (upper <= lower)
            upper = lower + step;
        upper = std::max(upper, lower + 5 * step);
        // Applied after the widening to five steps, so a capped axis may be shorter than that.
        if (cap)
            upper = std::min(upper, *cap);
        // Written as a negation so that NaN input, for which both comparisons are false, also ends
        // the loop.
        if (!(minimum < lower || capped > upper))
            break;
        step = niceStep(step * 1.01 + 0.000000001);
    }
    ChartYAxisConfig config;
    config.displayMin = lower;
    config.displayMax = upper;
    // Kept away from zero because the pixel scale divides by it.
    config.range = std::abs(upper - lower) < 0.0001 ? 1 : upper - lower;
    config.step = step;
    config.decimals = step < 0.1 ? 2 : step < 1 ? 1 : 0;
    config.pixelsPerUnit = height / config.range;
    return config;
}

QList<double> ChartYAxisHelper::labelValues(const ChartYAxisConfig &config)
{
    QList<double> values;
    if (!(config.step > 0))
        return values;
    for (int i = 0;; ++i) {
        // Computed from the index, so rounding errors do not add up; the small slack below keeps
        // the top label.
        const double value = config.displayMin + i * config.step;
        if (value > config.displayMax + 0.0001 || i > 1000)
            break;
        values.append(value);
    }
    return values;
}

double ChartYAxisHelper::resolveLeftPadding(const ChartYAxisConfig &config, const QFont &labelFont)
{
    const QFontMetricsF metrics(labelFont);
    double widest = 0;
    for (const double value : labelValues(config))
        widest = std::max(widest, metrics.horizontalAdvance(QString::number(value, 'f', config.decimals)));
    return std::max(widest + 5 + 8, 35.0);
}
