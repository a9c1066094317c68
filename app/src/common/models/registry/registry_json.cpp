/*
 * Reads registry values out of JSON by key and turns single values into text. Readers that meet a
 * wrong type throw through one shared helper, and the cases they tolerate give an empty result.
 * The text conversion does not throw for a type: it handles each JSON type in turn and sends
 * numbers through their own formatter.
 */
#include "common/models/registry/registry_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

namespace {

// Does not return, so callers need no return after it. The message names the key, for example:
// registry: "name" is not a text.
[[noreturn]] void fail(const QString &key, const char *expected)
{
    throw RegistryReadError(QStringLiteral("registry: \"%1\" is not %2")
                                .arg(key, QLatin1StringView(expected))
                                .toStdString());
}

QString numberText(const QJsonValue &value)
{
    // A value that is a whole number prints without a fraction, exactly as the backend sent it.
    const double number = value.toDouble();
    // toInteger() gives 0 for a number with a fraction, so 2.5 becomes 0, fails the comparison and
    // prints in its shortest form, while 3.0 becomes 3 and prints as "3".
    const qint64 integer = value.toInteger();
    if (static_cast<double>(integer) == number)
        return QString::number(integer);
    return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

} // namespace

QString RegistryJson::requireText(const QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.value(key);
    if (!value.isString())
        fail(key, "a text");
    return value.toString();
}

QJsonObject RegistryJson::objectOrEmpty(const QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.value(key);
    // A missing key reads as Undefined, which is distinct from a stored null, so both are tested
    // before the type check.
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isObject())
        fail(key, "an object");
    return value.toObject();
}

QList<QJsonObject> RegistryJson::objectsOrNone(const QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.value(key);
    if (!value.isArray())
        return {};
    QList<QJsonObject> objects;
    const QJsonArray array = value.toArray();
    objects.reserve(array.size());
    for (const QJsonValue &element : array) {
        // One wrong element discards the objects gathered so far, as the exception leaves before
        // the list is returned.
        if (!element.isObject())
            fail(key, "a list of objects");
        objects.append(element.toObject());
    }
    return objects;
}

QStringList RegistryJson::textsOrNone(const QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isArray())
        fail(key, "a list");
    QStringList texts;
    for (const QJsonValue &element : value.toArray()) {
        if (!element.isString())
            fail(key, "a list of texts");
        texts.append(element.toString());
    }
    return texts;
}

QString RegistryJson::textForm(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        return numberText(value);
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
    return {};
}
