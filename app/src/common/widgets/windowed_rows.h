#pragma once

#include <QEvent>
#include <QHash>
#include <QLayout>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

// A long list of rows inside a scroll area, of which only the rows in view (and a few either
// side) exist. The host widget is as tall as all the rows together, so the scroll bar tells the
// length of the whole list; the rows are placed on it by hand. Scrolling makes the rows that
// come into view and drops those far out of it. Each new list is followed by key, as with
// KeyedRows: a row in view whose key stays is kept and fed its new item, so it keeps its focus,
// hover and whatever animation it runs.
//
// Rows are of one height, or, with the `heightOf` hook, each as tall as the hook guesses from
// its item at the host's width until the row is made: a made row takes the height its layout
// asks for, measured again each time it is fed (with the parts the feed laid into it) or its
// layout changes. A row made above the view that
// turns out taller or shorter than guessed moves the scroll with it, so what is in view stays
// put.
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
        // The height of the item's row at a width, before the row is made; left empty for rows
        // of the one height given.
        std::function<int(const Item &, int width)> heightOf = {};
    };

    // Rows beyond either edge of the view that are kept made, so a scroll step shows rows that
    // are ready; fewer for rows that are costly to make.
    static constexpr int defaultOverscan = 4;
    void setOverscan(int rows) { _overscan = std::max(0, rows); }

    // For rows alike (each the same parts, as a list of charts): the first row measured at a
    // width tells how far the guesses are off, and every row not measured yet is corrected by
    // as much. The list's length is then right before those rows come into view, and a scroll
    // that makes one moves nothing below it (which would draw the whole view a second time).
    void setRowsAlike(bool alike) { _rowsAlike = alike; }

    // `gap` stands between two rows. Without a scroll area (a list shown on its own) every row
    // is made.
    WindowedRows(QWidget *host, QScrollArea *scroll, int rowHeight, Hooks hooks, int top = 0, int gap = 0)
        : _host(host), _scroll(scroll), _windowed(scroll != nullptr), _rowHeight(std::max(1, rowHeight)), _top(top),
          _gap(std::max(0, gap)), _hooks(std::move(hooks))
    {
        if (scroll) {
            QScrollBar *bar = scroll->verticalScrollBar();
            connect(bar, &QScrollBar::valueChanged, this, [this] { fill(); });
            connect(bar, &QScrollBar::rangeChanged, this, [this] { fill(); });
            scroll->viewport()->installEventFilter(this);
        }
        host->installEventFilter(this);
    }

    template <typename Items>
    void apply(const Items &items)
    {
        adopt(QList<Item>(items.begin(), items.end()));
    }

    // The same for a list made for it, whose items are moved in rather than copied.
    void apply(std::vector<Item> &&items)
    {
        QList<Item> list;
        list.reserve(qsizetype(items.size()));
        for (Item &item : items)
            list.append(std::move(item));
        adopt(std::move(list));
    }

    // Items changed where they stand, each keeping its key (a tick in one row): their rows
    // are fed again and their heights guessed again, and the rest of the list is left as it
    // is, neither keyed nor guessed again.
    void replace(std::vector<std::pair<int, Item>> &&changes)
    {
        if (!_host)
            return;
        bool moved = false;
        for (auto &[index, item] : changes) {
            if (index < 0 || index >= _items.size())
                continue;
            Q_ASSERT(_hooks.keyOf(item) == _keys.at(size_t(index)).first);
            _items[index] = std::move(item);
            const Slot &slot = _keys.at(size_t(index));
            _fed.remove(slot);
            if (!variable())
                continue;
            const Known entry = guessed(index, _guessWidth);
            _known.insert(slot, entry);
            moved = moved || entry.height != _heights.at(size_t(index));
            _heights[size_t(index)] = entry.height;
        }
        if (moved)
            placeTops();
        fill();
    }

    int count() const { return int(_items.size()); }
    int rowHeight() const { return _rowHeight; }
    // Where the item's row stands on the host, made or not.
    QRect rowRect(int index) const
    {
        if (index < 0 || index >= _items.size() || !_host)
            return {};
        return QRect(0, _tops.at(size_t(index)), _host->width(), heightAt(index));
    }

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
        if (index < 0 || index >= _items.size() || !_scroll)
            return;
        const QPoint origin = _host->mapTo(_scroll->widget(), QPoint(0, 0));
        const QRect rect = rowRect(index);
        _scroll->ensureVisible(0, origin.y() + rect.center().y(), 0, rect.height() / 2 + 1);
        fill();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show || event->type() == QEvent::Move)
            if (watched == _host || (_scroll && watched == _scroll->viewport()))
                fill();
        // A made row whose contents changed (a look-up came back, a tick took its mark away)
        // may ask for another height: measured again once the turn's changes are in.
        if (event->type() == QEvent::LayoutRequest && variable() && watched != _host
            && (!_scroll || watched != _scroll->viewport())) {
            _dirty.insert(static_cast<QWidget *>(watched));
            if (_refillPending)
                return QObject::eventFilter(watched, event);
            _refillPending = true;
            QMetaObject::invokeMethod(this, [this] {
                _refillPending = false;
                fill();
            }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    using Slot = std::pair<Key, int>;

    // A row's guess and the height its made row asked for, once it was made.
    struct Known {
        int guess = 0;
        int height = 0;
        bool measured = false;
    };

    void adopt(QList<Item> &&items)
    {
        _items = std::move(items);
        _keys.clear();
        _keys.reserve(_items.size());
        QHash<Key, int> seen;
        for (const Item &item : std::as_const(_items)) {
            const Key key = _hooks.keyOf(item);
            _keys.push_back(Slot{key, seen[key]++});
        }
        _fed.clear();
        guessHeights();
        fill();
    }

    bool variable() const { return bool(_hooks.heightOf); }
    int heightAt(int index) const { return variable() ? _heights.at(size_t(index)) : _rowHeight; }

    // Guesses the height of every row whose item changed (or of every row at a new width) and
    // places the rows under each other.
    void guessHeights()
    {
        if (!_host)
            return;
        const int width = _host->width();
        if (variable()) {
            if (width != _guessWidth) {
                _known.clear();
                _guessOffset.reset();
            }
            _guessWidth = width;
            QHash<Slot, Known> known;
            known.reserve(_items.size());
            _heights.assign(size_t(_items.size()), 0);
            for (qsizetype index = 0; index < _items.size(); ++index) {
                const Known entry = guessed(int(index), width);
                _heights[size_t(index)] = entry.height;
                known.insert(_keys.at(size_t(index)), entry);
            }
            _known = std::move(known);
        }
        placeTops();
    }

    // The item's guess at the width, and the height its row stands at.
    Known guessed(int index, int width) const
    {
        const Slot &slot = _keys.at(size_t(index));
        const int guess = std::max(1, _hooks.heightOf(_items.at(index), width));
        const Known unmeasured{guess, corrected(guess), false};
        const Known entry = _known.value(slot, unmeasured);
        if (entry.guess == guess)
            return entry;
        // A made row keeps the height it was measured at until it is measured again (it is,
        // being fed): placing it at its guess first would move every row below it twice and
        // draw them all again for one changed row.
        return entry.measured && _rowBySlot.contains(slot) ? Known{guess, entry.height, true} : unmeasured;
    }

    void placeTops()
    {
        _tops.assign(size_t(_items.size()) + 1, _top);
        int top = _top;
        for (qsizetype index = 0; index < _items.size(); ++index) {
            _tops[size_t(index)] = top;
            top += heightAt(int(index)) + (index + 1 < _items.size() ? _gap : 0);
        }
        _tops[size_t(_items.size())] = top;
        _host->setFixedHeight(top);
    }

    // The item whose row holds the host's y (the first or last one beyond either end).
    int indexAt(int y) const
    {
        const auto begin = _tops.cbegin();
        const auto end = begin + _items.size();
        const auto after = std::upper_bound(begin, end, y);
        return std::max(0, int(after - begin) - 1);
    }

    // The items whose rows reach into the view, with the overscan either side.
    std::pair<int, int> window() const
    {
        if (_items.isEmpty())
            return {0, -1};
        if (!_scroll)
            return {0, int(_items.size()) - 1};
        const QPoint viewTop = _host->mapFrom(_scroll->viewport(), QPoint(0, 0));
        const int viewHeight = std::max(_scroll->viewport()->height(), _rowHeight);
        const int first = std::max(0, indexAt(viewTop.y()) - _overscan);
        const int last = std::min(int(_items.size()) - 1, indexAt(viewTop.y() + viewHeight) + _overscan);
        return {first, std::max(first - 1, last)};
    }

    void fill()
    {
        if (!_host || (_windowed && !_scroll) || _filling)
            return;
        _filling = true;
        if (variable() && _host->width() != _guessWidth)
            guessHeights();
        // A row made taller than guessed moves those below it, which may bring others into
        // view: a few passes settle it.
        for (int pass = 0; pass < 4 && fillOnce(); ++pass) {
        }
        _filling = false;
    }

    // Makes and places the rows in view; true when a made row asked for another height than
    // its guess, and the rows were placed anew.
    bool fillOnce()
    {
        const auto [first, last] = window();
        QHash<Slot, QPointer<QWidget>> previous;
        previous.swap(_rowBySlot);
        QHash<Slot, bool> fed;
        const int width = _host->width();
        const int viewTop = _scroll ? _host->mapFrom(_scroll->viewport(), QPoint(0, 0)).y() : 0;
        int movedAbove = 0;
        bool moved = false;
        for (int index = first; index <= last; ++index) {
            const Slot &slot = _keys.at(size_t(index));
            const Item &item = _items.at(index);
            QPointer<QWidget> row = previous.take(slot);
            // A row is measured when it is new, was fed, or changed by itself since.
            bool changed = _dirty.remove(row.data());
            if (row) {
                // Fed once per new list; a scroll only moves it.
                if (_hooks.update && !_fed.value(slot)) {
                    _hooks.update(row, item);
                    if (variable())
                        showNewParts(row);
                    changed = true;
                }
            } else {
                row = _hooks.make(item, _host);
                if (!row)
                    continue;
                changed = true;
                if (variable())
                    row->installEventFilter(this);
            }
            fed.insert(slot, true);
            Known *known = variable() ? &_known[slot] : nullptr;
            if (known && (changed || !known->measured)) {
                const int asked = askedHeight(row, width);
                if (asked != _heights.at(size_t(index))) {
                    // Only a guess proved wrong moves the scroll; a shown row that grows pushes
                    // what is below it, as any widget in a column would.
                    if (!known->measured && _tops.at(size_t(index)) < viewTop)
                        movedAbove += asked - _heights.at(size_t(index));
                    _heights[size_t(index)] = asked;
                    known->height = asked;
                    moved = true;
                }
                if (_rowsAlike && !known->measured && !_guessOffset)
                    correctGuesses(asked - known->guess, viewTop, movedAbove, moved);
                known->measured = true;
            }
            _rowBySlot.insert(slot, row);
        }
        _fed = std::move(fed);
        for (const QPointer<QWidget> &gone : std::as_const(previous)) {
            if (!gone)
                continue;
            // Hidden at once, deleted later: the caller may be running inside the row (its click).
            _dirty.remove(gone.data());
            gone->hide();
            gone->deleteLater();
        }
        if (moved)
            placeTops();
        for (int index = first; index <= last; ++index) {
            const QPointer<QWidget> row = _rowBySlot.value(_keys.at(size_t(index)));
            if (!row)
                continue;
            row->setGeometry(0, _tops.at(size_t(index)), width, heightAt(index));
            row->show();
        }
        if (movedAbove != 0 && _scroll) {
            QScrollBar *bar = _scroll->verticalScrollBar();
            bar->setValue(bar->value() + movedAbove);
        }
        return moved;
    }

    // Parts laid into a shown row show one turn later, and until then its layout leaves them
    // out: a fed row would be measured short and placed twice. They are shown now, as they
    // would be then.
    static void showNewParts(QWidget *row)
    {
        if (!row->isVisible())
            return;
        for (QLayout *layout : row->findChildren<QLayout *>()) {
            for (int index = 0; index < layout->count(); ++index) {
                QWidget *part = layout->itemAt(index)->widget();
                if (part && part->isHidden() && !part->testAttribute(Qt::WA_WState_ExplicitShowHide))
                    part->show();
            }
        }
    }

    int corrected(int guess) const { return std::max(1, guess + _guessOffset.value_or(0)); }

    // The rows not measured yet take the error of the first row measured; those above the view
    // move the scroll with them, as a wrong guess does.
    void correctGuesses(int offset, int viewTop, int &movedAbove, bool &moved)
    {
        _guessOffset = offset;
        if (offset == 0)
            return;
        for (size_t index = 0; index < _keys.size(); ++index) {
            const auto found = _known.find(_keys.at(index));
            if (found == _known.end() || found->measured)
                continue;
            const int height = corrected(found->guess);
            if (_tops.at(index) < viewTop)
                movedAbove += height - _heights.at(index);
            found->height = height;
            _heights[index] = height;
            moved = true;
        }
    }

    static int askedHeight(const QWidget *row, int width)
    {
        const int wanted = row->hasHeightForWidth() ? row->heightForWidth(width) : row->sizeHint().height();
        return std::max({1, wanted, row->minimumHeight()});
    }

    QPointer<QWidget> _host;
    QPointer<QScrollArea> _scroll;
    bool _windowed;
    int _rowHeight;
    int _top;
    int _gap;
    Hooks _hooks;
    QList<Item> _items;
    std::vector<Slot> _keys;
    QHash<Slot, QPointer<QWidget>> _rowBySlot;
    QHash<Slot, bool> _fed;
    std::vector<int> _heights; // each item's row, when they vary
    std::vector<int> _tops;    // where each row starts, and the end of the last
    QHash<Slot, Known> _known;
    int _guessWidth = -1;
    bool _rowsAlike = false;
    std::optional<int> _guessOffset; // how far the guesses were off at this width, once known
    bool _filling = false;
    bool _refillPending = false;
    QSet<QWidget *> _dirty; // made rows whose layout asked to be done again
    int _overscan = defaultOverscan;
};
