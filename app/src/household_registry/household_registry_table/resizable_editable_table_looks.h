#pragma once

// The colours and measures the table's geometry, events and painting share.

#include "common/styles/text_style.h"
#include "common/widgets/kit_text.h"

#include <QColor>

namespace resizable_editable_table_looks {

inline const QColor gridLine(0xDC, 0xDC, 0xDC);
inline const QColor headerFill(0xF7, 0xF7, 0xF9);
inline const QColor computedFill(0xFA, 0xFA, 0xFB);
inline const QColor focusedFill(0xF4, 0xF4, 0xFD);
inline const QColor textColor(Qt::black);
inline const QColor mutedText(0x82, 0x82, 0x82);
inline const QColor lockedText(0xDC, 0xDC, 0xDC);
inline const QColor markedFill(0xFD, 0xED, 0xED);
inline const QColor markColor(0xE5, 0x48, 0x4D);
inline constexpr double rowMarkSize = 14;
// Body cells keep 14 px on either side of their text; header cells 8.
inline constexpr double cellPadding = 14;
inline constexpr double headerPadding = 8;
inline constexpr double headerCorner = 12;

inline TextStyle footerTextStyle()
{
    return KitText::style(textColor, 14, 300);
}

} // namespace resizable_editable_table_looks
