#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>
#include <optional>

class OverlayEntry;
class OverlayLayer;
class QScrollArea;
class QWidget;

// What one drop-down menu shows and does, by row index; the typed openers of
// custom_dropdown.h fill it from their items.
struct DropdownSpec {
    int itemCount = 0;
    qreal width = 300;
    std::optional<qreal> maxHeight = std::nullopt;
    qreal offsetDx = 0;
    qreal offsetDy = 0;
    // Clockwise quarter turns of the whole menu; the turned menu takes the place of the
    // upright one's top-left corner.
    int quarterTurns = 0;
    // Rows whose item is selected carry the selected mark; the first of them is scrolled
    // to the middle when the list scrolls. Absent: nothing is marked, the list starts at
    // the top.
    std::function<bool(int)> isSelectedAt = {};
    std::function<QWidget *(int)> rowContent = {};
    // A tap on a row: closes the menu first (then onTap runs) unless keepsOpen.
    std::function<void(int)> onTap = {};
    bool keepsOpen = false;
    std::function<void()> onDismissed = {};
    // Opens only in the root overlay above the anchor, with no further fallback.
    bool rootOverlayOnly = false;
};

// How a menu is laid out, computed once when it opens.
struct DropdownLayout {
    QRect rect; // what the menu covers in the window, turned when it is turned
    QSize menuSize; // the upright menu
    bool scrollable = false;
    int heightLimit = 0;
    int initialScroll = 0;
};

// An anchored drop-down menu in one layer of the overlay, with a transparent barrier
// over the whole window that closes it on a tap (the tap does not reach the page).
class DropdownMenu : public QObject {
    Q_OBJECT
public:
    static constexpr int rowHeight = 36;
    static constexpr int listPadding = 6;
    static constexpr int anchorGap = 12;
    static constexpr int maxHeight = 210;

    // Shows the menu under the anchor; returns its layer, or null (and runs no callback)
    // when the anchor is not laid out or no overlay is found.
    static OverlayEntry *open(QWidget *anchor, DropdownSpec spec);

    // The first selected index, else 0.
    static int _resolveSelectedIndex(const std::function<bool(int)> &isSelectedAt, int count);
    // 210 above five items, else what the rows need.
    static int _dropdownHeightForItemCount(int count);
    // The root overlay above the context, else the application navigator's.
    static OverlayLayer *_resolveOverlay(const QWidget *context);
    static OverlayLayer *_rootOverlayOf(const QWidget *context);
    // Under the anchor, right edges aligned, kept 8 px from the left, top and bottom window
    // edges and 16 px from the right one; never flipped above the anchor. `anchor` is the
    // anchor's own size at the window position of its top-left corner (inside a turned
    // view, where that corner lands).
    static DropdownLayout layoutFor(const QRect &anchor, const QSize &window, const DropdownSpec &spec);
    // Where a point of a widget lies in `area`, also for a widget shown turned or moved in
    // a graphics view.
    static QPoint pointIn(const QWidget *area, const QWidget *widget, QPoint local);

    // Removes the layer (harmless when already gone), then runs onDismissed.
    void close();

private:
    DropdownMenu(DropdownSpec spec, QObject *parent);
    QWidget *build(const DropdownLayout &layout);
    // The card as it shows: turned by the menu's quarter turns.
    QWidget *turned(QWidget *card, const DropdownLayout &layout) const;

    DropdownSpec _spec;
    QPointer<OverlayEntry> _entry;
    bool _closed = false;
};
