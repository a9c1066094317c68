/*
 * Exposes a painted widget's rows and parts to assistive technology as a tree of small interfaces.
 * PaintedRowsAccessible answers for the widget and lists its real child widgets before the rows;
 * PaintedPartAccessible answers for one row or part by position and calls back into its owner for
 * names, rectangles and presses. Each position gets its interface on first request, registered in
 * Qt's cache. The owner's destructor deletes those that remain, because they hold a raw pointer to
 * it.
 */
#include "common/widgets/accessibility/painted_rows_accessible.h"

#include <QWidget>

namespace {

// A row of the painted widget (part -1) or one part of a row. It holds only its position:
// what it says and where it lies are read from the widget each time.
class PaintedPartAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    PaintedPartAccessible(const PaintedRowsAccessible *owner, int row, int part)
        : _owner(owner)
        , _row(row)
        , _part(part)
    {
    }

    const PaintedRowsAccessible *owner() const { return _owner; }
    int row() const { return _row; }
    int part() const { return _part; }
    bool isRow() const { return _part < 0; }

    // A position past the present end makes the interface invalid instead of stale, and it becomes
    // valid again if the widget grows back.
    bool isValid() const override { return current().has_value(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return _owner->window(); }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        if (!isRow())
            return nullptr;
        const QList<PaintedAccessibleItem> parts = _owner->items(_row);
        // Parts are tested in list order, so the earlier of two overlapping parts wins. The
        // isShown() test is needed because screenRect() gives a hidden part its full rectangle,
        // which could otherwise catch the point.
        for (int i = 0; i < parts.size(); ++i)
            if (_owner->isShown(parts[i]) && _owner->screenRect(parts[i]).contains(x, y))
                return _owner->itemInterface(_row, i);
        return nullptr;
    }
    QAccessibleInterface *parent() const override
    {
        return isRow() ? const_cast<PaintedRowsAccessible *>(_owner) : _owner->rowInterface(_row);
    }
    QAccessibleInterface *child(int index) const override
    {
        return isRow() ? _owner->itemInterface(_row, index) : nullptr;
    }
    int childCount() const override
    {
        // The row is checked first so that items() is not asked about a row that has gone.
        return isRow() && _row < _owner->rowCount() ? int(_owner->items(_row).size()) : 0;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const auto *part = dynamic_cast<const PaintedPartAccessible *>(child);
        // A row is never a child of a row, and a part counts only under its own owner and row
        // number; everything else gives -1.
        return part && isRow() && part->_owner == _owner && part->_row == _row && !part->isRow() ? part->_part : -1;
    }

    QString text(QAccessible::Text t) const override
    {
        const auto item = current();
        if (!item)
            return {};
        switch (t) {
        case QAccessible::Name:
            return item->name;
        case QAccessible::Description:
            return item->description;
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        const auto item = current();
        return item ? _owner->screenRect(*item) : QRect();
    }
    QAccessible::Role role() const override
    {
        if (isRow())
            return QAccessible::Row;
        const auto item = current();
        return item ? item->role : QAccessible::NoRole;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        const auto item = current();
        if (!item) {
            state.invalid = true;
            return state;
        }
        if (_owner->state().invisible)
            state.invisible = true;
        if (!_owner->isShown(*item))
            state.offscreen = true;
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // Only parts offer actions; a row gets no action interface even if its item carries a
        // press.
        if (type == QAccessible::ActionInterface && !isRow())
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }
    QStringList actionNames() const override
    {
        const auto item = current();
        return item && item->press ? QStringList{pressAction()} : QStringList{};
    }
    // Unknown action names are ignored. The item is a local copy, so its function stays alive
    // while it runs even if the widget rebuilds its parts.
    void doAction(const QString &actionName) override
    {
        if (actionName != pressAction())
            return;
        // Asked for again: the press may change what the widget shows, this part included.
        if (const auto item = current(); item && item->press)
            item->press();
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    // Checks the position against what the widget holds now. The owner's validity comes first,
    // then the row, and only then is the list of parts asked for. With 3 rows and 2 parts in row
    // 1, (1, 1) gives the second part, while (1, 2) and (3, -1) give nothing.
    std::optional<PaintedAccessibleItem> current() const
    {
        if (!_owner->isValid() || _row < 0 || _row >= _owner->rowCount())
            return std::nullopt;
        if (isRow())
            return _owner->row(_row);
        const QList<PaintedAccessibleItem> parts = _owner->items(_row);
        if (_part >= parts.size())
            return std::nullopt;
        return parts[_part];
    }

    // Not owned; it stays valid because the owner deletes its registered interfaces before it
    // goes.
    const PaintedRowsAccessible *_owner;
    int _row;
    int _part;
};

} // namespace

PaintedRowsAccessible::PaintedRowsAccessible(QWidget *widget, QAccessible::Role role, const QString &name)
    : QAccessibleWidget(widget, role, name)
{
}

// Rows and parts point back at this object, so they must go with it. Ids are kept instead of
// pointers because an id can be checked for an interface that still exists.
PaintedRowsAccessible::~PaintedRowsAccessible()
{
    // The cache may have let some of them go already (it empties itself at exit).
    for (const QAccessible::Id id : std::as_const(_parts))
        if (QAccessible::accessibleInterface(id))
            QAccessible::deleteAccessibleInterface(id);
}

QRectF PaintedRowsAccessible::visibleArea() const
{
    return QRectF(widget()->rect());
}

int PaintedRowsAccessible::widgetChildCount() const
{
    // The qualified call is needed: the plain childCount() is overridden here and calls this
    // method, so it would recurse without end.
    return QAccessibleWidget::childCount();
}

int PaintedRowsAccessible::childCount() const
{
    return widgetChildCount() + rowCount();
}

QAccessibleInterface *PaintedRowsAccessible::child(int index) const
{
    const int widgets = widgetChildCount();
    if (index < 0)
        return nullptr;
    // With 2 child widgets, index 1 is a widget and index 2 is row 0; an index past the last row
    // gives null through rowInterface().
    return index < widgets ? QAccessibleWidget::child(index) : rowInterface(index - widgets);
}

int PaintedRowsAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    // Mirrors the numbering of child(): with 2 child widgets, row 3 has index 5. Parts, rows of
    // another widget and rows past the present end give -1.
    if (const auto *part = dynamic_cast<const PaintedPartAccessible *>(child))
        return part->owner() == this && part->isRow() && part->row() < rowCount() ? widgetChildCount() + part->row()
                                                                                : -1;
    return QAccessibleWidget::indexOfChild(child);
}

QAccessibleInterface *PaintedRowsAccessible::childAt(int x, int y) const
{
    // The child widgets lie above the painting.
    for (int i = 0; i < widgetChildCount(); ++i) {
        QAccessibleInterface *widgetChild = QAccessibleWidget::child(i);
        if (widgetChild && !widgetChild->state().invisible && widgetChild->rect().contains(x, y))
            return widgetChild;
    }
    // The search stops at the row; the part under the point is found by the row's own childAt().
    for (int r = 0; r < rowCount(); ++r) {
        const PaintedAccessibleItem shown = row(r);
        if (isShown(shown) && screenRect(shown).contains(x, y))
            return rowInterface(r);
    }
    return nullptr;
}

QAccessibleInterface *PaintedRowsAccessible::rowInterface(int row) const
{
    return row >= 0 && row < rowCount() ? cached(row, -1) : nullptr;
}

QAccessibleInterface *PaintedRowsAccessible::itemInterface(int row, int item) const
{
    if (row < 0 || row >= rowCount() || item < 0 || item >= items(row).size())
        return nullptr;
    return cached(row, item);
}

QAccessibleInterface *PaintedRowsAccessible::cached(int row, int item) const
{
    const QPair<int, int> key(row, item);
    // A stored id counts only while Qt's cache still resolves it; otherwise a new interface is
    // registered and its id replaces the old one. The key is a position, so after a reordering the
    // same interface speaks for whatever now stands there.
    if (const auto found = _parts.constFind(key); found != _parts.constEnd())
        if (QAccessibleInterface *existing = QAccessible::accessibleInterface(*found))
            return existing;
    auto *created = new PaintedPartAccessible(this, row, item);
    _parts.insert(key, QAccessible::registerAccessibleInterface(created));
    return created;
}

QRectF PaintedRowsAccessible::shownPart(const PaintedAccessibleItem &item) const
{
    // With a visible area from 0 to 100 across, a clip from 40 to 100 and an item from 30 to 60,
    // the shown part runs from 40 to 60.
    const QRectF area = item.clip.isEmpty() ? visibleArea() : visibleArea().intersected(item.clip);
    return area.intersected(item.rect);
}

QRect PaintedRowsAccessible::screenRect(const PaintedAccessibleItem &item) const
{
    const QRectF shown = shownPart(item);
    // toAlignedRect() rounds outwards, so a part from 10.4 to 20.2 is reported as 10 to 21 and no
    // shown pixel is left out.
    const QRect local = (shown.isEmpty() ? item.rect : shown).toAlignedRect();
    return QRect(widget()->mapToGlobal(local.topLeft()), local.size());
}

bool PaintedRowsAccessible::isShown(const PaintedAccessibleItem &item) const
{
    // An item with an empty rectangle never counts as shown, so it is reported off screen and
    // childAt() passes over it.
    return !shownPart(item).isEmpty();
}
