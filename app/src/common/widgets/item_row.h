#pragma once

#include "common/widgets/keyed_rows.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/page_frames/custom_divider.h"

#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

// One row of a KeyedRows list whose look follows from its item alone (a name, a value, a
// button), with a thin divider under it that stands only between rows. Fed an equal item it
// stays as it is; fed a changed one it makes its content again inside the same row widget, so
// the list around it, and every other row, is untouched. Rows that hold an editor or a state of
// their own (a ticked box) set that on the content in the list's update hook instead.
//
//   _rows = std::make_unique<KeyedRows<Sensor>>(_list, ItemRow<Sensor>::hooks(
//       [](const Sensor &sensor) { return sensor.id; },
//       [this](const Sensor &sensor, QWidget *row) { return new SensorEntry(sensor, row); }));
template <typename Item>
class ItemRow : public QWidget
{
public:
    using MakeContent = std::function<QWidget *(const Item &, QWidget *row)>;

    // The line under a row: its colour, its inset from either side and the room under it.
    struct Divider {
        Divider(QColor color = KitColors::inactive, int indent = 0, int below = 0)
            : color(std::move(color)), indent(indent), below(below)
        {
        }
        QColor color;
        int indent;
        int below;
    };

    // Without a divider the row draws none (its content has its own look for that).
    ItemRow(const Item &item, MakeContent makeContent, std::optional<Divider> divider = Divider(),
            QWidget *parent = nullptr)
        : QWidget(parent), _item(item), _makeContent(std::move(makeContent))
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        _content = _makeContent(_item, this);
        layout->addWidget(_content);
        if (divider) {
            _divider = new QWidget(this);
            auto *line = new QVBoxLayout(_divider);
            line->setContentsMargins(0, 0, 0, divider->below);
            line->setSpacing(0);
            line->addWidget(new CustomDivider(divider->indent, 1, divider->color, _divider));
            layout->addWidget(_divider);
        }
    }

    const Item &item() const { return _item; }
    QWidget *content() const { return _content; }

    void setItem(const Item &item)
    {
        if (item == _item)
            return;
        _item = item;
        QWidget *fresh = _makeContent(_item, this);
        // The layout hands back the item that held the old content; it is ours to delete.
        delete static_cast<QVBoxLayout *>(layout())->replaceWidget(_content, fresh);
        _content->hide();
        _content->deleteLater();
        _content = fresh;
    }

    void setDividerShown(bool shown)
    {
        if (_divider)
            _divider->setVisible(shown);
    }

    // The hooks of a list made of these rows: `makeContent` makes what a row shows, the divider
    // stands under every row but the last.
    template <typename KeyOf, typename Key = std::decay_t<std::invoke_result_t<KeyOf, const Item &>>>
    static typename KeyedRows<Item, Key>::Hooks hooks(KeyOf keyOf, MakeContent makeContent,
                                                      std::optional<Divider> divider = Divider())
    {
        return {
            .keyOf = std::move(keyOf),
            .make = [makeContent, divider](const Item &item) -> QWidget * {
                return new ItemRow(item, makeContent, divider);
            },
            .update = [](QWidget *row, const Item &item) { static_cast<ItemRow *>(row)->setItem(item); },
            .placed = [](QWidget *row, int index, int count) {
                static_cast<ItemRow *>(row)->setDividerShown(index + 1 < count);
            },
        };
    }

private:
    Item _item;
    MakeContent _makeContent;
    QWidget *_content = nullptr;
    QWidget *_divider = nullptr;
};
