/*
 * Counts the result boxes at any depth under a window that are not hidden within it.
 */
#include "result_overlays.h"

#include "common/response_dialogs/result_box.h"

#include <QWidget>

int visibleResultOverlays(const QWidget &window)
{
    int shown = 0;
    for (ResultBox *box : window.findChildren<ResultBox *>())
        shown += box->isVisibleTo(&window) ? 1 : 0;
    return shown;
}
