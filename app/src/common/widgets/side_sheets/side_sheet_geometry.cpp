/*
 * Computes where a side sheet lies and how wide it is, using only its arguments and keeping no
 * state. The target is the full area, a visible anchor or a content area worked out from
 * window-width breakpoints. That rectangle can then be limited to the layout's bounds, and the
 * sheet's width is taken from the target's width.
 */
#include "common/widgets/side_sheets/side_sheet_geometry.h"

#include "common/utils/custom_size_selection.h"

#include <QWidget>

#include <algorithm>

namespace {

// The growing-area page's desktop layout: its side menu narrows at 1200 and collapses
// at 1080 pixels of window width.
struct InnerPageMeasures {
    int sideMenuWidth;
    int topInset;
    int leftPadding;
    int rightPadding;
};

InnerPageMeasures innerPageMeasures(int width)
{
    const bool compact = width <= 1080;
    const bool narrow = !compact && width <= 1200;
    const int sideMenu = compact ? 60 : narrow ? 190 : 240;
    // The narrow menu's items are 160 wide, so the content moves closer to the menu.
    const int left = narrow ? std::clamp(20 - (sideMenu - 20 - 160), 0, 20) : 20;
    return {sideMenu, compact ? 67 : 20, left, width > 1200 ? 40 : 20};
}

} // namespace

QRect SideSheetGeometry::innerPageContentArea(QSize window, bool wide)
{
    const InnerPageMeasures m = wide ? innerPageMeasures(window.width()) : InnerPageMeasures{241, 20, 20, 41};
    // A desktop window has no bottom safe area.
    const int left = m.sideMenuWidth + m.leftPadding;
    // QRect's corners are inclusive, hence the -1. A wide-layout window of 1100 starts the content
    // at 190 + 10 = 200 and ends it at 1079, making it 880 wide.
    return QRect(QPoint(left, m.topInset), QPoint(window.width() - m.rightPadding - 1, window.height() - 1));
}

QRect SideSheetGeometry::targetRect(const QWidget &area, const QWidget *anchor, bool isFullScreen)
{
    if (isFullScreen)
        return area.rect();
    // A hidden anchor, or one in another window, has no usable place in this area, so the computed
    // content area is used instead.
    if (anchor && anchor->isVisible() && anchor->window() == area.window())
        return QRect(area.mapFromGlobal(anchor->mapToGlobal(QPoint(0, 0))), anchor->size());
    return innerPageContentArea(area.size(), CustomSizeSelection::isMoreThen550(&area));
}

QRect SideSheetGeometry::sanitized(const QRect &target, QSize bounds, bool isFullScreen)
{
    if (isFullScreen)
        return QRect(QPoint(0, 0), bounds);
    const int left = std::clamp(target.left(), 0, bounds.width());
    const int top = std::clamp(target.top(), 0, bounds.height());
    // The size is limited by what remains after the corner: a left of 900 and width of 500 in
    // bounds of 1000 leave 100. A negative left moves to 0 without shortening the width.
    const int width = std::clamp(target.width(), 0, bounds.width() - left);
    const int height = std::clamp(target.height(), 0, bounds.height() - top);
    return QRect(left, top, width, height);
}

int SideSheetGeometry::sheetWidth(int layoutWidth, int targetWidth, qreal widthOffset, bool fillAvailableSpace)
{
    const int available = std::max(0, targetWidth);
    const bool large = layoutWidth >= 1024;
    const int base = std::clamp(large ? 500 : 580, 0, available);
    // Filling takes what the base width leaves over: a target of 1100 in a layout of 1400 gives
    // 1100 - 500 = 600. In large layouts the result never falls below the base, which is itself at
    // most the available width.
    if (fillAvailableSpace)
        return std::clamp(available - base, large ? base : 0, available);
    return std::clamp(base + qRound(widthOffset), 0, available);
}
