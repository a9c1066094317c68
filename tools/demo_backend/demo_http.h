#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

#include <exception>
#include <utility>

// One request as the demo backend sees it: the path split into decoded segments (so an
// encoded "/" inside an id stays inside its segment), the decoded query, the headers and
// the raw body.
struct DemoRequest {
    QByteArray method;
    QString path;          // decoded, for the log and for messages
    QStringList segments;  // the path's segments, each decoded on its own; "/a/b/" gives "a", "b", ""
    QList<std::pair<QString, QString>> query;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray &name) const;  // any case; empty when absent
    QString bearerToken() const;                       // of "Authorization: Bearer …"; empty without
    bool hasQuery(const QString &key) const;
    QString queryValue(const QString &key) const;      // the first value; empty when absent
    QStringList queryValues(const QString &key) const; // every value, in order

    // The body as a JSON object; anything else is the backend's 400.
    QJsonObject jsonObject() const;
    // The body as any JSON value; a body that is not JSON is the backend's 400.
    QJsonValue json() const;

    // "/path?key=*&other=*": the form the request log writes, which never shows a query value
    // (one-time codes travel in queries).
    QString logForm() const;
};

// One part of a multipart/form-data body.
struct DemoFormPart {
    QByteArray name;
    QByteArray fileName;
    QByteArray contentType;
    QByteArray body;
};

// The parts of a multipart/form-data request; a body of another type is the backend's 400.
QList<DemoFormPart> multipartParts(const DemoRequest &request);

struct DemoReply {
    int status = 200;
    QByteArray body;
    QByteArray contentType;

    static DemoReply json(int status, const QJsonValue &value);
    static DemoReply empty(int status);
    static DemoReply bytes(int status, QByteArray body, QByteArray contentType);
    // The backend's error form: {"detail": text}, with "errors" (field → messages) when given.
    static DemoReply error(int status, const QString &detail, const QJsonObject &errors = {});
};

// Thrown by a handler to answer with the backend's error form.
class DemoError : public std::exception {
public:
    DemoError(int status, QString detail, QJsonObject errors = {});

    int status() const { return _status; }
    DemoReply reply() const { return DemoReply::error(_status, _detail, _errors); }
    const char *what() const noexcept override { return _what.constData(); }

    static DemoError badRequest(const QString &detail) { return DemoError(400, detail); }
    static DemoError invalidField(const QString &field, const QString &message);
    static DemoError notFound() { return DemoError(404, QStringLiteral("Not found.")); }
    static DemoError forbidden() { return DemoError(403, QStringLiteral("You do not have permission to perform this action.")); }

private:
    int _status;
    QString _detail;
    QJsonObject _errors;
    QByteArray _what;
};

// Readers of body fields that answer the backend's 400 for a missing or mistyped field.
namespace body_fields {

QString requiredText(const QJsonObject &body, const QString &key);
// A text, or null/absent as an empty text; another type is a 400.
QString optionalText(const QJsonObject &body, const QString &key);
double requiredNumber(const QJsonObject &body, const QString &key);
int requiredInt(const QJsonObject &body, const QString &key);
QJsonArray requiredArray(const QJsonObject &body, const QString &key);
QJsonObject requiredObject(const QJsonObject &body, const QString &key);
QStringList requiredTextList(const QJsonObject &body, const QString &key);

} // namespace body_fields
