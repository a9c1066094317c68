#pragma once

#include "common/models/json_read_error.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// Small helpers for the record tests: fixtures are written as JSON text.
inline QJsonObject jsonObject(const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("fixture is no JSON: %s", qPrintable(error.errorString()));
    return document.object();
}

inline QByteArray compactJson(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Reads the fixture, writes it, reads the written form and writes again: true when both
// written forms are the same, so a read after a write gives the same record.
template<typename T>
bool writesBackTheSame(const QJsonObject &fixture)
{
    const QJsonObject written = T::fromJson(fixture).toJson();
    const QJsonObject again = T::fromJson(written).toJson();
    if (again == written)
        return true;
    qWarning("written forms differ:\n%s\n%s", compactJson(written).constData(), compactJson(again).constData());
    return false;
}

// The message of the JsonReadError that reading throws, or a null text when it reads.
template<typename Read>
QString readError(Read read)
{
    try {
        read();
    } catch (const JsonReadError &error) {
        return error.message();
    }
    return QString();
}

// A copy of the fixture with one key removed or replaced.
inline QJsonObject without(QJsonObject object, const QString &key)
{
    object.remove(key);
    return object;
}

inline QJsonObject with(QJsonObject object, const QString &key, const QJsonValue &value)
{
    object.insert(key, value);
    return object;
}
