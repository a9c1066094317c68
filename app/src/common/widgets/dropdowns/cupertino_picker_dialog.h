#pragma once

#include <functional>

class OverlayEntry;
class QWidget;

// The small-window twin of the drop-down menus: a pop-up rising from the bottom edge
// with the picker (in practice a WheelPicker that records its own choice) in a 216 px
// panel and a "Select" button above it. The button runs onSelect, then closes the pop-up;
// onDismissed runs whenever it closes (button, barrier tap or back request). Returns at
// once with the pop-up's layer.
OverlayEntry *showCustomCupertinoPickerDialog(QWidget *picker, std::function<void()> onSelect,
                                              std::function<void()> onDismissed = {});
