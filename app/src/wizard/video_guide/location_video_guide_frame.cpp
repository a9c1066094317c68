/*
 * Sizes the guide dialog's video frame: screen and insets give a width and a height limit, and the
 * video's proportions are then fitted inside both.
 */
#include "wizard/video_guide/location_video_guide_frame.h"

#include <algorithm>

bool LocationVideoGuideFrame::isMobileScreen(QSizeF screen, bool landscapePhone)
{
    return landscapePhone || std::min(screen.width(), screen.height()) < 600;
}

QSizeF LocationVideoGuideFrame::dialogFrameSize(std::optional<double> aspectRatio) const
{
    const double w0 = screen.width();
    const double h0 = screen.height();
    const double p = framePadding();
    const double least = mobile ? 280 : 320;
    // At least `least`, so the bounds of the clamp below stay in order on a narrow screen.
    const double greatest = std::max(least, w0 - 2 * dialogHorizontalInset() - wrapperHorizontalPadding());
    const double heightLimit = std::clamp(h0 - (mobile ? 64 : 80) - 36, 220.0, 676.0);
    const double width = mobile ? greatest : std::clamp(w0 * 0.8111111111111111, least, greatest);
    if (!aspectRatio)
        return {width, heightLimit};
    const double ratio = *aspectRatio > 0 ? *aspectRatio : 16.0 / 9.0;
    double innerWidth = width - 2 * p;
    double innerHeight = innerWidth / ratio;
    // On a 1280 x 600 desktop screen a 16:9 video would be 564 high inside; the limit leaves 448,
    // so the frame becomes about 832 x 484.
    if (innerHeight > heightLimit - 2 * p) {
        innerHeight = heightLimit - 2 * p;
        innerWidth = ratio * innerHeight;
    }
    return {innerWidth + 2 * p, innerHeight + 2 * p};
}
