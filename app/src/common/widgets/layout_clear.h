#pragma once

#include <QLayout>
#include <QWidget>

namespace KitLayout {

// Empties a layout together with everything nested in it: each widget, also those of nested
// layouts, is hidden at once and deleted when control returns to the event loop (the caller
// may be running inside one of them, a button's click for instance); each nested layout is
// deleted. A view that rebuilds a part calls this on that part's layout only.
inline void clear(QLayout *layout)
{
    if (!layout)
        return;
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        } else if (QLayout *inner = item->layout()) {
            clear(inner);
        }
        delete item; // a nested layout is its own item; deleting it deletes the layout
    }
}

} // namespace KitLayout
