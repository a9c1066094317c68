#pragma once

class QWidget;

// The width rule of every dialog: on windows wider than 550 (whatever their height) the
// dialog stands in a box exactly `width` wide (560 for most dialogs, 640 for the large
// ones) with the pop-up padding inside it at the left and right; narrower windows give the
// dialog their whole width less the dialog's inset.
class PopUpWebWrapper {
public:
    PopUpWebWrapper() = delete;

    // The width of the dialog's visible column in a window whose usable width (the window
    // less the dialog inset at both sides) is `available`.
    static double columnWidth(const QWidget &context, double available, double width);
    // The dialog's inset from the window's left and right edges: the screen padding.
    static double dialogInset(const QWidget &context);
};
