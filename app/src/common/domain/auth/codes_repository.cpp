#include "common/domain/auth/codes_repository.h"

#include "common/data/reply_mapping.h"
#include "common/domain/support/domain_log.h"
#include "common/domain/support/response_log.h"

namespace {

using Kind = CodesFailureKind;
using Mapping = ReplyMapping<CodesFailure>;

CodesFailure serverError(QStringView text)
{
    return CodesFailure(Kind::serverError, text);
}

const CodesFailure forbidden(Kind::forbiddenAccess);

struct Mappings {
    Mapping registration{
        .successStatuses = {201},
        .resultRequired = false,
        .statusFailures = {{403, forbidden}},
        .otherwise = serverError(CodesFailure::registrationFailed),
    };
    Mapping changeEmail{
        .successStatuses = {201},
        .resultRequired = false,
        .statusFailures = {{401, forbidden}, {403, forbidden}},
        .otherwise = serverError(CodesFailure::registrationFailed),
    };
    Mapping changePassword{
        .successStatuses = {201},
        .resultRequired = false,
        .otherwise = serverError(CodesFailure::changePasswordFailed),
    };
    Mapping companyDeletion{
        .cancelTest = CancelTest::status499,
        .cancelled = serverError(CodesFailure::cancelled),
        .successStatuses = {201},
        .resultRequired = false,
        .statusFailures = {{404, CodesFailure(Kind::invalidResponse)}},
        .otherwise = serverError(CodesFailure::companyDeletionFailed),
    };
};

const Mappings &mappings()
{
    static const Mappings table;
    return table;
}

} // namespace

CodesRepository::CodesRepository(CodesProvider provider)
    : _provider(std::move(provider))
{
}

auto CodesRepository::registration(RegistrationUser user) const -> Outcome<void>
{
    const QJsonObject body = user.toRegistrationJson();
    const ProviderReply reply = co_await _provider.registration(body);
    co_return resultOf(reply, mappings().registration);
}

auto CodesRepository::changeEmail(RegistrationUser user) const -> Outcome<void>
{
    const QJsonObject body = user.toRegistrationJson();
    const ProviderReply reply = co_await _provider.changeEmail(body);
    ResponseLog::line(lcAuth(), QStringLiteral("CodesRepository status ") + QString::number(reply.statusCode));
    co_return resultOf(reply, mappings().changeEmail);
}

auto CodesRepository::changePassword(QJsonObject body) const -> Outcome<void>
{
    const ProviderReply reply = co_await _provider.changePassword(body);
    co_return resultOf(reply, mappings().changePassword);
}

auto CodesRepository::companyDeletion(QJsonObject body, std::optional<CancelToken> cancelToken) const -> Outcome<void>
{
    const ProviderReply reply = co_await _provider.companyDeletion(body, std::move(cancelToken));
    co_return resultOf(reply, mappings().companyDeletion);
}
