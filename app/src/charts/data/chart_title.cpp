/*
 * Builds the title from two lookups on the same code: a unit "(%)" is appended as it stands, while
 * "%" gets its brackets here.
 */
#include "charts/data/chart_title.h"

#include "common/models/indicator.h"

namespace ChartTitle {

QString ofIndicator(const QString &code)
{
    const QString title = IndicatorHelper::getTitle(code);
    const QString unit = IndicatorHelper::getSymbolNoSpace(code);
    if (unit.isEmpty())
        return title;
    if (unit.startsWith(u'(') && unit.endsWith(u')'))
        return title + u' ' + unit;
    return title + QStringLiteral(" (") + unit + u')';
}

} // namespace ChartTitle
