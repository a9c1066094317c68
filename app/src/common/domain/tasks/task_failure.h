/*
 * Names the ways a task operation can fail and pairs each with a message for diagnosis. The kind
 * is what code should branch on, through the names in WireEnum or the enum itself; the message is
 * only for showing and logging.
 */
#pragma once

#include "common/domain/resource_failure.h"

enum class TaskFailureKind { serverError, invalidResponse, notFound, requestCancelled };

template<>
struct WireEnum<TaskFailureKind>
{
    static constexpr const char *typeName = "TaskFailure";
    static constexpr std::array entries = {
        EnumEntry<TaskFailureKind>{TaskFailureKind::serverError, "TaskServerError", "TaskServerError"},
        EnumEntry<TaskFailureKind>{TaskFailureKind::invalidResponse, "TaskInvalidResponse", "TaskInvalidResponse"},
        EnumEntry<TaskFailureKind>{TaskFailureKind::notFound, "TaskNotFound", "TaskNotFound"},
        EnumEntry<TaskFailureKind>{TaskFailureKind::requestCancelled, "TaskRequestCancelled", "TaskRequestCancelled"},
    };
};

// Every kind carries a diagnostic message.
class TaskFailure : public ResourceFailure<TaskFailureKind>
{
public:
    TaskFailure(Kind kind, QStringView message) : ResourceFailure(kind, message) {}

    // "TaskNotFound(message: Задача не найдена)"
    QString toString() const { return kindName() + QStringLiteral("(message: ") + message() + QLatin1Char(')'); }

    // The messages the repositories use.
    static constexpr QStringView incorrectResponse = u"Некорректный ответ от сервера";
    static constexpr QStringView taskNotFound = u"Задача не найдена";
    // The server error has no constant among these texts, because its message names the failed
    // action and the status and is built for each reply.
    static constexpr QStringView requestCancel = u"RequestCancel";
};
