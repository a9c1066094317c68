#pragma once

#include <QJsonValue>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstddef>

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
    static QString statusText(const HttpResponse &response);
};

// An operation's name as a template argument.
template<std::size_t N>
struct OperationName {
    char text[N];
    constexpr OperationName(const char (&name)[N]) { std::copy_n(name, N, text); }
};

// The usual response lines of one operation, as functions for ProviderOperation::logResponse:
// ResponseLines<"getCompany", lcCompanies>::dataThenStatus.
template<OperationName Name, const QLoggingCategory &(*Category)()>
struct ResponseLines {
    // "<name> statusCode <status>", "<name> data <body>"
    static void statusAndData(const HttpResponse &response) { ResponseLog::statusAndData(Category(), Name.text, response); }
    // "<name> response.data <body>", "<name> response.statusCode <status>"
    static void dataThenStatus(const HttpResponse &response)
    {
        ResponseLog::line(Category(), QString::fromUtf8(Name.text) + QStringLiteral(" response.data ") + ResponseLog::body(response));
        statusLine(response);
    }
    // "<name> response.statusCode <status>", "<name> response.data <body>"
    static void statusThenData(const HttpResponse &response)
    {
        statusLine(response);
        ResponseLog::line(Category(), QString::fromUtf8(Name.text) + QStringLiteral(" response.data ") + ResponseLog::body(response));
    }
    static void statusLine(const HttpResponse &response)
    {
        ResponseLog::line(Category(), QString::fromUtf8(Name.text) + QStringLiteral(" response.statusCode ")
                                          + ResponseLog::statusText(response));
    }
};
