#pragma once

#include <QString>

class InnerGrowingAreaPageController;
class OverlayEntry;

// The dialog in which a grower types the current value of an indicator for the selected
// section: "Title (unit)", the sentence naming the indicator, growing area and crop, the
// decimal field beside the unit and "Add", busy while the value is being sent.
class UserInputData {
public:
    UserInputData() = delete;

    // Opens the dialog over the page; its confirm runs postManualSensorState. Null without a
    // navigator.
    static OverlayEntry *open(InnerGrowingAreaPageController &controller, const QString &indicator);
    // Closes the dialog this opened, when it is still open.
    static void closeOpen();
    // The dialog's title for an indicator code.
    static QString title(const QString &indicator);
};
