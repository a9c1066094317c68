#include "common/domain/support/response_log.h"

#include "common/data/log_redactor.h"
#include "common/domain/support/secret_scrub.h"
#include "platform/http/http_response.h"

QString ResponseLog::body(const HttpResponse &response)
{
    // A body left undecoded for a reader of its bytes is decoded for the line.
    return body(response.decodedData(), response.request.extra.value(QStringLiteral("logSecrets")).toStringList());
}

QString ResponseLog::body(const QJsonValue &value, const QStringList &secrets)
{
    return SecretScrub::hide(LogRedactor::body(value), secrets);
}

void ResponseLog::status(const QLoggingCategory &category, const char *prefix, const HttpResponse &response)
{
    line(category, QString::fromUtf8(prefix) + QString::number(response.statusCode));
}

// A body can be large (a chart's reply of tens of thousands of points): its text is made only
// when the line will be written.
void ResponseLog::data(const QLoggingCategory &category, const char *prefix, const HttpResponse &response)
{
    if (category.isDebugEnabled())
        line(category, QString::fromUtf8(prefix) + body(response));
}

void ResponseLog::statusAndData(const QLoggingCategory &category, const char *name, const HttpResponse &response)
{
    if (!category.isDebugEnabled())
        return;
    const QString operation = QString::fromUtf8(name);
    line(category, operation + QStringLiteral(" statusCode ") + QString::number(response.statusCode));
    line(category, operation + QStringLiteral(" data ") + body(response));
}

void ResponseLog::line(const QLoggingCategory &category, const QString &text)
{
    qCDebug(category).noquote() << text;
}

QString ResponseLog::statusText(const HttpResponse &response)
{
    return QString::number(response.statusCode);
}
