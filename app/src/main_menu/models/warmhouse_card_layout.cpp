/*
 * Chooses the card layout from the window width, then adapts it to the width the list really has.
 */
#include "main_menu/models/warmhouse_card_layout.h"

#include <cmath>

WarmhouseCardLayout WarmhouseCardLayout::of(double windowWidth)
{
    if (windowWidth > 600)
        return {230, windowWidth <= 768 ? 288 : 335, true};
    return {230, std::nullopt, false};
}

WarmhouseCardLayout WarmhouseCardLayout::resolved(double maxWidth, double padding) const
{
    if (!isGrid || !cardWidth)
        return *this;
    const double available = maxWidth - 2 * padding;
    const double column = std::floor((available - gap) / 2);
    // With width 600 and padding 20 a column is floor((560 - 12) / 2) = 274, narrower than the 288
    // card, so it is used. At width 500 it is 224, below the minimum, and the card takes all 460.
    if (column <= 0 || column >= *cardWidth)
        return *this;
    return {230, column >= minColumnWidth ? column : available, true};
}
