#pragma once

#include <QJsonValue>
#include <QString>
#include <QStringView>

class HttpHeaders;
class QUrl;

// The one way backend traffic reaches the log. Addresses lose their query values (one-time
// codes travel there) and any user info; bodies lose the values of fields that hold a
// credential (tokens, passwords, one-time codes, registration keys), at any depth; header
// sets lose the fields that carry credentials or cookies. What the backend sent goes through
// OutsideText::forLog, so a body or header cannot break the line or drive the terminal.
class LogRedactor {
public:
    LogRedactor() = delete;

    // "https://host/path?key=*&other=*"
    static QString address(const QUrl &url);
    static QString address(const QString &url);

    // Compact JSON for objects and lists, the text itself for a text, "null" for nothing.
    static QString body(const QJsonValue &body);
    static QJsonValue redacted(const QJsonValue &value);
    static bool isSecretField(QStringView key);

    static QString headers(const HttpHeaders &headers);

    // What stands in place of a hidden value.
    static inline const QString hidden = QStringLiteral("***");

private:
    static QString bodyText(const QJsonValue &shown);
};
