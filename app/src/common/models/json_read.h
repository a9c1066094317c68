#pragma once

#include "common/models/json_read_error.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// Small readers shared by every record. "Required" readers throw JsonReadError when the
// key is missing or of another JSON type; "optional" readers give absent for a missing
// key or JSON null and throw for any other wrong type. Each reads either the value under
// key in an object or a value already taken from under key (JsonFields), key then naming
// the field in the failure.
//
// Text form of a value (textForm): a text as it stands; a number that is integral and
// exactly representable (|n| < 2^53) without a fraction ("3" for 3 and for 3.0), any other
// number in its shortest round-trip form ("12.5"); booleans "true"/"false"; null or a
// missing value "null"; arrays and objects their compact JSON text. Ids and offsets that
// the backend sends as numbers go through this rule.
class JsonRead
{
public:
    static QString textForm(const QJsonValue &value);
    // The text form of a number ("3", "12.5").
    static QString numberText(double number);
    // The text form, or the empty text for a missing value or null.
    static QString textOrEmpty(const QJsonValue &value);
    // The text form, or absent for a missing value or null.
    static std::optional<QString> textFormOrAbsent(const QJsonValue &value);

    static QString requiredString(const QJsonObject &json, const QString &key);
    static QString requiredString(const QJsonValue &value, const QString &key);
    static std::optional<QString> optionalString(const QJsonObject &json, const QString &key);
    static std::optional<QString> optionalString(const QJsonValue &value, const QString &key);
    // A text, or the empty text for a missing key or null; another type throws.
    static QString stringOrEmpty(const QJsonObject &json, const QString &key);
    static QString stringOrEmpty(const QJsonValue &value, const QString &key);

    // Integers: a JSON number without a fraction within the range of int.
    static int requiredInt(const QJsonObject &json, const QString &key);
    static int requiredInt(const QJsonValue &value, const QString &key);
    static std::optional<int> optionalInt(const QJsonObject &json, const QString &key);
    static std::optional<int> optionalInt(const QJsonValue &value, const QString &key);

    static double requiredDouble(const QJsonObject &json, const QString &key);
    static double requiredDouble(const QJsonValue &value, const QString &key);
    static std::optional<double> optionalDouble(const QJsonObject &json, const QString &key);
    static std::optional<double> optionalDouble(const QJsonValue &value, const QString &key);

    static bool requiredBool(const QJsonObject &json, const QString &key);
    static bool requiredBool(const QJsonValue &value, const QString &key);
    static std::optional<bool> optionalBool(const QJsonObject &json, const QString &key);
    static std::optional<bool> optionalBool(const QJsonValue &value, const QString &key);
    // True exactly when the value is the JSON value true (a text "true" is false).
    static bool isTrue(const QJsonObject &json, const QString &key);
    static bool isTrue(const QJsonValue &value);

    static QJsonObject requiredObject(const QJsonObject &json, const QString &key);
    static QJsonObject requiredObject(const QJsonValue &value, const QString &key);
    static std::optional<QJsonObject> optionalObject(const QJsonObject &json, const QString &key);
    static std::optional<QJsonObject> optionalObject(const QJsonValue &value, const QString &key);
    // A list, or the empty list for a missing key or null; another type throws.
    static QJsonArray arrayOrEmpty(const QJsonObject &json, const QString &key);
    static QJsonArray arrayOrEmpty(const QJsonValue &value, const QString &key);
    static std::optional<QJsonArray> optionalArray(const QJsonObject &json, const QString &key);
    static std::optional<QJsonArray> optionalArray(const QJsonValue &value, const QString &key);
    // One element of a list that must be an object.
    static QJsonObject objectElement(const QJsonValue &element, const QString &key);

    // Every element of the list under key (absent or null: empty) must be an object and
    // is read by reader, in order.
    template<typename Reader>
    static auto listOf(const QJsonObject &json, const QString &key, Reader reader)
    {
        return listOf(json.value(key), key, reader);
    }
    template<typename Reader>
    static auto listOf(const QJsonValue &value, const QString &key, Reader reader)
    {
        using T = decltype(reader(QJsonObject()));
        QList<T> result;
        const QJsonArray array = arrayOrEmpty(value, key);
        result.reserve(array.size());
        for (const QJsonValue &element : array)
            result.append(reader(objectElement(element, key)));
        return result;
    }

    // Like listOf, but elements that are not objects are skipped.
    template<typename Reader>
    static auto listOfObjectsSkippingOthers(const QJsonArray &array, Reader reader)
    {
        using T = decltype(reader(QJsonObject()));
        QList<T> result;
        for (const QJsonValue &element : array) {
            if (element.isObject())
                result.append(reader(element.toObject()));
        }
        return result;
    }

    // A decimal number in a text: trimmed, point as separator, finite; absent otherwise.
    static std::optional<double> parseDecimal(const QString &text);
    // The same after every "," became ".".
    static std::optional<double> parseDecimalWithComma(const QString &text);
    // Absent for missing or null; a number as it is; anything else by its text form
    // through parseDecimal (absent when that fails). Never throws.
    static std::optional<double> looseDecimal(const QJsonValue &value);
    // Absent or null: 0; a number as it is; a text with "," or "." as separator; 0 otherwise.
    static double lenientNumber(const QJsonValue &value);

    [[noreturn]] static void fail(const QString &key, const QString &expected);
    static bool isAbsent(const QJsonValue &value) { return value.isUndefined() || value.isNull(); }
};

// Writers: an absent value becomes JSON null.
template<typename T>
QJsonValue jsonOrNull(const std::optional<T> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

template<typename T, typename Writer>
QJsonArray jsonArrayOf(const QList<T> &items, Writer writer)
{
    QJsonArray array;
    for (const T &item : items)
        array.append(writer(item));
    return array;
}

// Writes a list of texts as a JSON list.
QJsonArray jsonTextArray(const QList<QString> &texts);
// Reads every element of a list by its text form.
QList<QString> textFormsOf(const QJsonArray &array);

// A record's toJson(), or JSON null when the record is absent.
template<typename T>
QJsonValue recordOrNull(const std::optional<T> &record)
{
    return record ? QJsonValue(record->toJson()) : QJsonValue(QJsonValue::Null);
}

// A nested record read by T::fromJson when the key holds an object; absent for a
// missing key or null; another type throws.
template<typename T>
std::optional<T> optionalRecord(const QJsonObject &json, const QString &key)
{
    const auto object = JsonRead::optionalObject(json, key);
    if (!object)
        return std::nullopt;
    return T::fromJson(*object);
}
