#pragma once

#include "common/data/result.h"
#include "common/domain/invitations/invitation_failure.h"
#include "common/domain/invitations/invitations_provider.h"
#include "common/models/company_user_model.h"

#include <QString>

// Invitations as results; never throws.
class InvitationsRepository {
public:
    explicit InvitationsRepository(InvitationsProvider provider);

    template<typename T>
    using Outcome = QCoro::Task<Result<T, InvitationFailure>>;

    // 200 or 201 with the invitation.
    Outcome<InviteEntry> createInvite(InviteCreateRequest request, QString companyId) const;
    // Only 204 is an acceptance.
    Outcome<void> acceptInvite(QString invitationId) const;

private:
    InvitationsProvider _provider;
};
