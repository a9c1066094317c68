/*
 * Chooses margins, icon sizes and label widths from the window width that CustomSizeSelection
 * reports. Most margins are one call to byWidth() with a narrow, a wide and a usual value; those
 * that take no widget pass a null context. The two inner and centred page margins at the end of
 * ScreenPadding test the width themselves, because they also depend on a limit of 1200.
 */
#include "common/utils/screen_padding.h"

#include "common/utils/custom_size_selection.h"

#include <optional>

using Size = CustomSizeSelection;

namespace {

// The narrow form when the window is below 340, the wide form above 550, else the usual
// one; a form that is absent is not tested.
double byWidth(const QWidget *context, std::optional<double> below340, std::optional<double> above550,
               double otherwise)
{
    // The order matters when no size is known, since the narrow test then decides. For
    // getScreenPadding() a width of 300 gives 10, 400 gives 20 and 600 gives 40.
    if (below340 && Size::isLessThen340(context))
        return *below340;
    if (above550 && Size::isMoreThen550(context))
        return *above550;
    return otherwise;
}

} // namespace

double ScreenPadding::getScreenPadding(const QWidget *context) { return byWidth(context, 10, 40, 20); }
double ScreenPadding::getAppBarPadding(const QWidget *context) { return byWidth(context, 10, 0, 18); }
double ScreenPadding::getScreenPaddingNoPaddingsForLangeScreen(const QWidget *context)
{
    return byWidth(context, 10, 0, 20);
}
double ScreenPadding::getPopUpPadding() { return byWidth(nullptr, 10, 50, 20); }
double ScreenPadding::getRatioPadding() { return byWidth(nullptr, 0, 28, 6); }
double ScreenPadding::getScreenPaddingOnlyForLangeScreen() { return byWidth(nullptr, 0, 40, 0); }
double ScreenPadding::getScreenPaddingSideSheet() { return byWidth(nullptr, 10, 20, 20); }
double ScreenPadding::getHousekindPadding(const QWidget &context) { return byWidth(&context, 10, 18, 18); }
// Without a wide form, windows above 550 keep the usual 38.
double ScreenPadding::getOnboardingScreenPadding() { return byWidth(nullptr, 10, std::nullopt, 38); }
double ScreenPadding::getCustomDialogButtonsPadding() { return byWidth(nullptr, 6, std::nullopt, 12); }
// Without a narrow form, windows below 340 get the usual 20.
double ScreenPadding::getCenteredPagePadding(const QWidget &context) { return byWidth(&context, std::nullopt, 40, 20); }
double ScreenPadding::getRatioVerticalPadding() { return byWidth(nullptr, std::nullopt, 0, 0); }

double ScreenPadding::getInnerPageScreenPadding(const QWidget *context)
{
    if (Size::isLessThen340(context))
        return 10;
    // The wide margin starts above 1200 here, not above 550: a width of 800 still gives 20.
    return Size::getWidth(context) > 1200 ? 40 : 20;
}

double ScreenPadding::getCenteredPageTopPaddingAfterAppBar(const QWidget &context)
{
    // The larger margin applies to the middle range alone: 800 gives 40, while 500 and 1300 both
    // give 20.
    return Size::isMoreThen550(&context) && !Size::isMoreThen1200(&context) ? 40 : 20;
}

double AppBarSizes::getAppBarBodySize() { return Size::isLessThen340() ? 30 : 34; }
double AppBarSizes::getAppBarIconSize() { return Size::isLessThen340() ? 18 : 24; }

// The two connected-device widths switch at 380, the sensor name below at 340.
double ConstrainedBoxValues::getWidthForConnectedDeviceLabel() { return Size::isWidthLessThen380() ? 130 : 136; }
double ConstrainedBoxValues::getWidthForConnectedDeviceButton() { return Size::isWidthLessThen380() ? 120 : 140; }
double ConstrainedBoxValues::getSensorNameConstrainedBoxValue() { return Size::isLessThen340() ? 120 : 140; }
