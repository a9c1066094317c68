/*
 * Turns fields of Qt JSON objects into C++ values, or throws a JsonReadError that names the field.
 * Readers given an object look the key up and pass the value to the overload of the same name that
 * takes a value; QJsonObject gives an undefined value for a missing key, so both routes meet the
 * same test. The value overloads hand over to the JsonRules templates, which in turn call
 * numberText, parseDecimal and fail here. A change to one of those three therefore also changes
 * what the readers of other JSON forms give.
 */
#include "common/models/json_read.h"

#include "common/models/json_rules.h"

#include <QJsonDocument>
#include <QLocale>

#include <cmath>
#include <limits>

namespace {

// From 2^53 on, neighbouring whole numbers share one double: 2^53 + 1 rounds to 2^53. The strict
// comparison in numberText leaves the bound itself out.
constexpr double maxExactInteger = 9007199254740992.0; // 2^53

} // namespace

// 1e15 gives "1000000000000000" here, where the shortest form alone would choose an exponent.
QString JsonRead::numberText(double number)
{
    // The bound on the magnitude also keeps the cast to qint64 within range. The cast drops the
    // sign of a negative zero, so -0.0 gives "0".
    if (std::isfinite(number) && std::trunc(number) == number && std::fabs(number) < maxExactInteger)
        return QString::number(static_cast<qint64>(number));
    return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

QString JsonRead::textForm(const QJsonValue &value)
{
    return JsonRules::textForm(value);
}

QString JsonRead::textOrEmpty(const QJsonValue &value)
{
    return JsonRules::textOrEmpty(value);
}

std::optional<QString> JsonRead::textFormOrAbsent(const QJsonValue &value)
{
    return JsonRules::textFormOrAbsent(value);
}

// Key "id" with "a text" gives: Field "id": expected a text. The two-argument arg fills both
// places in one pass, so a "%2" inside a key stays as it is.
void JsonRead::fail(const QString &key, const QString &expected)
{
    throw JsonReadError(QStringLiteral("Field \"%1\": expected %2").arg(key, expected));
}

// A missing key and a value of another type end in the same message, because an undefined value
// simply fails the test for a text.
QString JsonRead::requiredString(const QJsonObject &json, const QString &key)
{
    return requiredString(json.value(key), key);
}

QString JsonRead::requiredString(const QJsonValue &value, const QString &key)
{
    return JsonRules::requiredString(value, key);
}

std::optional<QString> JsonRead::optionalString(const QJsonObject &json, const QString &key)
{
    return optionalString(json.value(key), key);
}

std::optional<QString> JsonRead::optionalString(const QJsonValue &value, const QString &key)
{
    return JsonRules::optionalString(value, key);
}

// The result does not tell a missing field from an empty text; optionalString keeps the two apart.
QString JsonRead::stringOrEmpty(const QJsonObject &json, const QString &key)
{
    return stringOrEmpty(json.value(key), key);
}

QString JsonRead::stringOrEmpty(const QJsonValue &value, const QString &key)
{
    return JsonRules::stringOrEmpty(value, key);
}

int JsonRead::requiredInt(const QJsonObject &json, const QString &key)
{
    return requiredInt(json.value(key), key);
}

int JsonRead::requiredInt(const QJsonValue &value, const QString &key)
{
    return JsonRules::requiredInt(value, key);
}

std::optional<int> JsonRead::optionalInt(const QJsonObject &json, const QString &key)
{
    return optionalInt(json.value(key), key);
}

std::optional<int> JsonRead::optionalInt(const QJsonValue &value, const QString &key)
{
    return JsonRules::optionalInt(value, key);
}

double JsonRead::requiredDouble(const QJsonObject &json, const QString &key)
{
    return requiredDouble(json.value(key), key);
}

double JsonRead::requiredDouble(const QJsonValue &value, const QString &key)
{
    return JsonRules::requiredDouble(value, key);
}

std::optional<double> JsonRead::optionalDouble(const QJsonObject &json, const QString &key)
{
    return optionalDouble(json.value(key), key);
}

std::optional<double> JsonRead::optionalDouble(const QJsonValue &value, const QString &key)
{
    return JsonRules::optionalDouble(value, key);
}

bool JsonRead::requiredBool(const QJsonObject &json, const QString &key)
{
    return requiredBool(json.value(key), key);
}

bool JsonRead::requiredBool(const QJsonValue &value, const QString &key)
{
    return JsonRules::requiredBool(value, key);
}

std::optional<bool> JsonRead::optionalBool(const QJsonObject &json, const QString &key)
{
    return optionalBool(json.value(key), key);
}

std::optional<bool> JsonRead::optionalBool(const QJsonValue &value, const QString &key)
{
    return JsonRules::optionalBool(value, key);
}

// Takes no key along, because this test has no failure to report: a missing key is just false.
bool JsonRead::isTrue(const QJsonObject &json, const QString &key)
{
    return isTrue(json.value(key));
}

bool JsonRead::isTrue(const QJsonValue &value)
{
    return JsonRules::isTrue(value);
}

QJsonObject JsonRead::requiredObject(const QJsonObject &json, const QString &key)
{
    return requiredObject(json.value(key), key);
}

QJsonObject JsonRead::requiredObject(const QJsonValue &value, const QString &key)
{
    return JsonRules::requiredObject(value, key);
}

std::optional<QJsonObject> JsonRead::optionalObject(const QJsonObject &json, const QString &key)
{
    return optionalObject(json.value(key), key);
}

std::optional<QJsonObject> JsonRead::optionalObject(const QJsonValue &value, const QString &key)
{
    return JsonRules::optionalObject(value, key);
}

// Missing, null and an empty list look alike in the result; optionalArray tells the empty list
// from the other two.
QJsonArray JsonRead::arrayOrEmpty(const QJsonObject &json, const QString &key)
{
    return arrayOrEmpty(json.value(key), key);
}

QJsonArray JsonRead::arrayOrEmpty(const QJsonValue &value, const QString &key)
{
    return JsonRules::arrayOrEmpty(value, key);
}

std::optional<QJsonArray> JsonRead::optionalArray(const QJsonObject &json, const QString &key)
{
    return optionalArray(json.value(key), key);
}

std::optional<QJsonArray> JsonRead::optionalArray(const QJsonValue &value, const QString &key)
{
    return JsonRules::optionalArray(value, key);
}

QJsonObject JsonRead::objectElement(const QJsonValue &element, const QString &key)
{
    return JsonRules::objectElement(element, key);
}

// Exponents are read too: " 1e3 " gives 1000. An empty text is absent, not zero.
std::optional<double> JsonRead::parseDecimal(const QString &text)
{
    bool ok = false;
    // QString::toDouble reads the C form and, unlike a locale, never takes "," as a
    // thousands separator.
    const double number = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

// A comma counts as a decimal point, not as grouping: "1,234" gives 1.234, and "1,234.5" becomes
// "1.234.5", which is absent.
std::optional<double> JsonRead::parseDecimalWithComma(const QString &text)
{
    // QString::replace changes the text in place, so it works on a copy.
    QString copy = text;
    return parseDecimal(copy.replace(QLatin1Char(','), QLatin1Char('.')));
}

std::optional<double> JsonRead::looseDecimal(const QJsonValue &value)
{
    return JsonRules::looseDecimal(value);
}

// Unlike looseDecimal it reads a comma and hides failure: an unreadable text gives the same 0 as a
// real zero.
double JsonRead::lenientNumber(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble();
    if (value.isString())
        return parseDecimalWithComma(value.toString()).value_or(0.0);
    return 0.0;
}

QJsonArray jsonTextArray(const QList<QString> &texts)
{
    QJsonArray array;
    for (const QString &text : texts)
        array.append(text);
    return array;
}

// The result has the length and order of the list, as a null element becomes the text "null" and
// is not dropped.
QList<QString> textFormsOf(const QJsonArray &array)
{
    QList<QString> texts;
    texts.reserve(array.size());
    for (const QJsonValue &value : array)
        texts.append(JsonRead::textForm(value));
    return texts;
}
