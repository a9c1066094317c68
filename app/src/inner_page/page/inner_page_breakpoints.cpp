/*
 * Turns window and bar widths into the inner page's measures and maps tabs to bottom bar items,
 * without keeping state.
 */
#include "inner_page/page/inner_page_breakpoints.h"

#include <algorithm>

double InnerPageWebBreakpoints::sideMenuWidth(double width)
{
    if (isCompactSidebar(width))
        return 60;
    return isNarrowSidebar(width) ? 190 : 240;
}

std::optional<double> InnerPageWebBreakpoints::sideMenuItemWidth(double width)
{
    if (isCompactSidebar(width))
        return 40;
    if (isNarrowSidebar(width))
        return 160;
    return std::nullopt;
}

double InnerPageWebBreakpoints::contentLeftPadding(double width)
{
    if (!isNarrowSidebar(width))
        return 20;
    // The menu's items leave room of their own at their right; the card moves in by it.
    return std::clamp(20 - (sideMenuWidth(width) - 20 - *sideMenuItemWidth(width)), 0.0, 20.0);
}

double InnerPagePaddings::getMaxWidth(std::optional<double> width, std::optional<double> height)
{
    if (!width || !height)
        return 650;
    // Height is tested before width, so a low window of 800 x 480 gets 650, not 470.
    if (*height <= 500)
        return 650;
    if (*width >= 1024)
        return 650;
    return *width > 550 ? 470 : 650;
}

int InnerPageBottomBar::selectionIndex(int tabIndex)
{
    if (tabIndex >= 0 && tabIndex <= 2)
        return tabIndex;
    return tabIndex == 5 ? 3 : 4;
}

double InnerPageBottomBar::itemSpacing(double barWidth)
{
    // 48 is the 24 kept free at each end. A bar of 375 gives 27 / 4 = 6.75; below 364 the minimum
    // of 4 applies.
    return std::max(4.0, (barWidth - 48 - 5 * itemWidth) / 4);
}
