#pragma once

#include <QString>

// The edge of the target a side sheet slides in from.
enum class SideSheetDirection { right, left };

// "SideSheetDirection." followed by the value's name.
inline QString sideSheetDirectionText(SideSheetDirection direction)
{
    return direction == SideSheetDirection::right ? QStringLiteral("SideSheetDirection.right")
                                                  : QStringLiteral("SideSheetDirection.left");
}
