#pragma once

#include "common/models/company_user_model.h"

#include <QCoroTask>
#include <QHash>
#include <QString>

#include <optional>

// For each company, the executor last picked in the schedule date picker, so that the picker
// can offer that person again. Kept in memory and in the "tasks_last_executor_cache" box (one
// record per company, overwritten by every save), so it survives restarts. One instance per
// process.
class LastSelectedExecutorCacheRepository {
public:
    static LastSelectedExecutorCacheRepository &instance();

    QCoro::Task<> preloadForCurrentCompany();
    QCoro::Task<std::optional<Me>> readForCompany(QString companyId);
    QCoro::Task<std::optional<Me>> readForCurrentCompany();
    // Nothing without a company id, a user id or an e-mail.
    QCoro::Task<> saveForCompany(QString companyId, Me user);
    QCoro::Task<> saveForCurrentCompany(Me user);

    // Forgets what memory holds (the box stays): a new process, for the tests.
    void forgetMemory() { _memory.clear(); }

private:
    static std::optional<QString> _currentCompanyId();

    QHash<QString, Me> _memory;
};
