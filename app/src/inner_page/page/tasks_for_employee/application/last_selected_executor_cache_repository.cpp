/*
 * Looks up the last chosen executor per company in two steps, first the in-process hash and then
 * the stored record behind DataRepository. A stored record enters the hash once it has proved
 * usable, so later reads for that company skip storage. Saves update both places. The
 * current-company variants resolve the id through JournalHooks when they start and then hand over
 * to the per-company ones.
 */
#include "inner_page/page/tasks_for_employee/application/last_selected_executor_cache_repository.h"

#include "common/database/data_repository.h"
#include "inner_page/page/tasks_for_employee/application/journal_hooks.h"

#include <QJsonObject>

LastSelectedExecutorCacheRepository &LastSelectedExecutorCacheRepository::instance()
{
    static LastSelectedExecutorCacheRepository repository;
    return repository;
}

std::optional<QString> LastSelectedExecutorCacheRepository::_currentCompanyId()
{
    const std::optional<CompanyShortBase> company = JournalHooks::currentCompany();
    // An empty id counts as no company, so the callers need to test the optional alone.
    if (!company || company->id.isEmpty())
        return std::nullopt;
    return company->id;
}

QCoro::Task<> LastSelectedExecutorCacheRepository::preloadForCurrentCompany()
{
    // The person read is dropped; the call is made for its side effect of filling _memory.
    auto reading = readForCurrentCompany();
    (void)co_await std::move(reading);
}

QCoro::Task<std::optional<Me>> LastSelectedExecutorCacheRepository::readForCompany(QString companyId)
{
    if (const auto found = _memory.constFind(companyId); found != _memory.cend())
        co_return std::optional(*found);
    auto reading = DataRepository::getLastSelectedTaskExecutor(companyId);
    const std::optional<QVariantMap> record = co_await std::move(reading);
    // A miss is not remembered, so the next read asks storage again.
    if (!record)
        co_return std::nullopt;
    const QString id = record->value(QStringLiteral("EXECUTOR_ID")).toString();
    const QString email = record->value(QStringLiteral("EMAIL")).toString();
    // Both fields are required, matching what saveForCompany accepts; a partial record is treated
    // as none and stays out of the hash.
    if (id.isEmpty() || email.isEmpty())
        co_return std::nullopt;
    QJsonObject json{{QStringLiteral("id"), id}, {QStringLiteral("email"), email}};
    const QString name = record->value(QStringLiteral("NAME")).toString();
    const QString avatarUrl = record->value(QStringLiteral("AVATAR_URL")).toString();
    if (!name.isEmpty())
        json.insert(QStringLiteral("name"), name);
    if (!avatarUrl.isEmpty())
        json.insert(QStringLiteral("avatar_url"), avatarUrl);
    const Me user = Me::fromClearJson(json);
    _memory.insert(companyId, user);
    co_return user;
}

QCoro::Task<std::optional<Me>> LastSelectedExecutorCacheRepository::readForCurrentCompany()
{
    const std::optional<QString> companyId = _currentCompanyId();
    if (!companyId)
        co_return std::nullopt;
    auto reading = readForCompany(*companyId);
    co_return co_await std::move(reading);
}

QCoro::Task<> LastSelectedExecutorCacheRepository::saveForCompany(QString companyId, Me user)
{
    if (companyId.isEmpty() || user.id.isEmpty() || user.email.isEmpty())
        co_return;
    // Memory is updated before the first suspension, so a read during the storage write already
    // gets the new person.
    _memory.insert(companyId, user);
    auto saving = DataRepository::saveLastSelectedTaskExecutor(companyId, user.id, user.email, user.name, user.avatarUrl);
    co_await std::move(saving);
}

QCoro::Task<> LastSelectedExecutorCacheRepository::saveForCurrentCompany(Me user)
{
    const std::optional<QString> companyId = _currentCompanyId();
    if (!companyId)
        co_return;
    auto saving = saveForCompany(*companyId, std::move(user));
    co_await std::move(saving);
}
