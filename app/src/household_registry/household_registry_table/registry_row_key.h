#pragma once

#include "household_registry/household_registry_table/registry_values.h"

#include "common/models/registry/registry_row.h"
#include "common/models/registry/registry_row_adapter.h"

#include <QCborMap>
#include <QCborValue>
#include <QDate>
#include <QJsonValue>
#include <QString>

#include <atomic>
#include <optional>

// A key the plan reads, with the place in a row's entries where it was last found: the rows
// of one registry hold the same keys, so the next row most likely holds it at the same
// place, and checking that place costs less than looking the key up.
class RegistryRowKey {
public:
    RegistryRowKey() = default;
    explicit RegistryRowKey(QString key)
        : _key(std::move(key))
        , _keyValue(_key)
    {
    }
    RegistryRowKey(const RegistryRowKey &other)
        : _key(other._key)
        , _keyValue(other._keyValue)
        , _at(other._at.load(std::memory_order_relaxed))
    {
    }
    RegistryRowKey &operator=(const RegistryRowKey &other)
    {
        _key = other._key;
        _keyValue = other._keyValue;
        _at.store(other._at.load(std::memory_order_relaxed), std::memory_order_relaxed);
        return *this;
    }

    const QString &key() const { return _key; }
    // The entry's place in the row, or -1 when the row lacks the key.
    qsizetype find(const RegistryRow &row) const
    {
        const qsizetype at = _at.load(std::memory_order_relaxed);
        if (at >= 0 && at < row.size() && holdsAt(row, at))
            return at;
        const auto found = row.constFind(_key);
        if (found == row.constEnd())
            return -1;
        const qsizetype place = found - row.constBegin();
        _at.store(place, std::memory_order_relaxed);
        return place;
    }
    // The entry's value where it stands in the row: reading it there makes no copy of it.
    std::optional<QJsonValueConstRef> ref(const RegistryRow &row) const
    {
        const qsizetype at = find(row);
        return at < 0 ? std::nullopt : std::optional<QJsonValueConstRef>((row.constBegin() + at).value());
    }
    QJsonValue value(const RegistryRow &row) const
    {
        const std::optional<QJsonValueConstRef> found = ref(row);
        return found ? QJsonValue(*found) : QJsonValue(QJsonValue::Undefined);
    }
    std::optional<double> number(const RegistryRow &row) const
    {
        const std::optional<QJsonValueConstRef> found = ref(row);
        return found ? RegistryRowAdapter::numberOf(*found) : std::nullopt;
    }
    std::optional<double> days(const RegistryRow &row) const
    {
        if (const std::optional<QDate> date = RegistryValues::parseDate(value(row)))
            return double(RegistryValues::dayNumber(*date));
        return std::nullopt;
    }
    // Writes the value under the key, at its place when the row holds it.
    void write(RegistryRow &row, qsizetype at, const QJsonValue &value) const
    {
        if (at >= 0)
            *(row.begin() + at) = value;
        else
            row.insert(_key, value);
    }

private:
    // Whether the row's entry at `at` is under the key. A JSON object's key read as a text
    // is a copy made for the reader; the same entries seen as a CBOR map (the two share
    // their storage) compare their key in place, at half the cost and with no allocation.
    bool holdsAt(const RegistryRow &row, qsizetype at) const
    {
        const QCborMap entries = QCborMap::fromJsonObject(row);
        return (entries.constBegin() + at).key() == _keyValue;
    }

    QString _key;
    QCborValue _keyValue; // the key as its CBOR text
    mutable std::atomic<qsizetype> _at{-1};
};
