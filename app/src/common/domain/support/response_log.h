#pragma once

#include <QJsonValue>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>

struct HttpResponse;

// The response lines of the providers. Bodies go through LogRedactor (credential fields
// blanked) and then lose the call's own secrets (ProviderRequest::logSecrets) wherever
// they stand, so a peer that echoes a password, a code or a key cannot bring it to the log.
class ResponseLog {
public:
    ResponseLog() = delete;

    // The response body as it may be logged.
    static QString body(const HttpResponse &response);
    // A body of this call (a request body, say) as it may be logged.
    static QString body(const QJsonValue &value, const QStringList &secrets = {});

    // prefix + status
    static void status(const QLoggingCategory &category, const char *prefix, const HttpResponse &response);
    // prefix + body
    static void data(const QLoggingCategory &category, const char *prefix, const HttpResponse &response);
    // name + " statusCode " + status, then name + " data " + body
    static void statusAndData(const QLoggingCategory &category, const char *name, const HttpResponse &response);
    static void line(const QLoggingCategory &category, const QString &text);
};
