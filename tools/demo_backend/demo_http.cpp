/*
 * Reads headers, queries, JSON and form parts out of a request, and builds the replies. A handler
 * usually takes jsonObject() and passes it to the body_fields readers; input they can't accept is
 * thrown as a DemoError with status 400. Its reply() turns the error into JSON through
 * DemoReply::error() and DemoReply::json(), so refusals share one form. The functions keep no
 * state between calls and work on their arguments alone.
 */
#include "demo_http.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>

#include <cmath>

QByteArray DemoRequest::header(const QByteArray &name) const
{
    // The first header of that name wins when it is repeated. An absent header and one with an
    // empty value look the same to the caller.
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QString DemoRequest::bearerToken() const
{
    const QByteArray value = header("Authorization").trimmed();
    // The scheme is matched with its case and its space: "bearer abc" gives an empty token. The 7
    // below is the length of "Bearer ".
    if (!value.startsWith("Bearer "))
        return {};
    return QString::fromLatin1(value.mid(7).trimmed());
}

bool DemoRequest::hasQuery(const QString &key) const
{
    // Tells "?key=" from no key at all, which queryValue() can't, as it gives an empty text for
    // both.
    for (const auto &[name, value] : query) {
        if (name == key)
            return true;
    }
    return false;
}

QString DemoRequest::queryValue(const QString &key) const
{
    for (const auto &[name, value] : query) {
        if (name == key)
            return value;
    }
    return {};
}

QStringList DemoRequest::queryValues(const QString &key) const
{
    QStringList values;
    for (const auto &[name, value] : query) {
        if (name == key)
            values.append(value);
    }
    return values;
}

QJsonValue DemoRequest::json() const
{
    // Checked first so that an empty body gets its own message; wrapped, it would parse as an
    // empty list.
    if (body.trimmed().isEmpty())
        throw DemoError::badRequest(QStringLiteral("A JSON body is required."));
    QJsonParseError error{};
    // Wrapped in a list so that bare values (numbers, texts) parse too.
    const QJsonDocument document = QJsonDocument::fromJson("[" + body + "]", &error);
    // The size check refuses a body that is valid only because of the wrapping: "1,2" becomes
    // "[1,2]" with two elements, while "5" becomes "[5]" and passes.
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1)
        throw DemoError::badRequest(QStringLiteral("The body is not valid JSON."));
    return document.array().first();
}

QJsonObject DemoRequest::jsonObject() const
{
    const QJsonValue value = json();
    if (!value.isObject())
        throw DemoError::badRequest(QStringLiteral("The body must be a JSON object."));
    return value.toObject();
}

QString DemoRequest::logForm() const
{
    QStringList keys;
    // The names are written out and only the values are hidden. A repeated name appears once for
    // each value.
    for (const auto &[name, value] : query)
        keys.append(name + QStringLiteral("=*"));
    return keys.isEmpty() ? path : path + u'?' + keys.join(u'&');
}

namespace {

QByteArray parameterOf(const QByteArray &headerValue, const QByteArray &name)
{
    // Group 2 is the value with its quotes, group 3 the text between them. A parameter must follow
    // a ";", so the leading "form-data" or media type is not taken for one.
    static const QRegularExpression pattern(QStringLiteral(R"re(;\s*([A-Za-z-]+)=("([^"]*)"|[^;\s]*))re"));
    auto matches = pattern.globalMatch(QString::fromLatin1(headerValue));
    while (matches.hasNext()) {
        const auto match = matches.next();
        // The whole name is compared, so asking for "name" does not hit "filename". Latin-1 maps
        // each byte to one character and back, which keeps non-ASCII bytes as they came.
        if (match.captured(1).toLatin1().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const QString value = match.captured(2);
        return (value.startsWith(u'"') ? match.captured(3) : value).toLatin1();
    }
    return {};
}

} // namespace

QList<DemoFormPart> multipartParts(const DemoRequest &request)
{
    const QByteArray type = request.header("Content-Type");
    if (!type.trimmed().toLower().startsWith("multipart/form-data"))
        throw DemoError::badRequest(QStringLiteral("A multipart/form-data body is required."));
    const QByteArray boundary = parameterOf(type, "boundary");
    if (boundary.isEmpty())
        throw DemoError::badRequest(QStringLiteral("The multipart body names no boundary."));

    const QByteArray delimiter = "--" + boundary;
    QList<DemoFormPart> parts;
    // Bytes before the first delimiter are skipped. From here on, position is at the start of a
    // delimiter at the top of each turn.
    qsizetype position = request.body.indexOf(delimiter);
    while (position >= 0) {
        position += delimiter.size();
        if (request.body.mid(position, 2) == "--")
            return parts; // the closing delimiter
        if (request.body.mid(position, 2) == "\r\n")
            position += 2;
        const qsizetype headersEnd = request.body.indexOf("\r\n\r\n", position);
        const qsizetype next = request.body.indexOf("\r\n" + delimiter, position);
        // Without a blank line after the headers, or without a following delimiter, the part is
        // incomplete. A blank line found beyond the next delimiter belongs to a later part.
        if (headersEnd < 0 || next < 0 || headersEnd > next)
            break;
        DemoFormPart part;
        // Splitting at the line feed leaves a carriage return at the end of a line, which
        // trimmed() removes.
        for (const QByteArray &line : request.body.mid(position, headersEnd - position).split('\n')) {
            const QByteArray trimmed = line.trimmed();
            const qsizetype colon = trimmed.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray name = trimmed.left(colon).trimmed().toLower();
            const QByteArray value = trimmed.mid(colon + 1).trimmed();
            if (name == "content-disposition") {
                part.name = parameterOf(value, "name");
                part.fileName = parameterOf(value, "filename");
            } else if (name == "content-type") {
                part.contentType = value;
            }
        }
        // The 4 is the length of the blank line's "\r\n\r\n". The line break before the next
        // delimiter is not part of the body: with headersEnd 40 and next 50, the body is the 6
        // bytes from 44.
        part.body = request.body.mid(headersEnd + 4, next - headersEnd - 4);
        parts.append(part);
        // Steps over that line break to the delimiter itself, as the top of the loop expects.
        position = next + 2;
    }
    // Reached when no delimiter is found or a part does not end. The parts read so far are given
    // up, so the caller never gets half a form.
    throw DemoError::badRequest(QStringLiteral("The multipart body is cut off."));
}

DemoReply DemoReply::json(int status, const QJsonValue &value)
{
    QByteArray body;
    if (value.isObject())
        body = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    else if (value.isArray())
        body = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    else {
        // QJsonDocument holds only an object or a list, so a bare value is written inside a list
        // and the two brackets are cut off: ["a"] becomes "a".
        const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        body = wrapped.mid(1, wrapped.size() - 2);
    }
    return {status, body, "application/json"};
}

DemoReply DemoReply::empty(int status)
{
    return {status, {}, {}};
}

DemoReply DemoReply::bytes(int status, QByteArray body, QByteArray contentType)
{
    return {status, std::move(body), std::move(contentType)};
}

DemoReply DemoReply::error(int status, const QString &detail, const QJsonObject &errors)
{
    QJsonObject body{{QStringLiteral("detail"), detail}};
    if (!errors.isEmpty())
        body.insert(QStringLiteral("errors"), errors);
    return json(status, body);
}

// Members are set in the order of their declaration, so _what must stay declared after _detail: it
// reads the member, since the parameter has been moved from by then.
DemoError::DemoError(int status, QString detail, QJsonObject errors)
    : _status(status)
    , _detail(std::move(detail))
    , _errors(std::move(errors))
    , _what(QByteArray::number(status) + ' ' + _detail.toUtf8())
{
}

DemoError DemoError::invalidField(const QString &field, const QString &message)
{
    // A field maps to a list of messages: {"detail":"Invalid request
    // body.","errors":{"count":["From 1 to 1000."]}}.
    return DemoError(400, QStringLiteral("Invalid request body."), QJsonObject{{field, QJsonArray{message}}});
}

namespace body_fields {

namespace {

QJsonValue present(const QJsonObject &body, const QString &key)
{
    const QJsonValue value = body.value(key);
    // A null is treated like a missing field. An empty text, list or object passes, so a caller
    // that needs content must check for it.
    if (value.isUndefined() || value.isNull())
        throw DemoError::invalidField(key, QStringLiteral("This field is required."));
    return value;
}

} // namespace

QString requiredText(const QJsonObject &body, const QString &key)
{
    const QJsonValue value = present(body, key);
    if (!value.isString())
        throw DemoError::invalidField(key, QStringLiteral("A text is required."));
    return value.toString();
}

QString optionalText(const QJsonObject &body, const QString &key)
{
    const QJsonValue value = body.value(key);
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isString())
        throw DemoError::invalidField(key, QStringLiteral("A text is required."));
    return value.toString();
}

double requiredNumber(const QJsonObject &body, const QString &key)
{
    const QJsonValue value = present(body, key);
    if (value.isDouble())
        return value.toDouble();
    bool ok = false;
    const double parsed = value.isString() ? value.toString().trimmed().toDouble(&ok) : 0.0;
    if (!ok || !std::isfinite(parsed))
        throw DemoError::invalidField(key, QStringLiteral("A number is required."));
    return parsed;
}

int requiredInt(const QJsonObject &body, const QString &key)
{
    const QJsonValue value = present(body, key);
    const double number = value.toDouble(std::nan(""));
    // Stricter than requiredNumber(): the text "5" is refused. 5.0 passes as 5 and 5.5 does not.
    // The limit of 1e9 keeps the conversion below within the range of int.
    if (!value.isDouble() || number != std::floor(number) || std::abs(number) > 1e9)
        throw DemoError::invalidField(key, QStringLiteral("An integer is required."));
    return int(number);
}

QJsonArray requiredArray(const QJsonObject &body, const QString &key)
{
    const QJsonValue value = present(body, key);
    if (!value.isArray())
        throw DemoError::invalidField(key, QStringLiteral("A list is required."));
    return value.toArray();
}

QJsonObject requiredObject(const QJsonObject &body, const QString &key)
{
    const QJsonValue value = present(body, key);
    if (!value.isObject())
        throw DemoError::invalidField(key, QStringLiteral("An object is required."));
    return value.toObject();
}

QStringList requiredTextList(const QJsonObject &body, const QString &key)
{
    QStringList texts;
    // One element of another type refuses the whole list, and the error names the field, not the
    // element. An empty list gives an empty result.
    for (const QJsonValue &element : requiredArray(body, key)) {
        if (!element.isString())
            throw DemoError::invalidField(key, QStringLiteral("A list of texts is required."));
        texts.append(element.toString());
    }
    return texts;
}

} // namespace body_fields
