#pragma once

#include <QHash>
#include <QLayout>
#include <QPointer>
#include <QWidget>

#include <concepts>
#include <functional>
#include <ranges>
#include <utility>
#include <vector>

// A layout that can put a widget at a place among its items: a box layout (a column or a row of
// rows) or a FlowLayout (cards that wrap into as many columns as the width holds).
template <typename Layout>
concept KeyedRowsLayout = std::derived_from<Layout, QLayout> && requires(Layout &layout, int index, QWidget *row) {
    layout.insertWidget(index, row);
};

// A list that changes, shown as one row widget per key inside a layout. Each new list is
// followed in place: a row whose key stays is kept, fed its new item and moved to its new place;
// a new key gets a row of its own; a key that went takes its row away. A kept row is never made
// again, so it keeps the focus, caret, selection and hover it had, and whatever holds the list
// keeps its scroll position: a change elsewhere never takes away what the person is doing.
//
//   _rows = std::make_unique<KeyedRows<TaskModel>>(column, KeyedRows<TaskModel>::Hooks{
//       .keyOf = [](const TaskModel &task) { return task.id; },
//       .make = [this](const TaskModel &task) { return new TaskRow(task, _journal); },
//       .update = [](QWidget *row, const TaskModel &task) { static_cast<TaskRow *>(row)->setTask(task); },
//   });
//   ... in the effect that reads the tasks:
//   _rows->apply(journal.filteredTasks.value());
//
// A wrap of cards is the same list in a FlowLayout: the cards stay the widgets they were while
// the width changes and the layout puts them into other columns.
//
// Rows stand in the layout from `firstIndex` on, one after the other; what the layout holds
// before them (a header) and after them (a stretch, a footer) is left alone. Two items of the
// same key are two rows, matched in the order they come. The rows belong to the layout's widget;
// the helper only arranges them and is held by the view that owns that widget.
template <typename Item, typename Key = QString>
class KeyedRows
{
public:
    struct Hooks {
        std::function<Key(const Item &)> keyOf;
        std::function<QWidget *(const Item &)> make;
        // Feeds a kept row the item of its key as it is now; left empty for rows that show only
        // what their key names.
        std::function<void(QWidget *, const Item &)> update = {};
        // Told each row's place once the rows stand in order (a divider that only stands between
        // rows hides on the last one); left empty where a row looks the same wherever it is.
        std::function<void(QWidget *, int index, int count)> placed = {};
    };

    template <KeyedRowsLayout Layout>
    KeyedRows(Layout *layout, Hooks hooks, int firstIndex = 0)
        : _layout(layout)
        , _insert([](QLayout *into, int index, QWidget *row) { static_cast<Layout *>(into)->insertWidget(index, row); })
        , _hooks(std::move(hooks))
        , _firstIndex(firstIndex)
    {
    }

    KeyedRows(const KeyedRows &) = delete;
    KeyedRows &operator=(const KeyedRows &) = delete;

    template <std::ranges::input_range Items>
    void apply(const Items &items)
    {
        if (!_layout)
            return;
        QHash<Slot, QPointer<QWidget>> previous;
        previous.swap(_rowBySlot);
        QHash<Key, int> seen;
        std::vector<std::pair<Slot, QPointer<QWidget>>> next;
        for (const Item &item : items) {
            const Key key = _hooks.keyOf(item);
            const Slot slot{key, seen[key]++};
            QPointer<QWidget> row = previous.take(slot);
            if (row) {
                if (_hooks.update)
                    _hooks.update(row, item);
            } else {
                row = _hooks.make(item);
            }
            if (row)
                next.emplace_back(slot, row);
        }
        for (const QPointer<QWidget> &gone : std::as_const(previous))
            dispose(gone);
        place(next);
    }

    // The row shown for the first item of `key`, or nullptr.
    QWidget *row(const Key &key) const { return _rowBySlot.value(Slot{key, 0}); }

    template <typename Row>
    Row *rowAs(const Key &key) const
    {
        return dynamic_cast<Row *>(row(key));
    }

    int size() const { return int(_order.size()); }

    // Every row, in the order shown.
    std::vector<QWidget *> rows() const
    {
        std::vector<QWidget *> shown;
        for (const QPointer<QWidget> &row : _order)
            if (row)
                shown.push_back(row);
        return shown;
    }

    void clear() { apply(std::vector<Item>{}); }

private:
    using Slot = std::pair<Key, int>; // the key and which of its items, for repeated keys

    void place(const std::vector<std::pair<Slot, QPointer<QWidget>>> &next)
    {
        _order.clear();
        _order.reserve(next.size());
        int index = _firstIndex;
        for (const auto &[slot, row] : next) {
            QLayoutItem *standing = _layout->itemAt(index);
            if (!standing || standing->widget() != row) {
                // A kept row that moved is taken out and put back: it stays the same widget with
                // the same parent, so it keeps its focus and state.
                if (_layout->indexOf(row) >= 0)
                    _layout->removeWidget(row);
                _insert(_layout, index, row);
            }
            _rowBySlot.insert(slot, row);
            _order.push_back(row);
            ++index;
        }
        if (_hooks.placed)
            for (int i = 0; i < int(_order.size()); ++i)
                _hooks.placed(_order[std::size_t(i)], i, int(_order.size()));
    }

    void dispose(QWidget *row)
    {
        if (!row)
            return;
        _layout->removeWidget(row);
        // Hidden at once, deleted later: the caller may be running inside the row (its click).
        row->hide();
        row->deleteLater();
    }

    QPointer<QLayout> _layout;
    void (*_insert)(QLayout *, int index, QWidget *row);
    Hooks _hooks;
    int _firstIndex = 0;
    QHash<Slot, QPointer<QWidget>> _rowBySlot;
    std::vector<QPointer<QWidget>> _order;
};
