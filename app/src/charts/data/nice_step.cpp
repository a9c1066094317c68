#include "charts/data/nice_step.h"

#include <cmath>

double niceStep(double x)
{
    if (!std::isfinite(x) || x <= 0)
        return 1;
    // log10 is exact at powers of ten, where ln x / ln 10 can land just below the integer;
    // the two corrections keep the fraction in (1, 10] either way.
    double exponent = std::floor(std::log10(x));
    double magnitude = std::pow(10.0, exponent);
    if (x / magnitude > 10) {
        exponent += 1;
        magnitude = std::pow(10.0, exponent);
    } else if (x < magnitude) {
        exponent -= 1;
        magnitude = std::pow(10.0, exponent);
    }
    const double fraction = x / magnitude;
    const double nice = fraction <= 1 ? 1 : fraction <= 2 ? 2 : fraction <= 5 ? 5 : 10;
    return nice * magnitude;
}
