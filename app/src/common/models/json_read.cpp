#include "common/models/json_read.h"

#include <QJsonDocument>
#include <QLocale>

#include <cmath>
#include <limits>

namespace {

constexpr double maxExactInteger = 9007199254740992.0; // 2^53

} // namespace

QString JsonRead::numberText(double number)
{
    if (std::isfinite(number) && std::trunc(number) == number && std::fabs(number) < maxExactInteger)
        return QString::number(static_cast<qint64>(number));
    return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

namespace {

std::optional<int> integralInt(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (std::trunc(number) != number || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(number);
}

} // namespace

QString JsonRead::textForm(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        return numberText(value.toDouble());
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("null");
}

QString JsonRead::textOrEmpty(const QJsonValue &value)
{
    return isAbsent(value) ? QString() : textForm(value);
}

std::optional<QString> JsonRead::textFormOrAbsent(const QJsonValue &value)
{
    if (isAbsent(value))
        return std::nullopt;
    return textForm(value);
}

void JsonRead::fail(const QString &key, const QString &expected)
{
    throw JsonReadError(QStringLiteral("Field \"%1\": expected %2").arg(key, expected));
}

QString JsonRead::requiredString(const QJsonObject &json, const QString &key)
{
    return requiredString(json.value(key), key);
}

QString JsonRead::requiredString(const QJsonValue &value, const QString &key)
{
    if (!value.isString())
        fail(key, QStringLiteral("a text"));
    return value.toString();
}

std::optional<QString> JsonRead::optionalString(const QJsonObject &json, const QString &key)
{
    return optionalString(json.value(key), key);
}

std::optional<QString> JsonRead::optionalString(const QJsonValue &value, const QString &key)
{
    if (isAbsent(value))
        return std::nullopt;
    if (!value.isString())
        fail(key, QStringLiteral("a text or null"));
    return value.toString();
}

QString JsonRead::stringOrEmpty(const QJsonObject &json, const QString &key)
{
    return stringOrEmpty(json.value(key), key);
}

QString JsonRead::stringOrEmpty(const QJsonValue &value, const QString &key)
{
    return optionalString(value, key).value_or(QString());
}

int JsonRead::requiredInt(const QJsonObject &json, const QString &key)
{
    return requiredInt(json.value(key), key);
}

int JsonRead::requiredInt(const QJsonValue &value, const QString &key)
{
    const auto number = integralInt(value);
    if (!number)
        fail(key, QStringLiteral("an integer"));
    return *number;
}

std::optional<int> JsonRead::optionalInt(const QJsonObject &json, const QString &key)
{
    return optionalInt(json.value(key), key);
}

std::optional<int> JsonRead::optionalInt(const QJsonValue &value, const QString &key)
{
    if (isAbsent(value))
        return std::nullopt;
    const auto number = integralInt(value);
    if (!number)
        fail(key, QStringLiteral("an integer or null"));
    return number;
}

double JsonRead::requiredDouble(const QJsonObject &json, const QString &key)
{
    return requiredDouble(json.value(key), key);
}

double JsonRead::requiredDouble(const QJsonValue &value, const QString &key)
{
    if (!value.isDouble())
        fail(key, QStringLiteral("a number"));
    return value.toDouble();
}

std::optional<double> JsonRead::optionalDouble(const QJsonObject &json, const QString &key)
{
    return optionalDouble(json.value(key), key);
}

std::optional<double> JsonRead::optionalDouble(const QJsonValue &value, const QString &key)
{
    if (isAbsent(value))
        return std::nullopt;
    if (!value.isDouble())
        fail(key, QStringLiteral("a number or null"));
    return value.toDouble();
}

bool JsonRead::requiredBool(const QJsonObject &json, const QString &key)
{
    return requiredBool(json.value(key), key);
}

bool JsonRead::requiredBool(const QJsonValue &value, const QString &key)
{
    if (!value.isBool())
        fail(key, QStringLiteral("a boolean"));
    return value.toBool();
}

std::optional<bool> JsonRead::optionalBool(const QJsonObject &json, const QString &key)
{
    return optionalBool(json.value(key), key);
}

std::optional<bool> JsonRead::optionalBool(const QJsonValue &value, const QString &key)
{
    if (isAbsent(value))
        return std::nullopt;
    if (!value.isBool())
        fail(key, QStringLiteral("a boolean or null"));
    return value.toBool();
}

bool JsonRead::isTrue(const QJsonObject &json, const QString &key)
{
    return isTrue(json.value(key));
}

bool JsonRead::isTrue(const QJsonValue &value)
{
    return value.isBool() && value.toBool();
}

QJsonObject JsonRead::requiredObject(const QJsonObject &json, const QString &key)
{
    return requiredObject(json.value(key), key);
}

QJsonObject JsonRead::requiredObject(const QJsonValue &value, const QString &key)
{
    if (!value.isObject())
        fail(key, QStringLiteral("an object"));
    return value.toObject();
}

std::optional<QJsonObject> JsonRead::optionalObject(const QJsonObject &json, const QString &key)
{
    return optionalObject(json.value(key), key);
}

std::optional<QJsonObject> JsonRead::optionalObject(const QJsonValue &value, const QString &key)
{
    if (isAbsent(value))
        return std::nullopt;
    if (!value.isObject())
        fail(key, QStringLiteral("an object or null"));
    return value.toObject();
}

QJsonArray JsonRead::arrayOrEmpty(const QJsonObject &json, const QString &key)
{
    return arrayOrEmpty(json.value(key), key);
}

QJsonArray JsonRead::arrayOrEmpty(const QJsonValue &value, const QString &key)
{
    return optionalArray(value, key).value_or(QJsonArray());
}

std::optional<QJsonArray> JsonRead::optionalArray(const QJsonObject &json, const QString &key)
{
    return optionalArray(json.value(key), key);
}

std::optional<QJsonArray> JsonRead::optionalArray(const QJsonValue &value, const QString &key)
{
    if (isAbsent(value))
        return std::nullopt;
    if (!value.isArray())
        fail(key, QStringLiteral("a list or null"));
    return value.toArray();
}

QJsonObject JsonRead::objectElement(const QJsonValue &element, const QString &key)
{
    if (!element.isObject())
        fail(key, QStringLiteral("a list of objects"));
    return element.toObject();
}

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

std::optional<double> JsonRead::parseDecimalWithComma(const QString &text)
{
    QString copy = text;
    return parseDecimal(copy.replace(QLatin1Char(','), QLatin1Char('.')));
}

std::optional<double> JsonRead::looseDecimal(const QJsonValue &value)
{
    if (isAbsent(value))
        return std::nullopt;
    if (value.isDouble())
        return value.toDouble();
    return parseDecimal(textForm(value));
}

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

QList<QString> textFormsOf(const QJsonArray &array)
{
    QList<QString> texts;
    texts.reserve(array.size());
    for (const QJsonValue &value : array)
        texts.append(JsonRead::textForm(value));
    return texts;
}
