/*
 * Keeps header fields in a plain list that is scanned from the front, so order and repeated names
 * survive. Text for logs, QDebug included, comes from one function that drops credential fields.
 */
#include "platform/http/http_headers.h"

#include "platform/text/outside_text.h"

#include <QDebug>

#include <algorithm>

namespace {

// Shared by lookup, removal and the credential check, so "authorization" is withheld from logs
// just like "Authorization". The defaulted operator== does not use it and stays case-sensitive.
bool sameName(const QByteArray &a, const QByteArray &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

HttpHeaders::HttpHeaders(std::initializer_list<Field> fields)
{
    for (const auto &[name, value] : fields)
        add(name, value);
}

// The new field goes to the end, not to the old one's place: setting "a" to 3 in {A: 1, B: 2}
// gives {B: 2, a: 3}.
void HttpHeaders::set(const QByteArray &name, const QByteArray &value)
{
    remove(name);
    add(name, value);
}

void HttpHeaders::add(const QByteArray &name, const QByteArray &value)
{
    _fields.append({name, value});
}

void HttpHeaders::remove(const QByteArray &name)
{
    _fields.removeIf([&](const Field &field) { return sameName(field.first, name); });
}

bool HttpHeaders::contains(const QByteArray &name) const
{
    return std::any_of(_fields.cbegin(), _fields.cend(), [&](const Field &field) { return sameName(field.first, name); });
}

QByteArray HttpHeaders::value(const QByteArray &name) const
{
    for (const auto &[fieldName, value] : _fields) {
        if (sameName(fieldName, name))
            return value;
    }
    return {};
}

QString HttpHeaders::toLogString() const
{
    QStringList parts;
    for (const auto &[name, value] : _fields) {
        if (!isCredential(name))
            parts.append(QString::fromLatin1(name) + QStringLiteral(": ") + QString::fromUtf8(value));
    }
    // The values of a response are the peer's text.
    return QLatin1Char('{') + OutsideText::forLog(parts.join(QStringLiteral(", ")), OutsideText::bodyLogLength)
        + QLatin1Char('}');
}

bool HttpHeaders::isCredential(const QByteArray &name)
{
    return sameName(name, "Authorization");
}

QDebug operator<<(QDebug debug, const HttpHeaders &headers)
{
    QDebugStateSaver saver(debug);
    debug.noquote() << headers.toLogString();
    return debug;
}
