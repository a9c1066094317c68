#pragma once

#include <QSizeF>

#include <optional>

class QWidget;

// The window-size breakpoints every screen lays itself out by. A test reads the size of the
// window that holds the given widget, or, without one, the window of the navigator's
// current page. When no size is available every test answers true and the width counts
// as 360.
class CustomSizeSelection {
public:
    CustomSizeSelection() = delete;

    // The widget whose window stands for "the navigator's current context"; the
    // application shell sets it when its window exists.
    static void setNavigatorContext(QWidget *widget);

    static bool isLessThen340(const QWidget *context = nullptr);
    static bool isWidthLessThen380();
    static bool isMoreThen550(const QWidget *context = nullptr);
    // Width only, no height test.
    static bool isWidthMoreThen550(const QWidget &context);
    static bool isMoreThen600();
    static bool isMoreOrEqualsThen768(const QWidget *context = nullptr);
    static bool isMoreOrEqualsThen1024(const QWidget *context = nullptr);
    static bool isMoreThen1200(const QWidget *context = nullptr);
    static bool isMoreOrEqualsThen1200();
    static bool isMoreOrEqualsThen1380();
    // Lower than 550 (a phone held sideways, or a short window).
    static bool isLandscapePhone(const QWidget *context = nullptr);
    static bool isHeightLessThen600();
    static bool isHeightLessThen700();
    static double getWidth(const QWidget *context = nullptr);

private:
    static std::optional<QSizeF> _sizeOf(const QWidget *context);
    // Height above 500; true without a size.
    static bool _hasLargeScreenHeight(const QWidget *context);
};
