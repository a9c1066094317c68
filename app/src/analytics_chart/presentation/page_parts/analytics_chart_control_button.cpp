/*
 * Builds a 26 px icon button, then changes the icon size in a copy of its box settings and sets
 * that back.
 */
#include "analytics_chart/presentation/page_parts/analytics_chart_control_button.h"

AnalyticsChartControlButton::AnalyticsChartControlButton(const QString &iconPath, qreal iconSize,
                                                         std::function<void()> onTap, QWidget *parent)
    : BackgroundContainerButton(26, KitIcon{iconPath, Qt::black}, std::move(onTap), QColor(Qt::black), parent)
{
    Box sized = box();
    sized.iconSize = iconSize;
    setBox(sized);
}
