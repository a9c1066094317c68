/*
 * Turns one raw search reply into a page of variety records or a typed failure. The status is
 * judged first through the mapping, and the body is read only when no failure came out of that,
 * under a guard whose handler turns a reading fault into a failure value. Cancelling is handed to
 * the provider, which holds the token of the latest search, so no request state is kept here.
 */
#include "common/domain/varieties/varieties_repository.h"

#include "common/data/reply_mapping.h"
#include "common/domain/farm_resources_log.h"
#include "common/domain/read_guard.h"
#include "common/models/json_read.h"

#include <QJsonArray>

namespace {

// A reply that is not a page of varieties is the invalid response; a page with an element
// that cannot be read is the server error.
const ReplyMapping<VarietyFailure> &getVarietiesMapping()
{
    static const ReplyMapping<VarietyFailure> mapping{
        .cancelTest = CancelTest::status499,
        .cancelled = VarietyFailure(VarietyFailureKind::cancelled, VarietyFailure::cancelledText),
        .successStatuses = {200},
        .invalidResponse = VarietyFailure(VarietyFailureKind::invalidResponse, VarietyFailure::invalidFormat),
        .otherwise = VarietyFailure(VarietyFailureKind::invalidResponse, VarietyFailure::invalidFormat),
    };
    return mapping;
}

QList<VarietyModel> readPage(const QJsonValue &body)
{
    if (!body.isArray())
        JsonRead::fail(QStringLiteral("result"), QStringLiteral("a list"));
    QList<VarietyModel> varieties;
    // A page is all or nothing: an unreadable element ends the read, so no shortened list can skew
    // an offset counted from the loaded records.
    for (const QJsonValue &element : body.toArray())
        varieties.append(VarietyModel::fromJson(JsonRead::objectElement(element, QStringLiteral("result"))));
    return varieties;
}

} // namespace

VarietiesRepository::VarietiesRepository(VarietiesProvider provider)
    : _provider(std::move(provider))
{
}

QCoro::Task<Result<QList<VarietyModel>, VarietyFailure>> VarietiesRepository::getVarieties(QString searchText,
                                                                                           int offset) const
{
    auto pending = _provider.getVarieties(searchText, offset);
    const ProviderReply reply = co_await std::move(pending);
    FarmLog::console(lcVarieties, u"getVarieties status "_qs + QString::number(reply.statusCode));
    FarmLog::console(lcVarieties, u"getVarieties data "_qs + FarmLog::result(reply.result));
    // Has to come before the body is read: a reply with another status need not carry a list, and
    // a 499 must end as cancelled.
    if (std::optional<VarietyFailure> failed = failureOf(reply, getVarietiesMapping()))
        co_return Failure<VarietyFailure>{std::move(*failed)};
    co_return readGuarded<QList<VarietyModel>, VarietyFailure>(reply, readPage, [](const QString &fault) {
        FarmLog::console(lcVarieties, u"getVarieties error "_qs + fault);
        return VarietyFailure(VarietyFailureKind::serverError, VarietyFailure::getFailed);
    });
}

void VarietiesRepository::cancelFetch() const
{
    _provider.cancelRequest();
}
