#pragma once

#include <functional>

class OverlayEntry;
class QWidget;

// An information or settings panel: on wide windows a 630-wide dialog (the fraction is
// not used), else a bottom sheet `heightFraction` of the window high. Returns its layer.
OverlayEntry *showCustomBottomSheet(QWidget *content, double heightFraction);

// A bottom sheet exactly `heightFraction` (0..1) of the window high; a tap above it
// closes it, taps on the content do not.
OverlayEntry *showBottomSheetForSmallScreens(QWidget *content, double heightFraction);

// Shows the content as a dialog, inset 16 px from the window's sides and 24 px from its
// top and bottom; a tap anywhere on it ends text editing. onClosed runs exactly once when
// the dialog has closed, however that happened.
OverlayEntry *showCustomDialogWithControllerDeleteEvent(QWidget *content, std::function<void()> onClosed);
