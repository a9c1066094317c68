#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <initializer_list>
#include <utility>

class QDebug;

// HTTP header fields in their order, looked up without regard to case. The only text
// form this type gives (toLogString, QDebug) leaves the "Authorization" field out, so a
// header set that is logged never shows a credential.
class HttpHeaders {
public:
    using Field = std::pair<QByteArray, QByteArray>;

    HttpHeaders() = default;
    HttpHeaders(std::initializer_list<Field> fields);

    // Replaces every field of that name with one field.
    void set(const QByteArray &name, const QByteArray &value);
    // Appends a field, keeping others of the same name.
    void add(const QByteArray &name, const QByteArray &value);
    void remove(const QByteArray &name);

    bool contains(const QByteArray &name) const;
    // The first field of that name, or an empty value.
    QByteArray value(const QByteArray &name) const;
    const QList<Field> &fields() const { return _fields; }
    bool isEmpty() const { return _fields.isEmpty(); }

    // "{Name: value, Name: value}" without the fields that carry credentials.
    QString toLogString() const;
    static bool isCredential(const QByteArray &name);

    bool operator==(const HttpHeaders &) const = default;

private:
    QList<Field> _fields;
};

QDebug operator<<(QDebug debug, const HttpHeaders &headers);
