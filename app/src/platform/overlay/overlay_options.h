#pragma once

#include <QColor>
#include <QRect>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class QWidget;

// Dialogs and sheets are layers of the navigation stack: "back" closes them, and
// controllers created while one is the topmost layer are released with it. The other
// kinds are entries of the overlay above everything and are closed by their openers.
enum class OverlayKind {
    Dialog,
    SideSheet,
    BottomSheet,
    DropDown,
    SnackBar,
    Entry,
};

bool isStackLayer(OverlayKind kind);

struct OverlayOptions {
    OverlayKind kind = OverlayKind::Dialog;
    // Name of a stack layer, seen by route predicates; empty unless given.
    QString name = {};
    // A modal layer lays a barrier over everything below it and receives Enter and Escape.
    // When not given: modal, except snack bars. Stack layers are always modal.
    std::optional<bool> modal = std::nullopt;
    // A tap on the barrier closes the layer with no result.
    bool barrierDismissible = true;
    QColor barrierColor = Qt::transparent;
    // Timed layers close themselves, with no result, this long after they are shown
    // (measured on the app-wide Clock).
    std::optional<std::chrono::milliseconds> autoClose = std::nullopt;
    // Where the content goes inside the window's area, computed again whenever the window
    // is resized. When not given, each kind has its own place (see overlay_entry.cpp).
    std::function<QRect(const QRect &area, const QWidget &content)> placement = {};
};
