#pragma once

#include "platform/overlay/overlay_entry.h"

#include <QPointer>

#include <memory>

// Closes a dialog's layer once it is known: a dialog's builder runs (and hands its buttons
// their close action) before showKitDialog returns the layer, so the action holds a shared
// slot the opener fills afterwards. Closing before the slot is filled, or after the layer is
// gone, does nothing.
struct LayerCloser {
    std::shared_ptr<QPointer<OverlayEntry>> entry = std::make_shared<QPointer<OverlayEntry>>();

    void operator()() const
    {
        if (*entry)
            (*entry)->close();
    }
};
