#pragma once

#include <QHash>

// What a widget computes from its content at a width (the lines of a wrapped text, its
// height), remembered per width until the content changes. A layout pass asks for the same
// widths several times, through the size hints too, and painting asks again; laying the text
// out each time was most of what such widgets cost to show.
template <typename Value>
class PerWidthMemo {
public:
    template <typename Compute>
    Value at(int width, Compute compute)
    {
        if (const auto known = _values.constFind(width); known != _values.cend())
            return *known;
        if (_values.size() >= maxWidths) // a window dragged wider and narrower
            _values.clear();
        return *_values.insert(width, compute(width));
    }

    // The content changed: every width is computed again.
    void clear() { _values.clear(); }

private:
    static constexpr qsizetype maxWidths = 64;
    QHash<int, Value> _values;
};
