#include "common/domain/registry/registry_repository.h"

#include "common/data/reply_mapping.h"
#include "common/domain/farm_resources_log.h"
#include "common/domain/read_guard.h"
#include "common/domain/reply_readers.h"
#include "common/models/json_read.h"

namespace {

using Kind = RegistryFailureKind;
using Mapping = ReplyMapping<RegistryFailure>;

RegistryFailure serverError(QStringView message)
{
    return RegistryFailure(Kind::serverError, message);
}

const RegistryFailure invalidResponse(Kind::invalidResponse, RegistryFailure::incorrectResponse);

Mapping registryMapping(QList<int> successStatuses, QStringView failedText)
{
    return Mapping{.successStatuses = std::move(successStatuses),
                   .invalidResponse = invalidResponse,
                   .otherwise = serverError(failedText)};
}

Mapping withStatus(Mapping mapping, int status, QStringView failedText)
{
    mapping.statusFailures.append({status, serverError(failedText)});
    return mapping;
}

// The repository side of each operation, as data.
struct Mappings {
    // A 404 names itself, so that the tab tells an area without a registry from a failure.
    Mapping retrieveRegistry = withStatus(registryMapping({200}, u"Ошибка при получении регистра"), 404,
                                          u"Регистр не найден (404)");
    Mapping createRegistry = registryMapping({200, 201}, u"Ошибка при создании регистра");
    Mapping addRows = registryMapping({200, 201}, u"Ошибка при добавлении строк");
    Mapping deleteRows{.successStatuses = {204}, .resultRequired = false, .otherwise = serverError(u"Ошибка при удалении строк")};
    Mapping updateSectorType = registryMapping({200, 201}, u"Ошибка при обновлении типа сектора");
    Mapping updateColumns = registryMapping({200, 201}, u"Ошибка при добавлении колонки");
    Mapping updateRow = registryMapping({200}, RegistryFailure::updateRowFailed);
};

const Mappings &mappings()
{
    static const Mappings table;
    return table;
}

void logLine(const QString &line)
{
    FarmLog::debug(lcRegistry, line);
}

// Converts a reply whose value is read by read; a fault while reading is logged.
template<typename T, typename Read>
Result<T, RegistryFailure> registryResult(const ProviderReply &received, const Mapping &mapping, Read read)
{
    const ProviderReply reply = withNullResultAbsent(received);
    if (std::optional<RegistryFailure> failed = failureOf(reply, mapping))
        return Failure<RegistryFailure>{std::move(*failed)};
    return readGuarded<T, RegistryFailure>(reply, read, [](const QString &fault) {
        logLine(u"RegistryModel.fromJson error "_qs + fault);
        return invalidResponse;
    });
}

RegistryModel readRegistry(const QJsonValue &body)
{
    return RegistryModel::fromJson(ReplyReaders::objectOf(body));
}

// A registry under "registry" when the body has one there, else the body itself.
RegistryModel readWrappedOrBare(const QJsonValue &body)
{
    const QJsonValue wrapped = body.toObject().value(QStringLiteral("registry"));
    return readRegistry(JsonRead::isAbsent(wrapped) ? body : wrapped);
}

// The registry under "registry"; none when it is absent or null.
std::optional<RegistryModel> readRetrieved(const QJsonValue &body)
{
    const QJsonValue registry = ReplyReaders::objectOf(body).value(QStringLiteral("registry"));
    if (JsonRead::isAbsent(registry))
        return std::nullopt;
    return readRegistry(registry);
}

// "<name> registryId=<id> body=<body>": the line of a change before it is sent.
void logChange(const char *name, const QString &registryId, const QJsonObject &body)
{
    logLine(QString::fromUtf8(name) + u" registryId="_qs + registryId + u" body="_qs + FarmLog::body(body));
}

using LogWriter = void (*)(FarmLog::Category, const QString &);

// Awaits the call, writes "<prefix> status <status>" and "<prefix> data <result>" (to the
// developer log unless another writer is given), and converts the reply.
template<typename T, typename Read>
QCoro::Task<Result<T, RegistryFailure>> loggedResult(const char *prefix, QCoro::Task<ProviderReply> pending,
                                                     const Mapping *mapping, Read read,
                                                     LogWriter write = &FarmLog::debug)
{
    const ProviderReply reply = co_await std::move(pending);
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
    auto pending = _provider.retrieveRegistry(growingAreaId);
    const ProviderReply reply = co_await std::move(pending);
    co_return registryResult<std::optional<RegistryModel>>(reply, mappings().retrieveRegistry, readRetrieved);
}

auto RegistryRepository::createRegistry(CreateRegistryModel model) const -> Outcome<RegistryModel>
{
    const QJsonObject body = model.toJson();
    logLine(u"createRegistry repo model.toJson "_qs + FarmLog::body(body));
    return loggedResult<RegistryModel>("createRegistry repo", _provider.createRegistry(body), &mappings().createRegistry,
                                       readRegistry);
}

auto RegistryRepository::addRows(AddRowsModel model, QString registryId) const -> Outcome<RegistryModel>
{
    const QJsonObject body = model.toJson();
    logChange("addRows", registryId, body);
    return loggedResult<RegistryModel>("addRows", _provider.addRows(body, registryId), &mappings().addRows, readRegistry);
}

auto RegistryRepository::deleteRows(DeleteRowsModel model, QString registryId) const -> Outcome<void>
{
    const QJsonObject body = model.toJson();
    logChange("deleteRows", registryId, body);
    auto pending = _provider.deleteRows(body, registryId);
    const ProviderReply reply = co_await std::move(pending);
    logLine(u"deleteRows status "_qs + QString::number(reply.statusCode));
    co_return resultOf(reply, mappings().deleteRows);
}

auto RegistryRepository::updateSectorType(UpdateSectorTypeModel model, QString registryId) const
    -> Outcome<RegistryModel>
{
    const QJsonObject body = model.toJson();
    logChange("updateSectorType", registryId, body);
    return loggedResult<RegistryModel>("updateSectorType", _provider.updateSectorType(body, registryId),
                                       &mappings().updateSectorType, readWrappedOrBare);
}

auto RegistryRepository::updateColumns(UpdateColumnsModel model, QString registryId) const -> Outcome<RegistryModel>
{
    const QJsonObject body = model.toJson();
    logChange("updateColumns", registryId, body);
    return loggedResult<RegistryModel>("updateColumns", _provider.updateColumns(body, registryId),
                                       &mappings().updateColumns, readRegistry);
}

auto RegistryRepository::updateRow(QString registryId, int index, UpdateRegistryRowModel model) const
    -> Outcome<RegistryModel>
{
    const QJsonObject body = model.toJson();
    FarmLog::console(lcRegistry, u"updateRow registryId="_qs + registryId + u" index="_qs + QString::number(index)
                                     + u" body="_qs + FarmLog::body(body));
    return loggedResult<RegistryModel>("updateRow", _provider.updateRow(registryId, index, body), &mappings().updateRow,
                                       readRegistry, &FarmLog::console);
}
