#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <stdexcept>

// Raised by the registry readers for a missing or mistyped required value; a reader never
// returns a partial record.
class RegistryReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class QJsonValue;

// The reading rules the registry records share.
class RegistryJson {
public:
    RegistryJson() = delete;

    // The text under the key; anything else (missing, null, a number) fails.
    static QString requireText(const QJsonObject &json, const QString &key);
    // The object under the key; missing or null reads as an empty object, anything else fails.
    static QJsonObject objectOrEmpty(const QJsonObject &json, const QString &key);
    // The elements of the array under the key, each of which must be an object; anything
    // that is not an array reads as no elements.
    static QList<QJsonObject> objectsOrNone(const QJsonObject &json, const QString &key);
    // The texts of the array under the key; missing or null reads as none, any other value or
    // an element that is not a text fails.
    static QStringList textsOrNone(const QJsonObject &json, const QString &key);
    // The text form of any value: texts as they are, integral numbers without a fraction
    // (3, not 3.0), other numbers in their shortest exact form, true/false, arrays and objects
    // as compact JSON, and the empty text for missing or null.
    static QString textForm(const QJsonValue &value);
};
