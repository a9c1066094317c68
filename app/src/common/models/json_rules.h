/*
 * Decides by JSON type whether a value is taken, counted as absent or refused. Optional readers
 * test for absence first and for the type second, while required readers test the type alone, so
 * null and missing fail there. Refusals go through JsonRead::fail, which does not return, and the
 * line after such a call relies on the type being right. Object and list results take their type
 * from V, so a tape value yields tape objects and lists without a detour through Qt's containers.
 */
#pragma once

#include "common/models/json_read.h"

#include <QJsonDocument>
#include <QList>
#include <QString>

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

// The field rules of JsonRead written once for every form a JSON value comes in: Qt's
// QJsonValue and the tape's JsonTapeValue, which answer the same calls. JsonRead's readers
// are these rules for QJsonValue; JsonTapeFields uses them for the tape.
namespace JsonRules {

// A missing key arrives as undefined and a written null as null; the optional readers treat the
// two alike.
template<typename V>
bool isAbsent(const V &value)
{
    return value.isUndefined() || value.isNull();
}

// Compact JSON text of a list or an object.
inline QString compactText(const QJsonValue &value)
{
    // Meant for lists and objects, which is what textForm passes. Another type would come out as
    // an empty object, since toObject gives one for a mismatch.
    return value.isArray() ? QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact))
                           : QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
}
// Converts to QJsonValue first, so that both forms are written by the same Qt code. The inner call
// picks the plain overload above, which wins over the template on an equal match; without it this
// would call itself.
template<typename V>
QString compactText(const V &value)
{
    return compactText(value.toJsonValue());
}

template<typename V>
QString textForm(const V &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        return JsonRead::numberText(value.toDouble());
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array:
    case QJsonValue::Object:
        return compactText(value);
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("null");
}

template<typename V>
QString textOrEmpty(const V &value)
{
    // Differs from textForm in one case: missing and null give an empty text here and the word
    // "null" there.
    return isAbsent(value) ? QString() : textForm(value);
}

template<typename V>
std::optional<QString> textFormOrAbsent(const V &value)
{
    if (isAbsent(value))
        return std::nullopt;
    return textForm(value);
}

template<typename V>
QString requiredString(const V &value, const QString &key)
{
    if (!value.isString())
        JsonRead::fail(key, QStringLiteral("a text"));
    return value.toString();
}

template<typename V>
std::optional<QString> optionalString(const V &value, const QString &key)
{
    if (isAbsent(value))
        return std::nullopt;
    if (!value.isString())
        JsonRead::fail(key, QStringLiteral("a text or null"));
    return value.toString();
}

template<typename V>
QString stringOrEmpty(const V &value, const QString &key)
{
    // A wrong type has already thrown inside optionalString, so the fallback stands for missing or
    // null alone.
    return optionalString(value, key).value_or(QString());
}

// A number without a fraction within the range of int.
template<typename V>
std::optional<int> integralInt(const V &value)
{
    // 3.0 gives 3, while 2.5 and 2147483648 give absent. Absent here means "not an int", and the
    // callers turn it into a failure.
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The range is tested before the cast, because casting a double outside the range of int is
    // undefined. NaN drops out at the first comparison, as it differs from itself.
    if (std::trunc(number) != number || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(number);
}

template<typename V>
int requiredInt(const V &value, const QString &key)
{
    const auto number = integralInt(value);
    if (!number)
        JsonRead::fail(key, QStringLiteral("an integer"));
    return *number;
}

template<typename V>
std::optional<int> optionalInt(const V &value, const QString &key)
{
    if (isAbsent(value))
        return std::nullopt;
    // Absence has to be settled before this call, or a null would be reported as a wrong type.
    const auto number = integralInt(value);
    if (!number)
        JsonRead::fail(key, QStringLiteral("an integer or null"));
    return number;
}

template<typename V>
double requiredDouble(const V &value, const QString &key)
{
    if (!value.isDouble())
        JsonRead::fail(key, QStringLiteral("a number"));
    return value.toDouble();
}

template<typename V>
std::optional<double> optionalDouble(const V &value, const QString &key)
{
    if (isAbsent(value))
        return std::nullopt;
    if (!value.isDouble())
        JsonRead::fail(key, QStringLiteral("a number or null"));
    return value.toDouble();
}

template<typename V>
bool requiredBool(const V &value, const QString &key)
{
    if (!value.isBool())
        JsonRead::fail(key, QStringLiteral("a boolean"));
    return value.toBool();
}

template<typename V>
std::optional<bool> optionalBool(const V &value, const QString &key)
{
    if (isAbsent(value))
        return std::nullopt;
    if (!value.isBool())
        JsonRead::fail(key, QStringLiteral("a boolean or null"));
    return value.toBool();
}

template<typename V>
bool isTrue(const V &value)
{
    return value.isBool() && value.toBool();
}

template<typename V>
auto requiredObject(const V &value, const QString &key)
{
    if (!value.isObject())
        JsonRead::fail(key, QStringLiteral("an object"));
    return value.toObject();
}

// The return type is spelled out because the body returns both nullopt and an object, from which
// auto could not deduce one type.
template<typename V>
auto optionalObject(const V &value, const QString &key) -> std::optional<decltype(value.toObject())>
{
    if (isAbsent(value))
        return std::nullopt;
    if (!value.isObject())
        JsonRead::fail(key, QStringLiteral("an object or null"));
    return value.toObject();
}

template<typename V>
auto optionalArray(const V &value, const QString &key) -> std::optional<decltype(value.toArray())>
{
    if (isAbsent(value))
        return std::nullopt;
    if (!value.isArray())
        JsonRead::fail(key, QStringLiteral("a list or null"));
    return value.toArray();
}

template<typename V>
auto arrayOrEmpty(const V &value, const QString &key)
{
    using Array = decltype(value.toArray());
    return optionalArray(value, key).value_or(Array());
}

template<typename V>
auto objectElement(const V &element, const QString &key)
{
    // The key is that of the list, not of the element, hence the wording of the message.
    if (!element.isObject())
        JsonRead::fail(key, QStringLiteral("a list of objects"));
    return element.toObject();
}

template<typename V>
std::optional<double> looseDecimal(const V &value)
{
    if (isAbsent(value))
        return std::nullopt;
    if (value.isDouble())
        return value.toDouble();
    // A text stands as its own text form, so "12.5" is read, while "12,5" and true end as absent.
    return JsonRead::parseDecimal(textForm(value));
}

// Every element of the list (absent or null: empty) must be an object and is read by
// reader, in order.
template<typename V, typename Reader>
auto listOf(const V &value, const QString &key, Reader reader)
{
    using T = decltype(reader(value.toObject()));
    QList<T> result;
    const auto array = arrayOrEmpty(value, key);
    // For a tape list size() walks the elements, so the list is passed over twice.
    result.reserve(array.size());
    // A bad element throws and the elements read so far are dropped with the local list.
    for (const auto &element : array)
        result.append(reader(objectElement(element, key)));
    return result;
}

} // namespace JsonRules
