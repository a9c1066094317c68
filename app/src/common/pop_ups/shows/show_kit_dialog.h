#pragma once

#include "common/pop_ups/shows/layer_closer.h"

#include <QColor>
#include <QString>

#include <functional>

class DialogFrame;
class OverlayEntry;

// Opens a dialog of the kit as a dialog route of the application's navigator, its column
// placed by the frame's width rule. Returns the dialog's layer (null without a navigator);
// keep it in a QPointer.
// `barrierColor` dims the page below (transparent: not at all). A dialog that closes itself
// after an answer arrives is given a `name` to close by (Navigator::closeLayer).
OverlayEntry *showKitDialog(const std::function<DialogFrame *()> &build, bool barrierDismissible = true,
                            const QColor &barrierColor = Qt::transparent, const QString &name = {});

// showKitDialog for a dialog whose own buttons close it: `build` is given the closer its
// actions call, which knows the layer once this returns.
OverlayEntry *showClosableKitDialog(const std::function<DialogFrame *(const LayerCloser &close)> &build);
