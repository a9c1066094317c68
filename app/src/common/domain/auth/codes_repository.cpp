/*
 * Turns the provider's replies to one-time code requests into success or a CodesFailure. Each
 * method sends its body, awaits the reply and reads the status through its own mapping. Since a
 * success carries no value, the mappings need no result in the reply. A status that a mapping
 * doesn't list becomes ServerError with that mapping's text, and this includes 200, which the
 * provider accepts.
 */
#include "common/domain/auth/codes_repository.h"

#include "common/data/reply_mapping.h"
#include "common/domain/support/domain_log.h"
#include "common/domain/support/response_log.h"

namespace {

CodesFailure codesServerError(QStringView text)
{
    return CodesFailure(CodesFailureKind::serverError, text);
}

// Shared by the registration and e-mail mappings, which copy it when the table is built.
const CodesFailure codesForbidden(CodesFailureKind::forbiddenAccess);

struct CodesMappings {
    // 201 is a success, 403 is ForbiddenAccess, and anything else, such as 200 or 500, is
    // ServerError with the registration text.
    ReplyMapping<CodesFailure> registration{
        .successStatuses = {201},
        .resultRequired = false,
        .statusFailures = {{403, codesForbidden}},
        .otherwise = codesServerError(CodesFailure::registrationFailed),
    };
    // Unlike registration, a 401 counts as forbidden here too.
    ReplyMapping<CodesFailure> changeEmail{
        .successStatuses = {201},
        .resultRequired = false,
        .statusFailures = {{401, codesForbidden}, {403, codesForbidden}},
        .otherwise = codesServerError(CodesFailure::registrationFailed),
    };
    // No status is singled out: everything but 201 gives the same ServerError, so callers can't
    // learn the cause from it.
    ReplyMapping<CodesFailure> changePassword{
        .successStatuses = {201},
        .resultRequired = false,
        .otherwise = codesServerError(CodesFailure::changePasswordFailed),
    };
    // 499 gives ServerError "cancelled", 404 gives InvalidResponse for an unknown company, and 500
    // gives ServerError with the deletion text. Without the cancel test a 499 would fall to
    // otherwise and look like a failed request.
    ReplyMapping<CodesFailure> companyDeletion{
        .cancelTest = CancelTest::status499,
        .cancelled = codesServerError(CodesFailure::cancelled),
        .successStatuses = {201},
        .resultRequired = false,
        .statusFailures = {{404, CodesFailure(CodesFailureKind::invalidResponse)}},
        .otherwise = codesServerError(CodesFailure::companyDeletionFailed),
    };
};

const CodesMappings &codesMappings()
{
    static const CodesMappings table;
    return table;
}

} // namespace

CodesRepository::CodesRepository(CodesProvider provider)
    : _provider(std::move(provider))
{
}

// The return type is written after the name because Outcome is a member alias, found unqualified
// just in that position.
auto CodesRepository::registration(RegistrationUser user) const -> Outcome<void>
{
    const QJsonObject body = user.toRegistrationJson();
    const ProviderReply reply = co_await _provider.registration(body);
    co_return resultOf(reply, codesMappings().registration);
}

auto CodesRepository::changeEmail(RegistrationUser user) const -> Outcome<void>
{
    // Same body as for registration; the provider method chosen decides which address and checks
    // apply.
    const QJsonObject body = user.toRegistrationJson();
    const ProviderReply reply = co_await _provider.changeEmail(body);
    ResponseLog::line(lcAuth(), QStringLiteral("CodesRepository status ") + QString::number(reply.statusCode));
    co_return resultOf(reply, codesMappings().changeEmail);
}

auto CodesRepository::changePassword(QJsonObject body) const -> Outcome<void>
{
    const ProviderReply reply = co_await _provider.changePassword(body);
    co_return resultOf(reply, codesMappings().changePassword);
}

auto CodesRepository::companyDeletion(QJsonObject body, std::optional<CancelToken> cancelToken) const -> Outcome<void>
{
    // The token is moved on, so it must not be used here after this call.
    const ProviderReply reply = co_await _provider.companyDeletion(body, std::move(cancelToken));
    co_return resultOf(reply, codesMappings().companyDeletion);
}
