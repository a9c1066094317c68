#pragma once

#include <QJsonValue>
#include <QLoggingCategory>
#include <QString>

#include <optional>

struct HttpResponse;

// Developer-log categories of the farm resources. Lines meant for the console are written
// at info level, everything else at debug level.
Q_DECLARE_LOGGING_CATEGORY(lcTasks)
Q_DECLARE_LOGGING_CATEGORY(lcTaskTemplates)
Q_DECLARE_LOGGING_CATEGORY(lcSolutions)
Q_DECLARE_LOGGING_CATEGORY(lcStages)
Q_DECLARE_LOGGING_CATEGORY(lcTechmaps)
Q_DECLARE_LOGGING_CATEGORY(lcVarieties)
Q_DECLARE_LOGGING_CATEGORY(lcRegistry)

// The line forms the farm providers and repositories share. Bodies pass the log redactor.
class FarmLog {
public:
    using Category = const QLoggingCategory &(*)();

    FarmLog() = delete;

    static void debug(Category category, const QString &line);
    static void console(Category category, const QString &line);
    // A reply's result as logged; "null" when there is none.
    static QString result(const std::optional<QJsonValue> &result);
    static QString body(const QJsonValue &body);
    // "<name> response.statusCode <status>", then "<name> response.data <body>".
    static void response(Category category, const char *name, const HttpResponse &response);
};
