/*
 * Keeps short user data in a hash keyed by id and asks the repository only for ids the hash lacks.
 * The bulk path narrows a task list to distinct ids, drops the cached ones and sends one request;
 * the single path answers from the hash or joins the look-up already running for that id. Both
 * publish what they get through store, and both test the alive guard after their await before
 * touching a member.
 */
#include "inner_page/page/tasks_for_employee/application/additional_user_data_cache_controller.h"

#include "common/data/api_client.h"
#include "common/domain/additional_data/additional_users_repository.h"

AdditionalUserDataCacheController::AdditionalUserDataCacheController(RetryOptions retryOptions)
    : _retryOptions(std::move(retryOptions))
{
}

AdditionalUserDataCacheController::~AdditionalUserDataCacheController() = default;

AdditionalUsersRepository AdditionalUserDataCacheController::_repository() const
{
    return AdditionalUsersRepository(AdditionalUsersProvider(ApiClient::instance().httpClient(), _retryOptions));
}

QList<QString> AdditionalUserDataCacheController::userIdsOf(const QList<Task> &tasks)
{
    QList<QString> ids;
    // A list with a contains check keeps the order of first mention: a task by "a" with deadlines
    // for "b", "a" and nobody gives [a, b], the missing assignee arriving as an empty id that is
    // dropped here.
    const auto add = [&ids](const QString &id) {
        if (!id.isEmpty() && !ids.contains(id))
            ids.append(id);
    };
    for (const Task &task : tasks) {
        add(task.authorId);
        for (const TaskDeadline &deadline : task.schedule)
            add(deadline.assigneeId.value_or(QString()));
    }
    return ids;
}

QCoro::Task<> AdditionalUserDataCacheController::preloadUsersFromTasks(QList<Task> tasks)
{
    QList<QString> ids = userIdsOf(tasks);
    if (ids.isEmpty())
        co_return;
    auto preloading = preloadUsers(std::move(ids));
    co_await std::move(preloading);
}

QCoro::Task<> AdditionalUserDataCacheController::preloadUsers(QList<QString> userIds)
{
    QList<QString> missing;
    const auto cached = usersById.value();
    for (const QString &id : userIds) {
        // The second test drops repeats within the call: with "a" cached, [a, b, b] asks for [b]
        // alone.
        if (!cached.contains(id) && !missing.contains(id))
            missing.append(id);
    }
    if (missing.isEmpty())
        co_return;
    const auto alive = aliveGuard();
    auto pending = _repository().getUsersByIds(missing);
    const auto result = co_await std::move(pending);
    // The guard comes first because the controller may have gone while the request ran, and store
    // writes to its members.
    if (!alive() || result.isFailure())
        co_return;
    store(result.value());
}

QCoro::Task<std::optional<AdditionalUserDataShort>>
AdditionalUserDataCacheController::fetchUser(std::optional<QString> userId)
{
    if (!userId)
        co_return std::nullopt;
    const auto cached = usersById.value();
    if (const auto found = cached.constFind(*userId); found != cached.cend())
        co_return std::optional(*found);
    auto &slot = _lookups[*userId];
    if (!slot)
        slot = std::make_shared<SharedResult<std::optional<AdditionalUserDataShort>>>();
    // A copy of the pointer, not the reference: lookUp removes the entry from the hash before this
    // coroutine resumes, which would leave the reference dangling, while the copy keeps the shared
    // result alive.
    const std::shared_ptr<SharedResult<std::optional<AdditionalUserDataShort>>> shared = slot;
    auto operation = [this, id = *userId] { return lookUp(id); };
    std::optional<AdditionalUserDataShort> user = co_await shared->run(std::move(operation));
    co_return user;
}

QCoro::Task<std::optional<AdditionalUserDataShort>> AdditionalUserDataCacheController::lookUp(QString userId)
{
    const auto alive = aliveGuard();
    const QList<QString> ids{userId};
    auto pending = _repository().getUsersByIds(ids);
    const auto result = co_await std::move(pending);
    if (!alive())
        co_return std::nullopt;
    // Removed before the outcome is examined, so a failure leaves nothing to join and the next
    // fetchUser starts a fresh request.
    _lookups.remove(userId);
    if (result.isFailure() || result.value().isEmpty())
        co_return std::nullopt;
    const AdditionalUserDataShort first = result.value().first();
    store({first});
    co_return first;
}

void AdditionalUserDataCacheController::clearCache()
{
    // Running look-ups are not stopped; one that ends after this puts its user back into the hash.
    usersById = QHash<QString, AdditionalUserDataShort>();
}

void AdditionalUserDataCacheController::store(const QList<AdditionalUserDataShort> &users)
{
    if (users.isEmpty())
        return;
    // The batch is merged into a copy and assigned once, so observers are notified for the whole
    // batch and not for each user; an id already held gets the newer data.
    auto updated = usersById.value();
    for (const AdditionalUserDataShort &user : users)
        updated.insert(user.id, user);
    usersById = updated;
}
