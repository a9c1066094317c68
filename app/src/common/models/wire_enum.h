#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// The pattern of every enumeration of the shared records: an enum class plus one table
// that gives each value its name in code and its wire string. A table is a specialisation
//
//   template<> struct WireEnum<GrowingAreaType> {
//       static constexpr const char *typeName = "GrowingAreaType";
//       static constexpr std::array entries = {
//           EnumEntry<GrowingAreaType>{GrowingAreaType::cityFarm, "cityFarm", "city_farm"}, ... };
//   };
//
// in declaration order, so the table order is the index order. What an unknown string
// does differs by record and is decided by the reader, not here.
template<typename E>
struct EnumEntry
{
    E value;
    const char *name; // the value's name in code
    const char *wire; // the string the backend exchanges
};

template<typename E>
struct WireEnum;

template<typename E>
QString enumWire(E value)
{
    for (const auto &entry : WireEnum<E>::entries) {
        if (entry.value == value)
            return QString::fromLatin1(entry.wire);
    }
    return QString();
}

template<typename E>
QString enumName(E value)
{
    for (const auto &entry : WireEnum<E>::entries) {
        if (entry.value == value)
            return QString::fromLatin1(entry.name);
    }
    return QString();
}

// "TypeName.valueName", the debug text of every enumeration value.
template<typename E>
QString enumDebugText(E value)
{
    return QString::fromLatin1(WireEnum<E>::typeName) + QLatin1Char('.') + enumName(value);
}

// Exact, case-sensitive comparison with the wire strings; the first match in index order.
template<typename E>
std::optional<E> enumFromWire(QStringView wire)
{
    for (const auto &entry : WireEnum<E>::entries) {
        if (wire == QLatin1String(entry.wire))
            return entry.value;
    }
    return std::nullopt;
}

template<typename E>
std::optional<E> enumFromName(QStringView name)
{
    for (const auto &entry : WireEnum<E>::entries) {
        if (name == QLatin1String(entry.name))
            return entry.value;
    }
    return std::nullopt;
}

template<typename E>
int enumIndex(E value)
{
    int index = 0;
    for (const auto &entry : WireEnum<E>::entries) {
        if (entry.value == value)
            return index;
        ++index;
    }
    return -1;
}
