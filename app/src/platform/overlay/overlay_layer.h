#pragma once

#include "platform/overlay/overlay_options.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <vector>

class Navigator;
class OverlayEntry;
class QWidget;

// Opens dialogs, sheets, drop-downs, snack bars and other layers inside the one window,
// above the page stack. Dialogs and sheets go onto the navigator's stack; the others are
// entries above everything, in the order they were opened. Snack bars show one at a time:
// a later one waits until the shown one has closed.
class OverlayLayer : public QObject {
    Q_OBJECT
public:
    using ContentBuilder = std::function<QWidget *()>;

    OverlayLayer(Navigator &navigator, QWidget *area);
    ~OverlayLayer() override;

    // Builds the content (for a dialog or a sheet, once its layer is the current route) and
    // shows it. The returned entry lives until the layer closes; keep it in a QPointer.
    OverlayEntry *show(const ContentBuilder &content, OverlayOptions options = {});

    // Whether the topmost layer of the navigation stack is a dialog, or a bottom sheet.
    bool isDialogOpen() const;
    bool isBottomSheetOpen() const;

    // Closes the topmost modal layer (an overlay entry, else a dialog or sheet of the
    // stack) with the result; never a page. Returns whether a layer was closed.
    bool closeTopmost(const QVariant &result = {});

    // Closes the shown snack bar and drops the waiting ones.
    void closeAllSnackBars();

    // The widget of the topmost modal overlay entry, which receives Enter and Escape;
    // null when none is open.
    QWidget *keyTarget() const;

    // Keeps the entries above layers and pages that were added after them.
    void raiseEntries();
    void relayout();

private:
    void remove(OverlayEntry *entry, const QVariant &result);
    void presentNextSnackBar();
    bool isSnackBarShown() const;

    Navigator &_navigator;
    QPointer<QWidget> _area;
    std::vector<QPointer<OverlayEntry>> _entries;    // bottom to top
    std::vector<QPointer<OverlayEntry>> _snackQueue; // waiting to be shown
};
