/*
 * Turns the replies to invitation requests into results. Creation goes through a ReplyMapping and
 * a reader, while acceptance checks the status itself and logs each step from the call to the
 * outcome.
 */
#include "common/domain/invitations/invitations_repository.h"

#include "common/data/log_redactor.h"
#include "common/data/reply_mapping.h"
#include "common/domain/reply_readers.h"
#include "common/domain/support/domain_log.h"
#include "common/domain/support/response_log.h"

namespace {

// Shared by both operations for statuses they do not accept.
const InvitationFailure invitationsServerError(InvitationFailureKind::serverError);

InviteEntry readInvite(const QJsonValue &body)
{
    return InviteEntry::fromJson(ReplyReaders::objectOf(body));
}

void invitationsLog(const QString &line)
{
    ResponseLog::line(lcCompanies(), line);
}

} // namespace

InvitationsRepository::InvitationsRepository(InvitationsProvider provider)
    : _provider(std::move(provider))
{
}

auto InvitationsRepository::createInvite(InviteCreateRequest request, QString companyId) const -> Outcome<InviteEntry>
{
    const QJsonObject body = request.toJson();
    const ProviderReply reply = co_await _provider.createInvite(body, companyId);
    // Both 200 and 201 count as created. A body that cannot be read as an invitation gives
    // invalidResponse, another status gives serverError.
    const ReplyMapping<InvitationFailure> mapping{
        .successStatuses = {200, 201},
        .invalidResponse = InvitationFailure(InvitationFailureKind::invalidResponse),
        .otherwise = invitationsServerError,
    };
    co_return resultOf<InviteEntry>(reply, mapping, &readInvite);
}

auto InvitationsRepository::acceptInvite(QString invitationId) const -> Outcome<void>
{
    const QString tag = QStringLiteral("[Invite][Repository] acceptInvite ");
    // The lines share one tag, so a single acceptance can be followed in the log by its invitation
    // id.
    invitationsLog(tag + QStringLiteral("called invitationId=") + invitationId);
    // In the response line a missing address is logged as an empty one and a missing body as the
    // word null.
    const ProviderReply reply = co_await _provider.acceptInvite(invitationId);
    // The address as LogRedactor shows addresses: without query values.
    invitationsLog(tag + QStringLiteral("response status=") + QString::number(reply.statusCode) + QStringLiteral(" uri=")
        + LogRedactor::address(reply.realUri.value_or(QString())) + QStringLiteral(" data=")
        + (reply.result ? ResponseLog::body(*reply.result) : QStringLiteral("null")));
    // The body plays no part in the decision: a 200 is a failure here even if it carries data.
    if (reply.statusCode == 204) {
        invitationsLog(tag + QStringLiteral("mapped to Success for invitationId=") + invitationId);
        co_return Result<void, InvitationFailure>::ok();
    }
    invitationsLog(tag + QStringLiteral("mapped to Failure for invitationId=") + invitationId);
    co_return Failure<InvitationFailure>{invitationsServerError};
}
