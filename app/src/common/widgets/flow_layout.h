#pragma once

#include <QLayout>
#include <QList>
#include <QWidget>

#include <algorithm>

// Lays its items out in a row from the left and carries on in a new row below when the width
// is short, with gaps of its own between items and between rows. Its height follows its
// width, so the widget that holds it grows by the rows it needs.
class FlowLayout : public QLayout {
public:
    FlowLayout(int horizontalGap, int verticalGap, QWidget *parent = nullptr);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    // Puts `widget` before the item at `index` (at the end when `index` is past it).
    void insertWidget(int index, QWidget *widget);
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    // Places the items within `rect` (only measures when `apply` is false); returns the height used.
    int arrange(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> _items;
    int _horizontalGap;
    int _verticalGap;
};

// Defined here, in the header: the layout is small and used by few views.

inline FlowLayout::FlowLayout(int horizontalGap, int verticalGap, QWidget *parent)
    : QLayout(parent)
    , _horizontalGap(horizontalGap)
    , _verticalGap(verticalGap)
{
    setContentsMargins(0, 0, 0, 0);
}

inline FlowLayout::~FlowLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

inline void FlowLayout::addItem(QLayoutItem *item)
{
    _items.append(item);
}

inline void FlowLayout::insertWidget(int index, QWidget *widget)
{
    addChildWidget(widget);
    _items.insert(std::clamp(index, 0, int(_items.size())), new QWidgetItem(widget));
    invalidate();
}

inline int FlowLayout::count() const
{
    return int(_items.size());
}

inline QLayoutItem *FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < _items.size() ? _items.at(index) : nullptr;
}

inline QLayoutItem *FlowLayout::takeAt(int index)
{
    return index >= 0 && index < _items.size() ? _items.takeAt(index) : nullptr;
}

inline Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

inline bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

inline int FlowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

// As narrow as its widest item: anything more can go to another row.
inline QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem *item : _items)
        size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

// As narrow as its widest item: the width it is given decides the rows.
inline QSize FlowLayout::sizeHint() const
{
    return minimumSize();
}

inline void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

inline int FlowLayout::arrange(const QRect &rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int rowHeight = 0;
    for (QLayoutItem *item : _items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint().expandedTo(item->minimumSize()).boundedTo(item->maximumSize());
        if (x > area.x() && x + hint.width() > area.x() + area.width()) {
            x = area.x();
            y += rowHeight + _verticalGap;
            rowHeight = 0;
        }
        if (apply)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x += hint.width() + _horizontalGap;
        rowHeight = std::max(rowHeight, hint.height());
    }
    const QMargins margins = contentsMargins();
    return y + rowHeight - rect.y() + margins.bottom();
}
