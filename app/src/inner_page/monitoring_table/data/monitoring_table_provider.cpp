/*
 * Sends the monitoring table's HTTP requests, each described by a fixed operation record and a
 * request built per call. The records hold the method, the status rules, the way failures are
 * converted and the log lines; the methods add the address, query, body and cancel token. Both go
 * to the base class's perform, whose task is returned unchanged. Operations differ mainly in being
 * sent once or repeated, which is chosen by the helper that builds the record.
 */
#include "inner_page/monitoring_table/data/monitoring_table_provider.h"

#include "common/data/log_redactor.h"
#include "common/data/url.h"
#include "inner_page/monitoring_table/monitoring_table_log.h"
#include "platform/http/form_data.h"
#include "platform/http/http_response.h"

namespace {

// The name is put before both lines, so that replies of different operations can be told apart in
// one log category.
void logMonitoringResponse(const char *name, const HttpResponse &response)
{
    const QString prefix = QString::fromLatin1(name);
    // The debug macro skips its stream arguments when the category is off, so neither the text nor
    // the decoding costs anything then.
    qCDebug(lcMonitoringTable).noquote() << prefix + u" response.statusCode "_qs + QString::number(response.statusCode);
    // Decoded only when the line is written: the body is otherwise read from its bytes.
    qCDebug(lcMonitoringTable).noquote() << prefix + u" response.data "_qs + MonitoringLog::body(response.decodedData());
}

// Every operation answers with the whole table, which is read from the reply's bytes: that is
// quicker for a week of every parameter, and only the bytes keep the order of the key dates.

// Sent once: every failure becomes a reply at once.
ProviderOperation sentOnce(const char *name, QByteArray method, void (*log)(const HttpResponse &))
{
    // The log pointer may be null, as the key date update passes it. No retry line is set, since
    // nothing is repeated.
    return {.name = name,
            .method = std::move(method),
            .rule = StatusRule::below500Except401,
            .statusCheck = StatusCheck::below500,
            .body = BodyCheck::unchanged,
            .conversion = ReplyConversion::convertMarkCancel,
            .bodyFromBytes = true,
            .logResponse = log};
}

// Repeated after a refused status (500 and more) or a transport failure.
ProviderOperation sentWithRetries(const char *name, QByteArray method, const char *retryLine)
{
    // Shares the status rules with sentOnce and differs in the conversion, which lets a transport
    // failure be tried again. These operations set a retry line but no response logger.
    return {.name = name,
            .method = std::move(method),
            .rule = StatusRule::below500Except401,
            .statusCheck = StatusCheck::below500,
            .body = BodyCheck::unchanged,
            .conversion = ReplyConversion::retryTransport,
            .bodyFromBytes = true,
            .retryLine = retryLine};
}

// Holds one record per operation, so a change of method or retry policy is made here and not in
// the provider's methods.
struct MonitoringOperations {
    // The lambdas capture nothing, which lets them convert to the plain function pointer the
    // record stores; the name is therefore repeated inside.
    ProviderOperation retrieve = sentOnce("retrieveMonitoringTable", "GET",
                                      [](const HttpResponse &r) { logMonitoringResponse("retrieveMonitoringTable", r); });
    ProviderOperation updateValue = sentOnce("updateMonitoringTableParameterValue", "POST", [](const HttpResponse &r) {
        logMonitoringResponse("updateMonitoringTableParameterValue", r);
    });
    // Sent once like the other cell write, but its reply is not logged.
    ProviderOperation updateKeyDate = sentOnce("updateMonitoringTableKeyDate", "POST", nullptr);
    ProviderOperation create = sentWithRetries("createMonitoringTable", "POST", "Retrying monitoring create due to: ");
    ProviderOperation updateParameters =
        sentWithRetries("updateMonitoringTableParameters", "PUT", "Retrying monitoring update due to: ");
    ProviderOperation updateEntry = sentWithRetries("updateMonitoringTableParameterEntry", "POST",
                                            "Retrying monitoring entry multipart update due to: ");
};

const MonitoringOperations &monitoringOperations()
{
    // Built on the first call and kept until the program ends, so references to its records stay
    // valid while a request is under way.
    static const MonitoringOperations table;
    return table;
}

void monitoringDebug(const QString &line)
{
    qCDebug(lcMonitoringTable).noquote() << line;
}

} // namespace

RetryOptions MonitoringTableProvider::defaultRetryOptions()
{
    // Only the delay factor is changed, to two seconds; the other settings keep the defaults of
    // RetryOptions.
    RetryOptions options;
    options.delayFactor = std::chrono::milliseconds(2000);
    return options;
}

MonitoringTableProvider::MonitoringTableProvider(HttpClient &client, RetryOptions retryOptions)
    : BackendProvider(client, std::move(retryOptions))
{
}

QCoro::Task<ProviderReply> MonitoringTableProvider::retrieveMonitoringTable(QString fromText, QString sectionId,
                                                                            std::optional<QString> sectorId,
                                                                            QString toText) const
{
    // Both dates are sent in every read, already formatted as text by the caller.
    QList<std::pair<QString, QString>> query{{QStringLiteral("from_date"), fromText},
                                             {QStringLiteral("to_date"), toText}};
    // An empty sector id counts as no sector, so the read then covers the section without a sector
    // filter in the query.
    if (sectorId && !sectorId->isEmpty())
        query.append({QStringLiteral("sector_id"), *sectorId});
    // The joined text is only for the log; the request takes the list of pairs itself.
    QStringList pairs;
    for (const auto &[key, value] : query)
        pairs.append(key + u'=' + value);
    monitoringDebug(u"retrieveMonitoringTable queryParameters "_qs + pairs.join(u", "_qs));
    // The query is moved from here, so it has to be logged before this point.
    return perform(monitoringOperations().retrieve,
                   ProviderRequest{.url = Url::sectionMonitoringTable(sectionId), .query = std::move(query)});
}

QCoro::Task<ProviderReply> MonitoringTableProvider::updateMonitoringTableParameterValue(QString dayText,
                                                                                        QJsonObject body,
                                                                                        QString tableId,
                                                                                        QString parameter) const
{
    monitoringDebug(u"updateMonitoringTableParameterValue monitoringTableId "_qs + tableId);
    monitoringDebug(u"updateMonitoringTableParameterValue parameter "_qs + parameter);
    monitoringDebug(u"updateMonitoringTableParameterValue day "_qs + dayText);
    // The body goes through MonitoringLog::body before it is written, as reply bodies do.
    monitoringDebug(u"updateMonitoringTableParameterValue mapper "_qs + MonitoringLog::body(body));
    // The table, the parameter and the day are all part of the address, and the body holds just
    // the value's data.
    return perform(monitoringOperations().updateValue,
                   ProviderRequest{.url = Url::monitoringTableEntryByDay(tableId, parameter, dayText), .body = body});
}

QCoro::Task<ProviderReply> MonitoringTableProvider::updateMonitoringTableKeyDate(QJsonObject body, QString tableId,
                                                                                 QString key) const
{
    // The key is part of the address, and no line is logged before sending.
    return perform(monitoringOperations().updateKeyDate,
                   ProviderRequest{.url = Url::monitoringTableKeyDateByParameter(tableId, key), .body = body});
}

QCoro::Task<ProviderReply> MonitoringTableProvider::createMonitoringTable(QJsonObject body) const
{
    // Posts to the collection's address, because there is no table id to name yet.
    return perform(monitoringOperations().create, ProviderRequest{.url = Url::monitoringTables(), .body = body});
}

QCoro::Task<ProviderReply> MonitoringTableProvider::updateMonitoringTableParameters(QString tableId,
                                                                                    QJsonObject body) const
{
    // Uses PUT on the table's own address, where the cell writes use POST on addresses below it.
    return perform(monitoringOperations().updateParameters, ProviderRequest{.url = Url::monitoringTableById(tableId), .body = body});
}

QCoro::Task<ProviderReply> MonitoringTableProvider::updateMonitoringTableParameterEntry(
    QString tableId, QString parameter, QString dayText, UpdateMonitoringTableParameterEntryRequest request,
    std::optional<CancelToken> cancelToken) const
{
    // Sent as a multipart form because new images travel together with the text fields.
    FormData form;
    form.addField(QStringLiteral("comment"), request.comment);
    form.addField(QStringLiteral("from_date"), request.range.fromText());
    // The end date is written in its exclusive form, unlike the start, so the two texts do not
    // follow one rule.
    form.addField(QStringLiteral("to_date"), request.range.exclusiveToText());
    // Each kept image adds another field of the same name. Two kept and one new image give two
    // image_urls fields and one new_images file; with none kept the field is absent.
    for (const QString &url : request.keptImageUrls)
        form.addField(QStringLiteral("image_urls"), url);
    for (const UniversalFile &file : request.newImages)
        form.addFile(QStringLiteral("new_images"), file.path(), file.name());
    // The form is moved into the request, and an absent cancel token leaves the upload without a
    // way to be cancelled.
    return perform(monitoringOperations().updateEntry,
                   ProviderRequest{.url = Url::monitoringTableEntryImagesByDay(tableId, parameter, dayText),
                                   .body = std::move(form),
                                   .cancelToken = std::move(cancelToken)});
}
