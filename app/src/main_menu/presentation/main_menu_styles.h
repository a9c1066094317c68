#pragma once

#include "common/styles/text_style.h"

// A text style of the main menu's views: colour, size and weight, natural line height.
inline TextStyle menuStyle(const QColor &color, double fontSize, int weight = 400)
{
    TextStyle style;
    style.color = color;
    style.fontSize = fontSize;
    style.weight = weight;
    return style;
}
