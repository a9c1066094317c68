#pragma once

#include "common/models/company_user_model.h"
#include "common/models/task_model.h"
#include "platform/async/retry.h"
#include "platform/async/shared_result.h"
#include "platform/controllers/controller.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QProperty>
#include <QString>

#include <memory>
#include <optional>

class AdditionalUsersRepository;

// The short data (name, avatar) of the users that tasks name by id: the authors and the
// assignees. Registered permanently at start and shared by every growing area; filled in
// bulk from the journal's task lists and one by one on a miss. A failed look-up is silent
// and remembers nothing, so the next one asks again.
class AdditionalUserDataCacheController : public Controller {
    Q_OBJECT
public:
    explicit AdditionalUserDataCacheController(RetryOptions retryOptions = {});
    ~AdditionalUserDataCacheController() override;

    // user id → short data; entries go only with clearCache.
    QProperty<QHash<QString, AdditionalUserDataShort>> usersById;

    // The distinct non-empty authors and assignees of the tasks, in one request for those
    // not cached yet.
    QCoro::Task<> preloadUsersFromTasks(QList<Task> tasks);
    QCoro::Task<> preloadUsers(QList<QString> userIds);
    // From the cache, else one request for that id; none for no id or a failed or empty reply.
    // Callers asking for an id whose request runs join it instead of sending another.
    QCoro::Task<std::optional<AdditionalUserDataShort>> fetchUser(std::optional<QString> userId);
    void clearCache();

    // The ids a task list names (authors, then the assignees of their deadlines), each once.
    static QList<QString> userIdsOf(const QList<Task> &tasks);

private:
    // Built per request on the backend client of the moment.
    AdditionalUsersRepository _repository() const;
    void store(const QList<AdditionalUserDataShort> &users);
    QCoro::Task<std::optional<AdditionalUserDataShort>> lookUp(QString userId);

    RetryOptions _retryOptions;
    // The request running for each id not cached yet.
    QHash<QString, std::shared_ptr<SharedResult<std::optional<AdditionalUserDataShort>>>> _lookups;
};
