/*
 * Turns a window's usable width into the width of a dialog's column and supplies the inset that
 * `available` already leaves out.
 */
#include "common/widgets/wrappers/pop_up_web_wrapper.h"

#include "common/utils/custom_size_selection.h"
#include "common/utils/screen_padding.h"

#include <algorithm>

double PopUpWebWrapper::columnWidth(const QWidget &context, double available, double width)
{
    if (!CustomSizeSelection::isWidthMoreThen550(context))
        return std::max(0.0, available);
    const double box = std::min(width, available);
    // If the padding were 24, a `width` of 560 with 700 available would give 560 - 48 = 512.
    return std::max(0.0, box - 2 * ScreenPadding::getPopUpPadding());
}

double PopUpWebWrapper::dialogInset(const QWidget &context)
{
    return ScreenPadding::getScreenPadding(&context);
}
