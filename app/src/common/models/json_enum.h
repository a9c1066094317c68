#pragma once

#include "common/models/json_read.h"
#include "common/models/wire_enum.h"

// Enumeration readers for records whose unknown strings fail the read.

// Exact wire string, else JsonReadError "Unknown <TypeName>: <text>".
template<typename E>
E enumFromWireOrThrow(const QString &wire)
{
    if (const auto value = enumFromWire<E>(wire))
        return *value;
    throw JsonReadError(QStringLiteral("Unknown %1: %2").arg(QString::fromLatin1(WireEnum<E>::typeName), wire));
}

// Absent for a missing key or null; otherwise a text through enumFromWireOrThrow.
template<typename E>
std::optional<E> optionalEnumOrThrow(const QJsonObject &json, const QString &key)
{
    const auto wire = JsonRead::optionalString(json, key);
    if (!wire)
        return std::nullopt;
    return enumFromWireOrThrow<E>(*wire);
}

template<typename E>
std::optional<QString> optionalWire(const std::optional<E> &value)
{
    if (!value)
        return std::nullopt;
    return enumWire(*value);
}
