#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// Where a side sheet goes, asked again on every layout pass so the sheet follows window
// resizes and its anchor.
class SideSheetGeometry {
public:
    SideSheetGeometry() = delete;

    // The anchor's rectangle in `area` (not full screen, anchor shown), the whole area
    // (full screen), else the content area of the growing-area page beside its side menu.
    static QRect targetRect(const QWidget &area, const QWidget *anchor, bool isFullScreen);
    // The content area of the growing-area page in a window of the given size; `wide`
    // chooses the page's own breakpoints over the fixed fallback measures.
    static QRect innerPageContentArea(QSize window, bool wide);
    // Keeps the target inside the layout's bounds.
    static QRect sanitized(const QRect &target, QSize bounds, bool isFullScreen);
    // The sheet's width for a layout `layoutWidth` wide and a target `targetWidth` wide.
    static int sheetWidth(int layoutWidth, int targetWidth, qreal widthOffset, bool fillAvailableSpace);
};
