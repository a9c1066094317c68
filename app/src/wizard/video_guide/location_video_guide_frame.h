#pragma once

#include <QSizeF>

#include <optional>

// The size of the guide dialog's video frame for a screen.
struct LocationVideoGuideFrame {
    QSizeF screen;
    bool mobile = false;        // a landscape phone, or the shorter side below 600
    double screenPadding = 20;  // the screen's side padding on a mobile screen
    double popUpPadding = 0;    // the pop-up padding of wide screens
    bool wide = true;           // wider than 550 and taller than 500

    static bool isMobileScreen(QSizeF screen, bool landscapePhone);

    double framePadding() const { return mobile ? 12 : 18; }
    double dialogHorizontalInset() const { return mobile ? screenPadding : 24; }
    double wrapperHorizontalPadding() const { return !mobile && wide ? 2 * popUpPadding : 0; }
    // Before the video has loaded the frame takes the full height limit; after it, the
    // video's proportions (16:9 when it reports none).
    QSizeF dialogFrameSize(std::optional<double> aspectRatio) const;
};
