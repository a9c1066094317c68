#pragma once

class QWidget;

// Page, dialog, pop-up and side-sheet margins in logical pixels, by window size. Where a
// margin has a narrow form it is tested first, so without a size the narrow form wins.
class ScreenPadding {
public:
    ScreenPadding() = delete;

    static double getScreenPadding(const QWidget *context = nullptr);
    static double getAppBarPadding(const QWidget *context = nullptr);
    static double getScreenPaddingNoPaddingsForLangeScreen(const QWidget *context = nullptr);
    static double getPopUpPadding();
    static double getRatioPadding();
    static double getScreenPaddingOnlyForLangeScreen();
    static double getScreenPaddingSideSheet();
    static double getHousekindPadding(const QWidget &context);
    static double getOnboardingScreenPadding();
    static double getCustomDialogButtonsPadding();
    static double getCenteredPagePadding(const QWidget &context);
    static double getRatioVerticalPadding();
    static double getInnerPageScreenPadding(const QWidget *context = nullptr);
    static double getCenteredPageTopPaddingAfterAppBar(const QWidget &context);
};

// App-bar body and icon sizes.
class AppBarSizes {
public:
    AppBarSizes() = delete;

    static double getAppBarBodySize();
    static double getAppBarIconSize();
};

// Maximum widths of a few labels and buttons.
class ConstrainedBoxValues {
public:
    ConstrainedBoxValues() = delete;

    static double getWidthForConnectedDeviceLabel();
    static double getWidthForConnectedDeviceButton();
    static double getSensorNameConstrainedBoxValue();
};
