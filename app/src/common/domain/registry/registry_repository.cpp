/*
 * Turns models into request bodies and the farm service's replies into registries or a
 * RegistryFailure. A call logs what it sends, except for the retrieval, then awaits the provider;
 * registryResult first sorts the reply by the operation's status mapping and only then reads the
 * body with the reader chosen for that operation. The mappings live in one static table that
 * pending calls point to. Deleting has no value to read, so it goes through resultOf instead.
 */
#include "common/domain/registry/registry_repository.h"

#include "common/data/reply_mapping.h"
#include "common/domain/farm_resources_log.h"
#include "common/domain/read_guard.h"
#include "common/domain/reply_readers.h"
#include "common/models/json_read.h"

namespace {

RegistryFailure registryServerError(QStringView message)
{
    return RegistryFailure(RegistryFailureKind::serverError, message);
}

const RegistryFailure registryInvalidResponse(RegistryFailureKind::invalidResponse, RegistryFailure::incorrectResponse);

ReplyMapping<RegistryFailure> registryMapping(QList<int> successStatuses, QStringView failedText)
{
    return ReplyMapping<RegistryFailure>{.successStatuses = std::move(successStatuses),
                   .invalidResponse = registryInvalidResponse,
                   .otherwise = registryServerError(failedText)};
}

// Takes the mapping by value and returns it, so calls can be nested while the table is being
// built.
ReplyMapping<RegistryFailure> withStatus(ReplyMapping<RegistryFailure> mapping, int status, QStringView failedText)
{
    mapping.statusFailures.append({status, registryServerError(failedText)});
    return mapping;
}

// Every 4xx answer (499 is a cancelled request, not an answer) as a refusal.
ReplyMapping<RegistryFailure> withRefusals(ReplyMapping<RegistryFailure> mapping)
{
    // Adds 99 rows, for 400 to 498. A 422 gets updateRowRefused, while 499 and 500 have no row and
    // get updateRowFailed. RegistryFailure::isRefusal compares exactly this text, so giving it to
    // another status would make that status count as a refusal.
    for (int status = 400; status < 499; ++status)
        mapping = withStatus(std::move(mapping), status, RegistryFailure::updateRowRefused);
    return mapping;
}

// The repository side of each operation, as data.
struct RegistryMappings {
    // A 404 names itself, so that the tab tells an area without a registry from a failure.
    ReplyMapping<RegistryFailure> retrieveRegistry = withStatus(registryMapping({200}, u"Ошибка при получении регистра"), 404,
                                          u"Регистр не найден (404)");
    ReplyMapping<RegistryFailure> createRegistry = registryMapping({200, 201}, u"Ошибка при создании регистра");
    ReplyMapping<RegistryFailure> addRows = registryMapping({200, 201}, u"Ошибка при добавлении строк");
    // A 204 has no body, so no result is required and no invalidResponse is set.
    ReplyMapping<RegistryFailure> deleteRows{.successStatuses = {204}, .resultRequired = false, .otherwise = registryServerError(u"Ошибка при удалении строк")};
    ReplyMapping<RegistryFailure> updateSectorType = registryMapping({200, 201}, u"Ошибка при обновлении типа сектора");
    ReplyMapping<RegistryFailure> updateColumns = registryMapping({200, 201}, u"Ошибка при добавлении колонки");
    ReplyMapping<RegistryFailure> updateRow = withRefusals(registryMapping({200}, RegistryFailure::updateRowFailed));
};

const RegistryMappings &registryMappings()
{
    // loggedResult keeps a pointer to a row of this table while it is suspended, so the table must
    // outlive every call; a local copy would leave that pointer dangling.
    static const RegistryMappings table;
    return table;
}

void registryLogLine(const QString &line)
{
    FarmLog::debug(lcRegistry, line);
}

// Converts a reply whose value is read by read; a fault while reading is logged.
template<typename T, typename Read>
Result<T, RegistryFailure> registryResult(const ProviderReply &received, const ReplyMapping<RegistryFailure> &mapping, Read read)
{
    // Must come before failureOf, which would otherwise see a null body as a result that is
    // present.
    const ProviderReply reply = withNullResultAbsent(received);
    // The status is judged first, so the body of an error answer is never passed to read.
    if (std::optional<RegistryFailure> failed = failureOf(reply, mapping))
        return Failure<RegistryFailure>{std::move(*failed)};
    // The fault's text goes only to the log; the caller gets the general incorrectResponse
    // message.
    return readGuarded<T, RegistryFailure>(reply, read, [](const QString &fault) {
        registryLogLine(u"RegistryModel.fromJson error "_qs + fault);
        return registryInvalidResponse;
    });
}

RegistryModel readRegistry(const QJsonValue &body)
{
    return RegistryModel::fromJson(ReplyReaders::objectOf(body));
}

// A registry under "registry" when the body has one there, else the body itself.
RegistryModel readWrappedOrBare(const QJsonValue &body)
{
    // toObject gives an empty object for a body that is not one, so the lookup finds nothing and
    // the body itself goes on to readRegistry.
    const QJsonValue wrapped = body.toObject().value(QStringLiteral("registry"));
    return readRegistry(JsonRead::isAbsent(wrapped) ? body : wrapped);
}

// The registry under "registry"; none when it is absent or null.
std::optional<RegistryModel> readRetrieved(const QJsonValue &body)
{
    const QJsonValue registry = ReplyReaders::objectOf(body).value(QStringLiteral("registry"));
    // This is a success without a registry, unlike a 404, which the mapping turns into a failure.
    if (JsonRead::isAbsent(registry))
        return std::nullopt;
    return readRegistry(registry);
}

// "<name> registryId=<id> body=<body>": the line of a change before it is sent.
void logChange(const char *name, const QString &registryId, const QJsonObject &body)
{
    registryLogLine(QString::fromUtf8(name) + u" registryId="_qs + registryId + u" body="_qs + FarmLog::body(body));
}

using LogWriter = void (*)(FarmLog::Category, const QString &);

// Awaits the call, writes "<prefix> status <status>" and "<prefix> data <result>" (to the
// developer log unless another writer is given), and converts the reply.
template<typename T, typename Read>
QCoro::Task<Result<T, RegistryFailure>> loggedResult(const char *prefix, QCoro::Task<ProviderReply> pending,
                                                     const ReplyMapping<RegistryFailure> *mapping, Read read,
                                                     LogWriter write = &FarmLog::debug)
{
    // A QCoro task can be moved but not copied, and this coroutine owns it through its by-value
    // parameter, so it lives as long as the wait.
    const ProviderReply reply = co_await std::move(pending);
    // Both lines are written before the conversion, so the status and the data are in the log even
    // when reading the body fails.
    write(lcRegistry, QString::fromUtf8(prefix) + u" status "_qs + QString::number(reply.statusCode));
    write(lcRegistry, QString::fromUtf8(prefix) + u" data "_qs + FarmLog::result(reply.result));
    co_return registryResult<T>(reply, *mapping, read);
}

} // namespace

RegistryRepository::RegistryRepository(RegistryProvider provider)
    : _provider(std::move(provider))
{
}

auto RegistryRepository::retrieveRegistry(QString growingAreaId) const -> Outcome<std::optional<RegistryModel>>
{
    // The only call here that logs neither its request nor its status; a fault while reading is
    // still logged by registryResult.
    auto pending = _provider.retrieveRegistry(growingAreaId);
    const ProviderReply reply = co_await std::move(pending);
    co_return registryResult<std::optional<RegistryModel>>(reply, registryMappings().retrieveRegistry, readRetrieved);
}

auto RegistryRepository::createRegistry(CreateRegistryModel model) const -> Outcome<RegistryModel>
{
    const QJsonObject body = model.toJson();
    registryLogLine(u"createRegistry repo model.toJson "_qs + FarmLog::body(body));
    // This method is not a coroutine itself: the body is built and logged during the call, and the
    // returned task belongs to loggedResult, which holds no reference to the locals here.
    return loggedResult<RegistryModel>("createRegistry repo", _provider.createRegistry(body), &registryMappings().createRegistry,
                                       readRegistry);
}

auto RegistryRepository::addRows(AddRowsModel model, QString registryId) const -> Outcome<RegistryModel>
{
    const QJsonObject body = model.toJson();
    logChange("addRows", registryId, body);
    return loggedResult<RegistryModel>("addRows", _provider.addRows(body, registryId), &registryMappings().addRows, readRegistry);
}

auto RegistryRepository::deleteRows(DeleteRowsModel model, QString registryId) const -> Outcome<void>
{
    const QJsonObject body = model.toJson();
    logChange("deleteRows", registryId, body);
    auto pending = _provider.deleteRows(body, registryId);
    const ProviderReply reply = co_await std::move(pending);
    // Only the status is logged, since the mapping needs no result.
    registryLogLine(u"deleteRows status "_qs + QString::number(reply.statusCode));
    co_return resultOf(reply, registryMappings().deleteRows);
}

auto RegistryRepository::updateSectorType(UpdateSectorTypeModel model, QString registryId) const
    -> Outcome<RegistryModel>
{
    const QJsonObject body = model.toJson();
    logChange("updateSectorType", registryId, body);
    // This answer may hold the registry under "registry" or be the registry itself, so it has a
    // reader of its own; the other changes expect the bare form.
    return loggedResult<RegistryModel>("updateSectorType", _provider.updateSectorType(body, registryId),
                                       &registryMappings().updateSectorType, readWrappedOrBare);
}

auto RegistryRepository::updateColumns(UpdateColumnsModel model, QString registryId) const -> Outcome<RegistryModel>
{
    const QJsonObject body = model.toJson();
    logChange("updateColumns", registryId, body);
    return loggedResult<RegistryModel>("updateColumns", _provider.updateColumns(body, registryId),
                                       &registryMappings().updateColumns, readRegistry);
}

auto RegistryRepository::updateRow(QString registryId, int index, UpdateRegistryRowModel model) const
    -> Outcome<RegistryModel>
{
    const QJsonObject body = model.toJson();
    // Written to the console rather than the debug log, like the status and data lines of the same
    // call, for which the console writer is passed below.
    FarmLog::console(lcRegistry, u"updateRow registryId="_qs + registryId + u" index="_qs + QString::number(index)
                                     + u" body="_qs + FarmLog::body(body));
    // Success is 200 alone here, while the other calls that change and return a registry also take
    // 201.
    return loggedResult<RegistryModel>("updateRow", _provider.updateRow(registryId, index, body), &registryMappings().updateRow,
                                       readRegistry, &FarmLog::console);
}
