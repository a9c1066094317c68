/*
 * Loads the selected company's staff into a CompanyBase and answers questions about that value.
 * The lookups take the company as an argument and keep no state here, so callers hold the result
 * of fetch and pass it back to member or candidates.
 */
#include "inner_page/page/tasks_for_employee/application/selected_company_staff.h"

#include "common/data/api_client.h"
#include "common/domain/companies/companies_repository.h"
#include "inner_page/page/tasks_for_employee/application/journal_hooks.h"

namespace SelectedCompanyStaff {

QCoro::Task<std::optional<CompanyBase>> fetch(RetryOptions retryOptions, QString previousEmail)
{
    const std::optional<CompanyShortBase> selected = JournalHooks::currentCompany();
    if (!selected)
        co_return std::nullopt;
    const CompaniesRepository repository(CompaniesProvider(ApiClient::instance().httpClient(), retryOptions));
    auto pending = repository.getCompanyStaff(selected->id);
    const auto result = co_await std::move(pending);
    // The selection is read again because it can change while the request is suspended. If company
    // A was selected at the start and B is now, A's staff is discarded.
    const std::optional<CompanyShortBase> now = JournalHooks::currentCompany();
    if (!result.isSuccess() || !now || now->id != selected->id)
        co_return std::nullopt;
    CompanyBase base;
    base.id = selected->id;
    base.name = selected->name;
    base.email = previousEmail;
    base.logoUrl = selected->logoUrl;
    base.isPrivateGardener = false;
    for (const CompanyStaffItem &item : result.value())
        base.roles.append(item.toRoleCompanyEntry());
    co_return base;
}

std::optional<Me> member(const std::optional<CompanyBase> &company, const std::optional<QString> &id)
{
    if (!company || !id || id->isEmpty())
        return std::nullopt;
    for (const RoleCompanyEntry &entry : company->roles) {
        if (entry.user && entry.user->id == *id)
            return entry.user;
    }
    return std::nullopt;
}

QList<Me> candidates(const std::optional<CompanyBase> &company, const QString &search)
{
    QList<Me> people;
    // The dereference below depends on membersMatching leaving out entries without a user; a
    // looser filter there would break this loop.
    for (const RoleCompanyEntry &entry : membersMatching(company, search))
        people.append(*entry.user);
    return people;
}

} // namespace SelectedCompanyStaff
