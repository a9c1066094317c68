/*
 * Opens a list of rows as an overlay entry placed below an anchor widget. open() maps the anchor
 * into the navigator's view, layoutFor() works out size, place and scrolling from plain numbers,
 * and build() makes the widgets from that result. The DropdownMenu object holds the spec and is
 * owned by the entry. Dismissals by row, Enter, outside tap or the overlay itself meet in close(),
 * which reports them once.
 */
#include "common/widgets/dropdowns/dropdown_menu.h"

#include "common/widgets/dropdowns/dropdown_keyboard_scope.h"
#include "common/widgets/dropdowns/dropdown_row.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/text_fields/growing_text_edit.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/overlay/overlay_layer.h"

#include <QGraphicsDropShadowEffect>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The white card of the menu: a 1 px border inside its edge and corners of radius 8.
class MenuCard : public QWidget {
public:
    MenuCard()
    {
        auto *shadow = new QGraphicsDropShadowEffect(this);
        shadow->setColor(QColor(0, 0, 0, qRound(255 * 0.08)));
        shadow->setOffset(0, 4);
        shadow->setBlurRadius(8);
        setGraphicsEffect(shadow);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        painter.fillPath(path, KitColors::white);
        painter.setPen(QPen(KitColors::border, 1));
        painter.drawPath(path);
    }
};

// With the range 8 to 484, a value of 0 gives 8 and 600 gives 484. The reversed range is caught
// first because std::clamp is undefined when low exceeds high.
int clampedOrLow(int value, int low, int high)
{
    // A window too small for the range keeps the menu at the low edge.
    return high < low ? low : std::clamp(value, low, high);
}

} // namespace

DropdownMenu::DropdownMenu(DropdownSpec spec, QObject *parent)
    : QObject(parent)
    , _spec(std::move(spec))
{
}

// The first match wins. No test, no match and an empty list all give 0, so the result alone does
// not prove that row 0 is selected; here it only steers the scroll position.
int DropdownMenu::_resolveSelectedIndex(const std::function<bool(int)> &isSelectedAt, int count)
{
    if (!isSelectedAt)
        return 0;
    for (int i = 0; i < count; ++i)
        if (isSelectedAt(i))
            return i;
    return 0;
}

// Up to five rows get exactly their own height plus the padding above and below; from the sixth on
// the height stays at the maximum and the list scrolls.
int DropdownMenu::_dropdownHeightForItemCount(int count)
{
    return count > 5 ? maxHeight : count * rowHeight + 2 * listPadding;
}

// Gives the overlay only when the anchor sits in the same top-level window as the navigator's
// view. An anchor in another window, or one embedded in a graphics scene, gets null.
OverlayLayer *DropdownMenu::_rootOverlayOf(const QWidget *context)
{
    Navigator *navigator = Navigator::instance();
    if (!context || !navigator || !navigator->view() || navigator->view()->window() != context->window())
        return nullptr;
    return &navigator->overlay();
}

// Unlike the strict lookup, this falls back to the navigator's overlay when the windows differ. A
// spec with rootOverlayOnly therefore opens no menu in that case, while others still do.
OverlayLayer *DropdownMenu::_resolveOverlay(const QWidget *context)
{
    if (OverlayLayer *root = _rootOverlayOf(context))
        return root;
    Navigator *navigator = Navigator::instance();
    return navigator ? &navigator->overlay() : nullptr;
}

DropdownLayout DropdownMenu::layoutFor(const QRect &anchor, const QSize &window, const DropdownSpec &spec)
{
    DropdownLayout layout;
    const int width = qRound(spec.width);
    // The right edges line up before the offset: an anchor at x 100, 200 wide, with a 300 wide
    // menu gives 0, which the clamp below moves to 8.
    const int left = anchor.x() + anchor.width() - width + qRound(spec.offsetDx);
    const int top = anchor.y() + anchor.height() + anchorGap + qRound(spec.offsetDy);
    // A caller's limit is forced into range, so 50 becomes 80.
    layout.heightLimit = spec.maxHeight ? std::clamp(qRound(*spec.maxHeight), 80, maxHeight)
                                        : _dropdownHeightForItemCount(spec.itemCount);
    const int needed = spec.itemCount * rowHeight + 2 * listPadding;
    // Rows that do not fit under a caller's lower limit must stay reachable.
    layout.scrollable = spec.itemCount > 5 || needed > layout.heightLimit;
    if (layout.scrollable && spec.isSelectedAt) {
        const int selected = _resolveSelectedIndex(spec.isSelectedAt, spec.itemCount);
        // Puts the selected row in the middle of the visible height: its top edge less half the
        // height left over beside one row. The first rows would give a negative value and stay at
        // 0.
        layout.initialScroll = std::max(0, selected * rowHeight - (layout.heightLimit - rowHeight) / 2);
    }
    layout.menuSize = QSize(width, std::min(needed, layout.heightLimit));
    // An odd number of quarter turns swaps the sides: a 300 by 210 menu covers 210 by 300.
    // menuSize keeps the unturned size, which the card is built with.
    const QSize covered = spec.quarterTurns % 2 == 0 ? layout.menuSize : layout.menuSize.transposed();
    layout.rect = QRect(QPoint(clampedOrLow(left, 8, window.width() - 16 - width), clampedOrLow(top, 8, window.height() - 8)),
                        covered);
    return layout;
}

// Maps a local point of the widget into the area's coordinates. For an embedded widget it climbs
// one level, from the proxy's scene to the viewport of the first view, and calls itself again, so
// nested embedding works too.
QPoint DropdownMenu::pointIn(const QWidget *area, const QWidget *widget, QPoint local)
{
    const QWidget *top = widget->window();
    const QGraphicsProxyWidget *proxy = top->graphicsProxyWidget();
    if (!proxy || !proxy->scene() || proxy->scene()->views().isEmpty())
        return area->mapFromGlobal(widget->mapToGlobal(local));
    // An embedded widget's own window is not on screen: go through the proxy's transform
    // and the view that shows it.
    const QGraphicsView *view = proxy->scene()->views().first();
    const QPointF inScene = proxy->mapToScene(QPointF(widget->mapTo(top, local)));
    return pointIn(area, view->viewport(), view->mapFromScene(inScene));
}

OverlayEntry *DropdownMenu::open(QWidget *anchor, DropdownSpec spec)
{
    if (!anchor || !anchor->isVisible())
        return nullptr;
    OverlayLayer *overlay = spec.rootOverlayOnly ? _rootOverlayOf(anchor) : _resolveOverlay(anchor);
    Navigator *navigator = Navigator::instance();
    if (!overlay || !navigator || !navigator->view())
        return nullptr;
    QWidget *area = navigator->view();
    const QRect anchorRect(pointIn(area, anchor, QPoint(0, 0)), anchor->size());
    // Must come before the spec is moved into the menu below, which leaves this one without its
    // contents.
    const DropdownLayout layout = layoutFor(anchorRect, area->size(), spec);

    auto *menu = new DropdownMenu(std::move(spec), nullptr);
    OverlayOptions options{.kind = OverlayKind::DropDown, .barrierDismissible = false};
    const QRect rect = layout.rect;
    // The placement returns the same precomputed rectangle whatever it is given.
    options.placement = [rect](const QRect &, const QWidget &) { return rect; };
    OverlayEntry *entry = overlay->show([menu, layout] { return menu->build(layout); }, std::move(options));
    // From here the menu is destroyed together with its entry, so its callbacks must not count on
    // it after the entry has closed.
    menu->setParent(entry);
    menu->_entry = entry;
    // The overlay is told not to dismiss on an outside tap; the menu does it through its own
    // close().
    connect(entry, &OverlayEntry::barrierTapped, menu, &DropdownMenu::close);
    // Closed by someone else (the overlay's topmost close): the caller still hears of it.
    connect(entry, &OverlayEntry::closed, menu, &DropdownMenu::close);
    return entry;
}

QWidget *DropdownMenu::build(const DropdownLayout &layout)
{
    auto *card = new MenuCard;
    auto *cardLayout = new QVBoxLayout(card);
    // The 1 px margin keeps the rows off the border that the card paints at its edge.
    cardLayout->setContentsMargins(1, 1, 1, 1);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(layout.scrollable ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    scroll->verticalScrollBar()->setStyleSheet(kitScrollBarStyle());
    scroll->viewport()->setAutoFillBackground(false);
    auto *list = new QWidget;
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, listPadding, 0, listPadding);
    rows->setSpacing(0);
    for (int i = 0; i < _spec.itemCount; ++i) {
        const bool selected = _spec.isSelectedAt && _spec.isSelectedAt(i);
        // Guards against a tap that arrives after the menu is gone.
        QPointer<DropdownMenu> self(this);
        rows->addWidget(new DropdownRow(_spec.rowContent ? _spec.rowContent(i) : nullptr, selected, [self, i] {
            if (!self)
                return;
            // The callback is copied out first because close() may end in the destruction of the
            // menu and its spec. After that only the copy and the index are used, so onDismissed
            // runs before onTap.
            const auto onTap = self->_spec.onTap;
            if (!self->_spec.keepsOpen)
                self->close();
            if (onTap)
                onTap(i);
        }));
    }
    // The scroll area resizes its widget to the viewport; the fixed height keeps the rows at full
    // size, so a long list overflows and scrolls.
    list->setFixedHeight(_spec.itemCount * rowHeight + 2 * listPadding);
    scroll->setWidget(list);
    // The scroll area fills its widget's background; the card's white shows instead.
    list->setAutoFillBackground(false);
    cardLayout->addWidget(scroll);
    if (layout.scrollable) {
        // The range is known before the first layout pass, so the first frame already
        // shows the selected row.
        QScrollBar *bar = scroll->verticalScrollBar();
        // The card's margins take 2 px, so a 210 px menu shows 208 px of the list. Setting the
        // range first matters: the bar would otherwise cut the value below to its old range.
        bar->setRange(0, std::max(0, list->height() - (layout.menuSize.height() - 2)));
        bar->setValue(layout.initialScroll);
    }
    return new DropdownKeyboardScope(turned(card, layout), [this] { close(); });
}

QWidget *DropdownMenu::turned(QWidget *card, const DropdownLayout &layout) const
{
    // The remainder of a negative number is negative in C++, so 4 is added before the second one:
    // -1 becomes 3 and 5 becomes 1.
    const int turns = ((_spec.quarterTurns % 4) + 4) % 4;
    if (turns == 0)
        return card;
    // Widgets do not turn: the card is shown turned by a graphics view, which still hands
    // it the pointer.
    auto *scene = new QGraphicsScene;
    auto *view = new QGraphicsView(scene);
    // The view does not own the scene it shows; as its child, the scene is freed with it.
    scene->setParent(view);
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setStyleSheet(QStringLiteral("background: transparent"));
    view->setAttribute(Qt::WA_TranslucentBackground);
    card->setFixedSize(layout.menuSize);
    // A proxied widget does not draw through a graphics effect of its own.
    card->setGraphicsEffect(nullptr);
    QGraphicsProxyWidget *proxy = scene->addWidget(card);
    proxy->setRotation(90.0 * turns);
    // The card turns about its top left corner, so a 300 by 210 card turned once spans x from -210
    // to 0. Taking the proxy's bounds as the scene rectangle brings it back into view.
    view->setSceneRect(proxy->sceneBoundingRect());
    view->setFixedSize(layout.rect.size());
    return view;
}

void DropdownMenu::close()
{
    if (_closed)
        return;
    // Set before the entry closes, because its closed signal calls this method again; that second
    // call returns at once and onDismissed runs a single time.
    _closed = true;
    // Copied, since closing the entry may destroy this menu, which is its child, before the
    // callback runs.
    const auto onDismissed = _spec.onDismissed;
    if (_entry)
        _entry->close();
    if (onDismissed)
        onDismissed();
}
