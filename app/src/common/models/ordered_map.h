#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// A small text-keyed map that keeps the order in which keys were first inserted. The
// element maps of recipes and stages use it: rules such as "a later key that lower-cases
// to the same text replaces the earlier one" depend on that order. Maps read from JSON
// take the order in which the JSON object hands out its keys.
template<typename V>
class OrderedMap
{
public:
    using Entry = std::pair<QString, V>;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<Entry> entries)
    {
        for (const Entry &entry : entries)
            insert(entry.first, entry.second);
    }

    // Replaces the value in place when the key is present, else appends.
    void insert(const QString &key, const V &value)
    {
        for (Entry &entry : _entries) {
            if (entry.first == key) {
                entry.second = value;
                return;
            }
        }
        _entries.append({key, value});
    }

    std::optional<V> value(const QString &key) const
    {
        for (const Entry &entry : _entries) {
            if (entry.first == key)
                return entry.second;
        }
        return std::nullopt;
    }

    bool contains(const QString &key) const { return value(key).has_value(); }
    qsizetype size() const { return _entries.size(); }
    bool isEmpty() const { return _entries.isEmpty(); }
    const QList<Entry> &entries() const { return _entries; }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

    QList<QString> keys() const
    {
        QList<QString> result;
        for (const Entry &entry : _entries)
            result.append(entry.first);
        return result;
    }

    // Same number of entries and every key of this map in the other with an equal value;
    // the order does not count.
    bool hasSameEntries(const OrderedMap &other) const
    {
        if (size() != other.size())
            return false;
        for (const Entry &entry : _entries) {
            const auto otherValue = other.value(entry.first);
            if (!otherValue || !(*otherValue == entry.second))
                return false;
        }
        return true;
    }

private:
    QList<Entry> _entries;

public:
    bool operator==(const OrderedMap &) const = default;
};
