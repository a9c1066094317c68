/*
 * Defines the log categories of the farm resources and writes lines to whichever category the
 * caller names, passing reply bodies through LogRedactor first.
 */
#include "common/domain/farm_resources_log.h"

#include "common/data/log_redactor.h"
#include "platform/http/http_response.h"

// Qt's logging rules select categories by these strings, so renaming one stops existing rules from
// matching it.
Q_LOGGING_CATEGORY(lcTasks, "zelvane.tasks")
Q_LOGGING_CATEGORY(lcTaskTemplates, "zelvane.tasktemplates")
Q_LOGGING_CATEGORY(lcSolutions, "zelvane.solutions")
Q_LOGGING_CATEGORY(lcStages, "zelvane.stages")
Q_LOGGING_CATEGORY(lcTechmaps, "zelvane.techmaps")
Q_LOGGING_CATEGORY(lcVarieties, "zelvane.varieties")
Q_LOGGING_CATEGORY(lcRegistry, "zelvane.registry")

void FarmLog::debug(Category category, const QString &line)
{
    qCDebug(category).noquote() << line;
}

void FarmLog::console(Category category, const QString &line)
{
    qCInfo(category).noquote() << line;
}

QString FarmLog::result(const std::optional<QJsonValue> &result)
{
    return result ? LogRedactor::body(*result) : QStringLiteral("null");
}

QString FarmLog::body(const QJsonValue &body)
{
    return LogRedactor::body(body);
}

void FarmLog::response(Category category, const char *name, const HttpResponse &response)
{
    const QString prefix = QString::fromUtf8(name);
    // The text is built before debug() looks at the category, so the redaction below is paid for
    // even when debug output is off.
    debug(category, prefix + u" response.statusCode "_qs + QString::number(response.statusCode));
    debug(category, prefix + u" response.data "_qs + LogRedactor::body(response.data));
}
