#pragma once

#include "common/models/company_user_model.h"
#include "platform/async/retry.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// The staff the executor dialogs choose from, shared by the journal and the day list.
namespace SelectedCompanyStaff {

// The selected company with its staff as role entries, keeping `previousEmail`. None when no
// company is selected, the request fails, or the user left that company while it ran (its
// staff is not the new company's).
QCoro::Task<std::optional<CompanyBase>> fetch(RetryOptions retryOptions, QString previousEmail);

// The member whose user has the id; none without a company or an id.
std::optional<Me> member(const std::optional<CompanyBase> &company, const std::optional<QString> &id);

// The members with a user whose name (else e-mail) holds the search text, any case.
QList<Me> candidates(const std::optional<CompanyBase> &company, const QString &search);

} // namespace SelectedCompanyStaff
