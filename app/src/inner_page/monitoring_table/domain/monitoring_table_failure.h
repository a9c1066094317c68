/*
 * Gives the monitoring table calls one failure type: a kind to branch on and a message to show.
 * The WireEnum specialisation ties each kind to its name as text, and MonitoringTableFailure
 * passes kind and message to ResourceFailure. The message is a separate argument because one kind
 * can have several texts.
 */
#pragma once

#include "common/domain/resource_failure.h"

enum class MonitoringTableFailureKind { cancelled, invalidResponse, notFound, serverError };

// Each enumerator has one entry, so a kind added to the enum needs an entry here too.
template<>
struct WireEnum<MonitoringTableFailureKind>
{
    static constexpr const char *typeName = "MonitoringTableFailure";
    static constexpr std::array entries = {
        EnumEntry<MonitoringTableFailureKind>{MonitoringTableFailureKind::cancelled, "MonitoringTableCancelled", "MonitoringTableCancelled"},
        EnumEntry<MonitoringTableFailureKind>{MonitoringTableFailureKind::invalidResponse, "MonitoringTableInvalidResponse", "MonitoringTableInvalidResponse"},
        EnumEntry<MonitoringTableFailureKind>{MonitoringTableFailureKind::notFound, "MonitoringTableNotFound", "MonitoringTableNotFound"},
        EnumEntry<MonitoringTableFailureKind>{MonitoringTableFailureKind::serverError, "MonitoringTableServerError", "MonitoringTableServerError"},
    };
};

// Every kind carries its message; a server error the text of the operation that failed.
class MonitoringTableFailure : public ResourceFailure<MonitoringTableFailureKind>
{
public:
    MonitoringTableFailure(Kind kind, QStringView message) : ResourceFailure(kind, message) {}

    // This text and the next two each go with one kind. Those from readFailed on all go with
    // serverError and differ by operation. The views point at string literals, which last for the
    // whole program.
    static constexpr QStringView cancelledText = u"Запрос был отменен";
    static constexpr QStringView invalidResponseText = u"Некорректный ответ сервера";
    static constexpr QStringView notFoundText = u"Таблица мониторинга не найдена";
    static constexpr QStringView readFailed = u"Ошибка при получении таблицы мониторинга";
    static constexpr QStringView valueUpdateFailed = u"Ошибка при обновлении значения таблицы мониторинга";
    static constexpr QStringView keyDateUpdateFailed = u"Ошибка при обновлении даты таблицы мониторинга";
    static constexpr QStringView createFailed = u"Ошибка при создании таблицы мониторинга";
    static constexpr QStringView parametersUpdateFailed = u"Ошибка при обновлении параметров таблицы мониторинга";
    static constexpr QStringView entryUpdateFailed = u"Ошибка при обновлении фотофиксации таблицы мониторинга";
};
