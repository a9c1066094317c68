#pragma once

#include "common/models/json_read.h"
#include "common/models/registry/registry_row.h"

#include <QJsonArray>
#include <QJsonValue>

#include <optional>
#include <type_traits>

// Typed reads of one registry row. The adapter holds the row itself, not a copy: cells the
// screens write into the row are seen through every adapter over it.
class RegistryRowAdapter {
public:
    explicit RegistryRowAdapter(SharedRegistryRow row);

    // An adapter over a new, empty row of its own.
    static RegistryRowAdapter empty();

    const SharedRegistryRow &row() const { return _row; }

    // The raw cell; absent when the row lacks the key or holds null.
    std::optional<QJsonValue> get(const QString &key) const;

    // The cell as a number: numbers as they are; texts with "," read as "." and white space
    // at either end ignored, in plain or exponent notation. Any other text or value gives
    // absent. No range check: negative, infinite and not-a-number values pass.
    std::optional<double> getDouble(const QString &key) const;
    // The same reading of a cell's value, also of one read in place in its row.
    static std::optional<double> numberOf(const QJsonValue &value);
    static std::optional<double> numberOf(QJsonValueConstRef value);
    // A plain decimal as typed or stored, read without a cleaned copy: white space at either
    // end cut, "," read as ".", when asked the blanks inside left out, and then ASCII digits
    // with at most one point between them ("12", "0,5", "1 234,5"), as the locale-free
    // conversions read it; absent for any other text (and for one too long to be worth it).
    static std::optional<double> plainDecimalInput(QStringView text, bool dropBlanks);

    // The cell's list, or an empty list when it holds no array. Elements are taken as T
    // (QJsonValue, QString, double or QJsonObject); an element of another type raises
    // JsonReadError.
    template <typename T = QJsonValue>
    QList<T> getList(const QString &key) const;

private:
    SharedRegistryRow _row;
};

namespace registry_row_detail {

// The element as T when it is of that type.
template <typename T>
std::optional<T> elementAs(const QJsonValue &element)
{
    if constexpr (std::is_same_v<T, QJsonValue>)
        return element;
    else if constexpr (std::is_same_v<T, QString>)
        return element.isString() ? std::optional<T>(element.toString()) : std::nullopt;
    else if constexpr (std::is_same_v<T, double>)
        return element.isDouble() ? std::optional<T>(element.toDouble()) : std::nullopt;
    else if constexpr (std::is_same_v<T, QJsonObject>)
        return element.isObject() ? std::optional<T>(element.toObject()) : std::nullopt;
    else
        static_assert(!sizeof(T), "unsupported element type");
}

} // namespace registry_row_detail

template <typename T>
QList<T> RegistryRowAdapter::getList(const QString &key) const
{
    const QJsonValue value = _row->value(key);
    if (!value.isArray())
        return {};
    const QJsonArray array = value.toArray();
    QList<T> list;
    list.reserve(array.size());
    for (const QJsonValue &element : array) {
        std::optional<T> typed = registry_row_detail::elementAs<T>(element);
        if (!typed)
            JsonRead::fail(key, QStringLiteral("a list of elements of the asked type"));
        list.append(std::move(*typed));
    }
    return list;
}
