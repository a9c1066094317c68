/*
 * Runs the monitoring table calls as coroutines and turns each reply into a table or a typed
 * failure. Each operation builds its dates and body, starts the provider call, awaits the reply
 * and hands it to parse with the error text of that operation. parse sorts the reply by
 * cancellation, readability and status, and passes a present body to readTable, which does the
 * decoding. The provider is the only state held, so one call leaves nothing behind for the next.
 */
#include "inner_page/monitoring_table/domain/monitoring_table_repository.h"

#include "common/models/json_fields.h"
#include "inner_page/monitoring_table/monitoring_table_log.h"

#include <QFileInfo>

namespace {


// Wraps kind and text as the failure side of a Result, so the branches below can return it
// directly.
Failure<MonitoringTableFailure> monitoringFailure(MonitoringTableFailureKind kind, QStringView text)
{
    return Failure<MonitoringTableFailure>{MonitoringTableFailure(kind, text)};
}

// The number and sizes of the files an upload carries; a size that cannot be read does
// not stop the upload.
void logUploadFiles(const QList<UniversalFile> &files)
{
    QStringList sizes;
    for (const UniversalFile &file : files) {
        // Sizes are in units of 1024 * 1024 bytes with two decimals: 1572864 bytes gives "1.50
        // MB". A missing file gives "?", so the list still has one entry per file.
        const QFileInfo info(file.path());
        sizes.append(info.exists() ? QString::number(double(info.size()) / 1048576.0, 'f', 2) + u" MB"_qs
                                   : QStringLiteral("?"));
    }
    qCDebug(lcMonitoringTable).noquote() << "updateMonitoringTableParameterEntry files" << files.size()
                                         << sizes.join(u", "_qs);
}

// A table, from the reply's bytes or decoded; anything else is an invalid response.
template<typename Value>
Result<MonitoringTableModel, MonitoringTableFailure> readTable(const Value &body)
{
    // fromJson needs an object, so an array, string or number is turned away before decoding.
    if (!body.isObject())
        return monitoringFailure(MonitoringTableFailureKind::invalidResponse, MonitoringTableFailure::invalidResponseText);
    try {
        // fromJson reports a bad field by throwing. The catch below logs the reason and returns
        // the general text, so the detail reaches the log but not the caller.
        return Success<MonitoringTableModel>{MonitoringTableModel::fromJson(body.toObject())};
    } catch (const std::exception &error) {
        qCDebug(lcMonitoringTable).noquote() << "[MonitoringTable] unreadable table:" << error.what();
        return monitoringFailure(MonitoringTableFailureKind::invalidResponse, MonitoringTableFailure::invalidResponseText);
    }
}

} // namespace

MonitoringTableRepository::MonitoringTableRepository(MonitoringTableProvider provider)
    : _provider(std::move(provider))
{
}

// The order of the checks decides the kind. A status of 404 falls through to the last line and
// becomes serverError with failureText, whatever the body holds.
Result<MonitoringTableModel, MonitoringTableFailure> MonitoringTableRepository::parse(const ProviderReply &reply,
                                                                                      QStringView failureText,
                                                                                      bool treatNullAsNotFound)
{
    // Cancellation comes first, so a call that was stopped is not reported as a server error,
    // whether the flag or status 499 tells of it.
    if (reply.cancelled || reply.statusCode == 499)
        return monitoringFailure(MonitoringTableFailureKind::cancelled, MonitoringTableFailure::cancelledText);
    if (reply.unreadableBody)
        return monitoringFailure(MonitoringTableFailureKind::invalidResponse, MonitoringTableFailure::invalidResponseText);
    if (reply.statusCode == 200 || reply.statusCode == 201) {
        // A tape is preferred when there is one; result is looked at only without it.
        if (reply.tape)
            return readTable(reply.tape->root());
        // An absent result counts as null, so both take the same path below.
        const QJsonValue body = reply.result.value_or(QJsonValue());
        if (!body.isNull() && !body.isUndefined())
            return readTable(body);
        // Without the flag, a 200 with a null body leaves this block and ends as serverError with
        // failureText.
        if (treatNullAsNotFound)
            return monitoringFailure(MonitoringTableFailureKind::notFound, MonitoringTableFailure::notFoundText);
    }
    return monitoringFailure(MonitoringTableFailureKind::serverError, failureText);
}

auto MonitoringTableRepository::retrieveMonitoringTable(QDate from, QString sectionId,
                                                        std::optional<QString> sectorId, QDate to) const -> Outcome
{
    // The caller gives the last day shown and the range sends the day after: 1 to 7 May goes out
    // as 1 May and 8 May.
    const MonitoringRange range{from, to};
    auto pending = _provider.retrieveMonitoringTable(range.fromText(), sectionId, sectorId, range.exclusiveToText());
    const ProviderReply reply = co_await std::move(pending);
    // Only this call passes true, so a null body here means that no table exists.
    co_return parse(reply, MonitoringTableFailure::readFailed, true);
}

// Arguments are taken by value, here and in the other operations, because the coroutine keeps its
// own copies while it is suspended; references could outlive the caller's objects.
auto MonitoringTableRepository::updateMonitoringTableParameterValue(
    QDate day, QString tableId, QString parameter, UpdateMonitoringTableParameterValueRequest request) const -> Outcome
{
    auto pending = _provider.updateMonitoringTableParameterValue(monitoringDateText(day), request.toJson(), tableId,
                                                                 parameter);
    const ProviderReply reply = co_await std::move(pending);
    co_return parse(reply, MonitoringTableFailure::valueUpdateFailed);
}

// The new date travels in the body as "value", so there is no separate day argument as there is
// for a parameter value.
auto MonitoringTableRepository::updateMonitoringTableKeyDate(QString tableId, QString key,
                                                             UpdateMonitoringTableKeyDateRequest request) const -> Outcome
{
    auto pending = _provider.updateMonitoringTableKeyDate(request.toJson(), tableId, key);
    const ProviderReply reply = co_await std::move(pending);
    co_return parse(reply, MonitoringTableFailure::keyDateUpdateFailed);
}

auto MonitoringTableRepository::createMonitoringTable(CreateMonitoringTableRequest request) const -> Outcome
{
    auto pending = _provider.createMonitoringTable(request.toJson());
    const ProviderReply reply = co_await std::move(pending);
    co_return parse(reply, MonitoringTableFailure::createFailed);
}

auto MonitoringTableRepository::updateMonitoringTableParameters(QString tableId,
                                                                UpdateMonitoringTableParametersRequest request) const
    -> Outcome
{
    auto pending = _provider.updateMonitoringTableParameters(tableId, request.toJson());
    const ProviderReply reply = co_await std::move(pending);
    co_return parse(reply, MonitoringTableFailure::parametersUpdateFailed);
}

auto MonitoringTableRepository::updateMonitoringTableParameterEntry(QString tableId, QString parameter, QDate day,
                                                                    UpdateMonitoringTableParameterEntryRequest request,
                                                                    std::optional<CancelToken> cancelToken) const
    -> Outcome
{
    logUploadFiles(request.newImages);
    // The request is passed whole, not as JSON, because it carries local files as well as fields.
    // The token lets the caller cancel the upload.
    auto pending = _provider.updateMonitoringTableParameterEntry(tableId, parameter, monitoringDateText(day), request,
                                                                 std::move(cancelToken));
    const ProviderReply reply = co_await std::move(pending);
    co_return parse(reply, MonitoringTableFailure::entryUpdateFailed);
}
