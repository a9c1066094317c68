// The task user caches: the user data looked up once per id (until cleared), the journal's
// load waiting for its users, and the executor remembered per company across instances.

#include "journal_fixture.h"
#include "test_main.h"

#include "common/database/data_repository.h"
#include "inner_page/page/tasks_for_employee/application/additional_user_data_cache_controller.h"
#include "inner_page/page/tasks_for_employee/application/last_selected_executor_cache_repository.h"

namespace task_caches_test {

using namespace std::chrono_literals;
using namespace journal_records;

namespace {

// The scripted replies and the request counts both key on this one path, so every user lookup in
// these tests is seen whether it comes from the cache directly or from the journal's load.
const QString usersPath = QStringLiteral("/auth/api/v1/users");

// Gives each id a record whose name is derived from it, so "u1" becomes "Name u1" and a test can
// tell which record came back. An empty list gives an empty "users" array, which stands for a user
// the backend does not know.
QJsonObject usersReply(const QStringList &ids)
{
    QJsonArray users;
    for (const QString &id : ids)
        users.append(QJsonObject{{"id", id}, {"name", "Name " + id}, {"avatar_url", QJsonValue::Null}});
    return {{"users", users}};
}

} // namespace

// Each test gets a new fixture and a new cache controller, while the directory for the stored
// boxes spans the whole run.
class TaskCachesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<JournalFixture> _f;
    std::unique_ptr<TempAppDir> _boxesDir;
    // Not owned: the registry holds the controller. The pointer is valid from init() until
    // cleanup() removes the controller.
    AdditionalUserDataCacheController *_cache = nullptr;

    // Flattens the user_ids values over all requests in the order they were made. Two ids in one
    // request and one id in each of two requests give the same list, so tests that care about the
    // difference also compare the number of requests.
    QStringList askedIds() const
    {
        QStringList asked;
        for (const RecordedRequest &request : _f->requestsTo(usersPath)) {
            for (const auto &[key, value] : request.query) {
                if (key == u"user_ids")
                    asked.append(value);
            }
        }
        return asked;
    }

private slots:
    void initTestCase()
    {
        // The directory has to be in place before the read on the next line, the first use of the
        // repository in this run.
        _boxesDir = std::make_unique<TempAppDir>();
        (void)runTask(DataRepository::getLastSelectedTaskExecutor(QStringLiteral("-")));
    }
    void cleanupTestCase() { _boxesDir.reset(); }
    void init()
    {
        _f = std::make_unique<JournalFixture>();
        RetryOptions once;
        // With one attempt a failed request is not repeated, so the counts compared below are
        // lookups and not retries.
        once.maxAttempts = 1;
        _cache = InnerPageFixture::registry().put(std::make_unique<AdditionalUserDataCacheController>(once), {.permanent = true});
    }
    void cleanup()
    {
        // The controller was put as permanent, so its removal is forced. It goes before the
        // fixture whose backend it has been asking.
        InnerPageFixture::registry().remove<AdditionalUserDataCacheController>({}, Removal::Forced);
        _f.reset();
    }

    void cachedUsersAreNotAskedForAgainUntilCleared()
    {
        _f->backend.backend.on("GET", usersPath, reply(200, usersReply({"author-t1", "u1"})));
        // Authors and assignees once each; an empty author and deadlines without one add nothing.
        QJsonObject anonymous = taskJson("t2", {}, {}, {{"2024-05-01"}});
        // Replaces the author that taskJson() filled in, so t2 has neither an author nor an
        // assignee to look up.
        anonymous.insert("author_id", "");
        const QList<Task> tasks{task("t1", {}, {}, {{"2024-05-01", "u1"}, {"2024-05-02", "u1"}}), Task::fromJson(anonymous)};
        runTask(_cache->preloadUsersFromTasks(tasks));
        // t1 names author-t1 once and u1 in two deadlines, which makes two ids and not three.
        QCOMPARE(askedIds(), (QStringList{"author-t1", "u1"}));
        runTask(_cache->preloadUsersFromTasks(tasks));
        // The count is still one after the second preload, which also shows that both ids
        // travelled in a single request.
        QCOMPARE(_f->requestsTo(usersPath).size(), 1);
        const std::optional<AdditionalUserDataShort> cached = runTask(_cache->fetchUser(QStringLiteral("u1")));
        QCOMPARE(cached.value().name.value_or(QString()), QStringLiteral("Name u1"));
        // A single fetch is answered from what the preload stored, so the two ways in share one
        // cache.
        QCOMPARE(_f->requestsTo(usersPath).size(), 1);
        _cache->clearCache();
        runTask(_cache->preloadUsersFromTasks(tasks));
        QCOMPARE(_f->requestsTo(usersPath).size(), 2);
    }

    void unknownUserIsAskedForEveryTime()
    {
        _f->backend.backend.on("GET", usersPath, reply(200, usersReply({})));
        QVERIFY(!runTask(_cache->fetchUser(QStringLiteral("ghost"))).has_value());
        QVERIFY(!runTask(_cache->fetchUser(QStringLiteral("ghost"))).has_value());
        QVERIFY(!runTask(_cache->fetchUser(std::nullopt)).has_value());
        // An id missing from the reply is not remembered as absent: two fetches of "ghost" ask
        // twice. The fetch without an id asks nothing, so it adds no third entry.
        QCOMPARE(askedIds(), (QStringList{"ghost", "ghost"}));
    }

    void journalLoadWaitsForItsUsers()
    {
        _f->backend.backend.on("GET", tasksPath(), reply(200, tasksReply({taskJson("t1")})));
        // The delay opens a window in which the tasks have arrived but their users have not;
        // without it the loading flag could drop before it is checked.
        _f->backend.backend.on("GET", usersPath, reply(200, usersReply({"author-t1"})).delayed(400ms));
        auto *journal = _f->openJournal();
        // Started without waiting, so the state in the middle of the load can be observed.
        const Running loading(journal->generateListOfTasks());
        QTRY_COMPARE(journal->tasks.value().size(), 1);
        QVERIFY(journal->isTasksLoading.value());
        QVERIFY(loading.wait());
        QVERIFY(!journal->isTasksLoading.value());
        QVERIFY(_cache->usersById.value().contains(QStringLiteral("author-t1")));
    }

    void executorRememberedPerCompany()
    {
        LastSelectedExecutorCacheRepository &executors = LastSelectedExecutorCacheRepository::instance();
        Me ann = Me::fromClearJson(QJsonObject{{"id", "u1"}, {"email", "ann@farm.test"}});
        runTask(executors.saveForCompany(QStringLiteral("A"), ann));
        // An executor with an empty email is saved for B, and the read further down finds nothing
        // there.
        Me noMail = Me::fromClearJson(QJsonObject{{"id", "u2"}, {"email", ""}});
        runTask(executors.saveForCompany(QStringLiteral("B"), noMail));
        // A new process: memory is empty, the box is not.
        executors.forgetMemory();
        const std::optional<Me> forA = runTask(executors.readForCompany(QStringLiteral("A")));
        QCOMPARE(forA.value().id, QStringLiteral("u1"));
        QCOMPARE(forA.value().email, QStringLiteral("ann@farm.test"));
        QVERIFY(!forA.value().name.has_value());
        QVERIFY(!runTask(executors.readForCompany(QStringLiteral("B"))).has_value());
        // The current company is the main menu's; none selected: nothing is read or saved.
        _f->companyId = QStringLiteral("A");
        QCOMPARE(runTask(executors.readForCurrentCompany()).value().id, QStringLiteral("u1"));
        _f->companyId.clear();
        QVERIFY(!runTask(executors.readForCurrentCompany()).has_value());
        // The repository is one instance for the whole process, so what this test read back must
        // not stay in its memory.
        executors.forgetMemory();
    }
};

ZELVANE_TEST_MAIN(TaskCachesTest)

} // namespace task_caches_test

#include "task_caches_test.moc"
