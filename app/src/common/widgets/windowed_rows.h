#pragma once

#include <QEvent>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <vector>

// A long list of rows of one height inside a scroll area, of which only the rows in view (and a
// few either side) exist. The host widget is as tall as all the rows together, so the scroll
// bar tells the length of the whole list; the rows are placed on it by hand. Scrolling makes the
// rows that come into view and drops those far out of it. Each new list is followed by key, as
// with KeyedRows: a row in view whose key stays is kept and fed its new item, so it keeps its
// focus, hover and whatever animation it runs.
//
//   _rows = std::make_unique<WindowedRows<Member>>(host, scroll, 50, WindowedRows<Member>::Hooks{
//       .keyOf = [](const Member &member) { return member.id; },
//       .make = [](const Member &member, QWidget *host) { return new MemberRow(member, host); },
//       .update = [](QWidget *row, const Member &member) { static_cast<MemberRow *>(row)->setMember(member); },
//   });
//   _rows->apply(members);
//
// `top` leaves room above the rows for what the host shows itself (a header). The helper is
// owned by the view that made the host; it outlives neither the host nor the scroll area
// harmfully, as it holds both by guarded pointers.
template <typename Item, typename Key = QString>
class WindowedRows : public QObject
{
public:
    struct Hooks {
        std::function<Key(const Item &)> keyOf;
        std::function<QWidget *(const Item &, QWidget *host)> make;
        std::function<void(QWidget *, const Item &)> update = {};
    };

    // Rows beyond either edge of the view that are kept made, so a scroll step shows rows that
    // are ready.
    static constexpr int overscan = 4;

    WindowedRows(QWidget *host, QScrollArea *scroll, int rowHeight, Hooks hooks, int top = 0)
        : _host(host), _scroll(scroll), _rowHeight(std::max(1, rowHeight)), _top(top),
          _hooks(std::move(hooks))
    {
        QScrollBar *bar = scroll->verticalScrollBar();
        connect(bar, &QScrollBar::valueChanged, this, [this] { fill(); });
        connect(bar, &QScrollBar::rangeChanged, this, [this] { fill(); });
        scroll->viewport()->installEventFilter(this);
        host->installEventFilter(this);
    }

    template <typename Items>
    void apply(const Items &items)
    {
        _items = QList<Item>(items.begin(), items.end());
        _keys.clear();
        _keys.reserve(_items.size());
        QHash<Key, int> seen;
        for (const Item &item : std::as_const(_items)) {
            const Key key = _hooks.keyOf(item);
            _keys.push_back(Slot{key, seen[key]++});
        }
        _fed.clear();
        _host->setFixedHeight(_top + int(_items.size()) * _rowHeight);
        fill();
    }

    int count() const { return int(_items.size()); }
    int rowHeight() const { return _rowHeight; }

    // The rows that exist now, in the list's order.
    std::vector<QWidget *> rows() const
    {
        std::vector<std::pair<int, QWidget *>> placed;
        for (auto it = _rowBySlot.cbegin(); it != _rowBySlot.cend(); ++it)
            if (it.value())
                placed.emplace_back(it.value()->y(), it.value());
        std::sort(placed.begin(), placed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        std::vector<QWidget *> shown;
        for (const auto &entry : placed)
            shown.push_back(entry.second);
        return shown;
    }

    // The row of the first item of `key` when it exists (is in or near the view), else nullptr.
    QWidget *row(const Key &key) const { return _rowBySlot.value(Slot{key, 0}); }

    // Scrolls so that the item at `index` is in view, and makes its row.
    void ensureVisible(int index)
    {
        if (index < 0 || index >= _items.size())
            return;
        const QPoint origin = _host->mapTo(_scroll->widget(), QPoint(0, 0));
        _scroll->ensureVisible(0, origin.y() + _top + index * _rowHeight + _rowHeight / 2, 0, _rowHeight);
        fill();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show || event->type() == QEvent::Move)
            if (watched == _scroll->viewport() || watched == _host)
                fill();
        return QObject::eventFilter(watched, event);
    }

private:
    using Slot = std::pair<Key, int>;

    // The items whose rows reach into the view, with the overscan either side.
    std::pair<int, int> window() const
    {
        if (_items.isEmpty())
            return {0, -1};
        const QPoint viewTop = _host->mapFrom(_scroll->viewport(), QPoint(0, 0));
        const int viewHeight = std::max(_scroll->viewport()->height(), _rowHeight);
        const int first = std::max(0, (viewTop.y() - _top) / _rowHeight - overscan);
        const int last = std::min(int(_items.size()) - 1, (viewTop.y() + viewHeight - _top) / _rowHeight + overscan);
        return {first, std::max(first - 1, last)};
    }

    void fill()
    {
        if (!_host || !_scroll)
            return;
        const auto [first, last] = window();
        QHash<Slot, QPointer<QWidget>> previous;
        previous.swap(_rowBySlot);
        QHash<Slot, bool> fed;
        for (int index = first; index <= last; ++index) {
            const Slot &slot = _keys.at(index);
            const Item &item = _items.at(index);
            QPointer<QWidget> row = previous.take(slot);
            if (row) {
                // Fed once per new list; a scroll only moves it.
                if (_hooks.update && !_fed.value(slot))
                    _hooks.update(row, item);
            } else {
                row = _hooks.make(item, _host);
                if (!row)
                    continue;
            }
            fed.insert(slot, true);
            row->setGeometry(0, _top + index * _rowHeight, _host->width(), _rowHeight);
            row->show();
            _rowBySlot.insert(slot, row);
        }
        _fed = std::move(fed);
        for (const QPointer<QWidget> &gone : std::as_const(previous)) {
            if (!gone)
                continue;
            // Hidden at once, deleted later: the caller may be running inside the row (its click).
            gone->hide();
            gone->deleteLater();
        }
    }

    QPointer<QWidget> _host;
    QPointer<QScrollArea> _scroll;
    int _rowHeight;
    int _top;
    Hooks _hooks;
    QList<Item> _items;
    std::vector<Slot> _keys;
    QHash<Slot, QPointer<QWidget>> _rowBySlot;
    QHash<Slot, bool> _fed;
};
