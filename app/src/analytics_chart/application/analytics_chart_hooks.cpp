/*
 * Holds the one hook set, built empty at first use.
 */
#include "analytics_chart/application/analytics_chart_hooks.h"

AnalyticsChartHooks &AnalyticsChartHooks::installed()
{
    static AnalyticsChartHooks hooks;
    return hooks;
}
