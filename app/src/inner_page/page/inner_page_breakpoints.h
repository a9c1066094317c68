#pragma once

#include <optional>

// The desktop metrics of the inner page by window width, which the app bars, journal,
// techmap, registry and monitoring views of the wide layout also use to find the content
// card: the side menu is compact up to 1080, narrow up to 1200, wide above.
class InnerPageWebBreakpoints {
public:
    InnerPageWebBreakpoints() = delete;

    static bool isCompactSidebar(double width) { return width <= 1080; }
    static bool isNarrowSidebar(double width) { return width > 1080 && width <= 1200; }
    static bool isWideDesktop(double width) { return width > 1200; }
    static double sideMenuWidth(double width);
    // Absent: as wide as the menu lets it be.
    static std::optional<double> sideMenuItemWidth(double width);
    static double contentTopInset(double width) { return isCompactSidebar(width) ? 67 : 20; }
    static double contentLeftPadding(double width);
    static double contentRightPadding(double width) { return width > 1200 ? 40 : 20; }
    static double desktopAppBarPlaceholderHeight(double width) { return width > 1200 ? 20 : 0; }
    static double desktopPageTopSpacing(double width) { return width > 1200 ? 40 : 20; }
};

// The widest a form column of the inner page grows: 470 on mid-sized windows, else 650.
class InnerPagePaddings {
public:
    InnerPagePaddings() = delete;

    // Without a known size: 650.
    static double getMaxWidth(std::optional<double> width, std::optional<double> height);
};

// The narrow layout's bottom bar.
class InnerPageBottomBar {
public:
    InnerPageBottomBar() = delete;

    static constexpr int height = 85;
    static constexpr int itemWidth = 60;
    static constexpr int employeeItemWidth = 90;

    // Which of the five items a tab highlights: 0-2 themselves, climate 3, the rest "more" (4).
    static int selectionIndex(int tabIndex);
    // The gap between the five items on a bar of the given width: at least 4.
    static double itemSpacing(double barWidth);
};
