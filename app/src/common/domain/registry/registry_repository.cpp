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

// The repository side of each operation, as data.
struct Mappings {
    Mapping retrieveRegistry = registryMapping({200}, u"Ошибка при получении регистра");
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
    auto pending = _provider.createRegistry(body);
    const ProviderReply reply = co_await std::move(pending);
    logLine(u"createRegistry repo status "_qs + QString::number(reply.statusCode));
    logLine(u"createRegistry repo data "_qs + FarmLog::result(reply.result));
    co_return registryResult<RegistryModel>(reply, mappings().createRegistry, readRegistry);
}

auto RegistryRepository::addRows(AddRowsModel model, QString registryId) const -> Outcome<RegistryModel>
{
    const QJsonObject body = model.toJson();
    logLine(u"addRows registryId="_qs + registryId + u" body="_qs + FarmLog::body(body));
    auto pending = _provider.addRows(body, registryId);
    const ProviderReply reply = co_await std::move(pending);
    logLine(u"addRows status "_qs + QString::number(reply.statusCode));
    logLine(u"addRows data "_qs + FarmLog::result(reply.result));
    co_return registryResult<RegistryModel>(reply, mappings().addRows, readRegistry);
}

auto RegistryRepository::deleteRows(DeleteRowsModel model, QString registryId) const -> Outcome<void>
{
    const QJsonObject body = model.toJson();
    logLine(u"deleteRows registryId="_qs + registryId + u" body="_qs + FarmLog::body(body));
    auto pending = _provider.deleteRows(body, registryId);
    const ProviderReply reply = co_await std::move(pending);
    logLine(u"deleteRows status "_qs + QString::number(reply.statusCode));
    co_return resultOf(reply, mappings().deleteRows);
}

auto RegistryRepository::updateSectorType(UpdateSectorTypeModel model, QString registryId) const
    -> Outcome<RegistryModel>
{
    const QJsonObject body = model.toJson();
    logLine(u"updateSectorType registryId="_qs + registryId + u" body="_qs + FarmLog::body(body));
    auto pending = _provider.updateSectorType(body, registryId);
    const ProviderReply reply = co_await std::move(pending);
    logLine(u"updateSectorType status "_qs + QString::number(reply.statusCode));
    logLine(u"updateSectorType data "_qs + FarmLog::result(reply.result));
    co_return registryResult<RegistryModel>(reply, mappings().updateSectorType, readWrappedOrBare);
}

auto RegistryRepository::updateColumns(UpdateColumnsModel model, QString registryId) const -> Outcome<RegistryModel>
{
    const QJsonObject body = model.toJson();
    logLine(u"updateColumns registryId="_qs + registryId + u" body="_qs + FarmLog::body(body));
    auto pending = _provider.updateColumns(body, registryId);
    const ProviderReply reply = co_await std::move(pending);
    logLine(u"updateColumns status "_qs + QString::number(reply.statusCode));
    logLine(u"updateColumns data "_qs + FarmLog::result(reply.result));
    co_return registryResult<RegistryModel>(reply, mappings().updateColumns, readRegistry);
}

auto RegistryRepository::updateRow(QString registryId, int index, UpdateRegistryRowModel model) const
    -> Outcome<RegistryModel>
{
    const QJsonObject body = model.toJson();
    FarmLog::console(lcRegistry, u"updateRow registryId="_qs + registryId + u" index="_qs + QString::number(index)
                                     + u" body="_qs + FarmLog::body(body));
    auto pending = _provider.updateRow(registryId, index, body);
    const ProviderReply reply = co_await std::move(pending);
    FarmLog::console(lcRegistry, u"updateRow status "_qs + QString::number(reply.statusCode));
    FarmLog::console(lcRegistry, u"updateRow data "_qs + FarmLog::result(reply.result));
    co_return registryResult<RegistryModel>(reply, mappings().updateRow, readRegistry);
}
