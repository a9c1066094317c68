/*
 * Turns the provider's replies on tasks into records or TaskFailures and mirrors successful
 * changes into the offline snapshots. A TaskCall says for each operation which statuses succeed
 * and which failures are told apart; failureFor checks the reply against it, and a reader then
 * converts the body. Only after both steps succeed is a snapshot written, and its failure does not
 * alter the result. Operations that need the snapshot writer copy it before their first await, so
 * they can finish without the repository.
 */
#include "common/domain/tasks/tasks_repository.h"

#include "common/connectivity/network_status_getter.h"
#include "common/data/api_client.h"
#include "common/data/reply_mapping.h"
#include "common/domain/farm_resources_log.h"
#include "common/domain/images_upload_form.h"
#include "common/domain/read_guard.h"
#include "common/domain/reply_readers.h"
#include "common/models/json_read.h"

#include <QJsonArray>

namespace {

// The repository side of one operation, as data. The failure messages name the failed
// action and carry the status, so they are built from the reply.
struct TaskCall {
    // A view and not a string: it must point to a literal, as in the table below, because the text
    // is read long after the table was built.
    QStringView failedAction; // "Ошибка при закрытии задачи"
    QList<int> successStatuses;
    bool reportsCancel = false;   // 499: TaskRequestCancelled
    bool reportsNotFound = false; // 404: TaskNotFound
    // The server-error message also shows the response body and the transport failure
    // (the operations whose replies carry them).
    bool diagnosticMessage = false;
};

// Both ends are included, so statusRange(200, 299) gives 100 statuses. A first above last gives an
// empty list.
QList<int> statusRange(int first, int last)
{
    QList<int> statuses;
    for (int status = first; status <= last; ++status)
        statuses.append(status);
    return statuses;
}

// The rows are filled by position: failed action, success statuses, then the flags for
// cancellation, not found and the diagnostic message. The three flags are all bool, so reordering
// the fields of TaskCall would still compile and silently change what the rows mean.
struct Calls {
    TaskCall getTasks{u"Ошибка при получении задач", {200}, true};
    // A cancellation is not told apart here: a 499 would end as a server error with that code in
    // its message.
    TaskCall createTask{u"Ошибка при создании задачи", {201}, false, false, true};
    // Any 2xx status is a success, but the body must still be readable as a task.
    TaskCall updateTask{u"Ошибка при обновлении задачи", statusRange(200, 299), true, true, true};
    TaskCall updateTaskImages{u"Ошибка при обновлении фото", {200, 201}, true};
    // A list of exactly 204 is also what tells failureFor that no body is required; adding a
    // second status here would make a body necessary.
    TaskCall deleteTask{u"Ошибка при удалении задачи", {204}, true};
    TaskCall closeTask{u"Ошибка при закрытии задачи", {200}, true};
    TaskCall openTask{u"Ошибка при открытии задачи", {200}, true};
    // The one operation besides updateTask for which a 404 becomes the notFound failure.
    TaskCall rescheduleTaskDeadline{u"Ошибка при переносе дедлайна", {201}, false, true};
    TaskCall generateTasks{u"Ошибка при генерации задач", {201}};
};

// Built once at the first call. The rows are constant, so concurrent operations can read them
// together.
const Calls &calls()
{
    static const Calls table;
    return table;
}

TaskFailure tasksFailure(TaskFailureKind kind, QStringView message)
{
    return TaskFailure(kind, message);
}

// A closeTask reply with status 500 gives "Ошибка при закрытии задачи (код 500)". With
// diagnosticMessage the bracket also holds the response and the transport error, written as "null"
// when there is none.
TaskFailure tasksServerError(const TaskCall &call, const ProviderReply &reply)
{
    QString message = call.failedAction.toString() + u" (код "_qs + QString::number(reply.statusCode);
    if (call.diagnosticMessage) {
        message += u", response: "_qs + FarmLog::result(reply.result) + u", transportError: "_qs
            + reply.transportError.value_or(u"null"_qs);
    }
    // The bracket is closed here for both forms of the message.
    return tasksFailure(TaskFailureKind::serverError, message + u')');
}

// The failure of a reply that is no success; nothing for a success. An unreadable success
// body is the invalid response (plain message).
std::optional<TaskFailure> failureFor(const ProviderReply &reply, const TaskCall &call)
{
    // The mapping is built anew for each reply, because the text of its last failure contains that
    // reply's status. That text is therefore made for successful replies too.
    ReplyMapping<TaskFailure> mapping{
        .cancelTest = call.reportsCancel ? CancelTest::status499 : CancelTest::none,
        .cancelled = tasksFailure(TaskFailureKind::requestCancelled, TaskFailure::requestCancel),
        .successStatuses = call.successStatuses,
        .resultRequired = call.successStatuses != QList<int>{204},
        .invalidResponse = tasksFailure(TaskFailureKind::invalidResponse, TaskFailure::incorrectResponse),
        .otherwise = tasksServerError(call, reply),
    };
    // Without this entry a 404 falls to the server error: closeTask then reports "Ошибка при
    // закрытии задачи (код 404)".
    if (call.reportsNotFound)
        mapping.statusFailures.append({404, tasksFailure(TaskFailureKind::notFound, TaskFailure::taskNotFound)});
    // Judges the status and whether a result is there; reading the body into a record is the next
    // step, done by the callers.
    return ::failureOf(reply, mapping);
}

// "Некорректный ответ от сервера: <fault>. response: <body>"
TaskFailure detailedInvalidResponse(const QString &fault, const ProviderReply &reply)
{
    return tasksFailure(TaskFailureKind::invalidResponse,
                   TaskFailure::incorrectResponse.toString() + u": "_qs + fault + u". response: "_qs + FarmLog::result(reply.result));
}

// As failureFor, with the invalid response of an unreadable body in the detailed form.
std::optional<TaskFailure> detailedFailureFor(const ProviderReply &reply, const TaskCall &call)
{
    std::optional<TaskFailure> failed = failureFor(reply, call);
    // Only the invalid response is replaced by its detailed form. A cancellation, a 404 or a
    // server error passes through with the message it already has.
    if (failed && failed->is(TaskFailureKind::invalidResponse))
        return detailedInvalidResponse(u"the response body is not JSON"_qs, reply);
    return failed;
}

// Runs the reader under readGuarded and answers a fault with the plain invalid response. The
// fault's own text is dropped here; createTask and updateTask call readGuarded themselves to keep
// it.
template<typename T, typename Read>
Result<T, TaskFailure> readPlain(const ProviderReply &reply, Read read)
{
    return readGuarded<T, TaskFailure>(reply, read, [](const QString &) {
        return tasksFailure(TaskFailureKind::invalidResponse, TaskFailure::incorrectResponse);
    });
}

Task readTask(const QJsonValue &body)
{
    return Task::fromJson(ReplyReaders::objectOf(body));
}

QList<Task> readTaskList(const QJsonValue &body)
{
    return ReplyReaders::listUnder(body, QStringLiteral("tasks"), Task::fromJson);
}

// Accepts two shapes of reply. With an object under "task" that object is the task; otherwise the
// whole body is read as the task itself.
TaskUpdateResult readUpdateResult(const QJsonValue &body)
{
    const QJsonObject object = ReplyReaders::objectOf(body);
    const QJsonValue task = object.value(QStringLiteral("task"));
    const QJsonValue copied = object.value(QStringLiteral("copied_task"));
    TaskUpdateResult result{Task::fromJson(task.isObject() ? task.toObject() : object), std::nullopt};
    // The copy is optional: an absent, null or otherwise non-object "copied_task" leaves
    // copiedTask empty and is no fault.
    if (copied.isObject())
        result.copiedTask = Task::fromJson(copied.toObject());
    return result;
}

// The snapshot steps. They write only while a company is selected. The backend has made
// the change by the time they run, so a write that fails is logged and not reported: a
// failure would make the user repeat a change that was made.
QString selectedCompany()
{
    return NetworkStatusGetter::currentCompanyId().value();
}

void logSnapshotFailure(const char *operation, const QString &taskId, const std::exception &error)
{
    FarmLog::console(lcTasks, QString::fromUtf8(operation) + u" snapshot not written taskId="_qs + taskId
                                  + u" error="_qs + QString::fromUtf8(error.what()));
}

// The arguments are taken by value, so they live in the coroutine frame and stay valid across the
// awaits.
QCoro::Task<> syncTaskSnapshots(OfflineLocalRepositoryV2 writer, QList<Task> tasks, const char *operation)
{
    // Read once before the loop, so the tasks of one call all go under one company even if the
    // selection changes during a write.
    const QString companyId = selectedCompany();
    if (companyId.isEmpty())
        co_return;
    for (const Task &task : tasks) {
        // The try stands inside the loop: a task that cannot be written is logged and the next one
        // still gets its turn.
        try {
            auto writing = writer.upsertTaskSnapshot(companyId, task);
            co_await std::move(writing);
        } catch (const std::exception &error) {
            logSnapshotFailure(operation, task.id, error);
        }
    }
}

QCoro::Task<> removeTaskSnapshot(OfflineLocalRepositoryV2 writer, QString taskId)
{
    const QString companyId = selectedCompany();
    if (companyId.isEmpty())
        co_return;
    try {
        // Both the call and the await stand inside the try, so an exception from either one is
        // logged and does not reach deleteTask.
        auto writing = writer.deleteTaskForOfflineAction(companyId, taskId);
        co_await std::move(writing);
    } catch (const std::exception &error) {
        logSnapshotFailure("deleteTask", taskId, error);
    }
}

QCoro::Task<> replaceTaskImagesSnapshot(OfflineLocalRepositoryV2 writer, QList<TaskPhoto> photos, QString taskId)
{
    const QString companyId = selectedCompany();
    if (companyId.isEmpty())
        co_return;
    QList<TaskImageSnapshot> images;
    for (const TaskPhoto &photo : photos)
        images.append(TaskImageSnapshot::fromPhoto(photo));
    try {
        // The list stands for the task's whole set of images. An empty one is passed on as well,
        // so a task that has lost its last photo is handled by the same call.
        auto writing = writer.replaceTaskImagesSnapshot(companyId, std::move(images), taskId);
        co_await std::move(writing);
    } catch (const std::exception &error) {
        logSnapshotFailure("updateTaskImages", taskId, error);
    }
}

// One read task, mirrored once the read succeeded.
QCoro::Task<Result<Task, TaskFailure>> taskWithSnapshot(OfflineLocalRepositoryV2 writer, ProviderReply reply,
                                                        TaskCall call, const char *operation)
{
    // A failed reply returns before the body is read, so the snapshot keeps its earlier state.
    if (std::optional<TaskFailure> failed = failureFor(reply, call))
        co_return Failure<TaskFailure>{std::move(*failed)};
    Result<Task, TaskFailure> result = readPlain<Task>(reply, readTask);
    if (result.isSuccess()) {
        // The writer gets a copy of the task, and the result itself is returned afterwards whether
        // or not the write worked.
        auto syncing = syncTaskSnapshots(writer, {result.value()}, operation);
        co_await std::move(syncing);
    }
    co_return result;
}

void tasksLogLine(const QString &line)
{
    FarmLog::debug(lcTasks, line);
}

// The listing of an upload before it is sent; a file whose size cannot be read ends it.
QCoro::Task<> logUploadListing(QString taskId, QStringList keptUrls, QList<UniversalFile> newFiles)
{
    tasksLogLine(u"updateTaskImages: taskId="_qs + taskId);
    tasksLogLine(u"updateTaskImages: keep image_urls="_qs + QString::number(keptUrls.size()));
    for (qsizetype i = 0; i < keptUrls.size(); ++i)
        tasksLogLine(u"  keep["_qs + QString::number(i) + u"] = "_qs + keptUrls.at(i));
    tasksLogLine(u"updateTaskImages: new_images="_qs + QString::number(newFiles.size()));
    // An exception ends only the listing: it is logged here, and the upload that awaits this
    // function goes on.
    try {
        for (qsizetype i = 0; i < newFiles.size(); ++i) {
            auto sizing = newFiles.at(i).sizeBytes();
            const qint64 bytes = co_await std::move(sizing);
            // The size is shown in bytes and in units of 1048576 bytes with two decimals: 1572864
            // bytes appear as "1572864B (1.50MB)".
            tasksLogLine(u"  new["_qs + QString::number(i) + u"] name="_qs + newFiles.at(i).name() + u" size="_qs
                    + QString::number(bytes) + u"B ("_qs + QString::number(double(bytes) / 1048576.0, 'f', 2)
                    + u"MB) mobile=true webBytes=false"_qs);
        }
    } catch (const std::exception &error) {
        tasksLogLine(u"updateTaskImages size debug error: "_qs + QString::fromUtf8(error.what()));
    }
}

} // namespace

// Delegates to the other constructor with a provider on the application's shared HTTP client.
TasksRepository::TasksRepository()
    : TasksRepository(TasksProvider(ApiClient::instance().httpClient()))
{
}

TasksRepository::TasksRepository(TasksProvider provider)
    : _provider(std::move(provider))
{
}

// The reader that updateTaskImages hands to readPlain. An absent "images" gives an empty list,
// which counts as a success and not as an invalid response.
QList<TaskPhoto> TasksRepository::taskPhotosFromImagesResponse(const QJsonValue &body)
{
    const QJsonObject object = ReplyReaders::objectOf(body);
    QList<TaskPhoto> photos;
    const QJsonArray images = JsonRead::optionalArray(object, QStringLiteral("images")).value_or(QJsonArray());
    for (const QJsonValue &element : images)
        photos.append(TaskPhoto::fromJson(JsonRead::objectElement(element, QStringLiteral("images"))));
    return photos;
}

// The awaits below touch no member after they resume: the repository may be gone by then.

auto TasksRepository::getTasks(QString growingAreaId, std::optional<QString> assigneeId,
                               std::optional<CancelToken> cancelToken) const -> Outcome<QList<Task>>
{
    auto pending = _provider.getTasks(growingAreaId, assigneeId, std::move(cancelToken));
    const ProviderReply reply = co_await std::move(pending);
    if (std::optional<TaskFailure> failed = failureFor(reply, calls().getTasks))
        co_return Failure<TaskFailure>{std::move(*failed)};
    // The list is returned without being mirrored into the snapshots; generateTasks does the same.
    co_return readPlain<QList<Task>>(reply, readTaskList);
}

auto TasksRepository::createTask(QJsonObject body) const -> Outcome<Task>
{
    tasksLogLine(u"addNewTask model "_qs + FarmLog::body(body) + u' ');
    // Copied while the repository is certainly still there, since the snapshot is written after
    // the await.
    OfflineLocalRepositoryV2 writer = _snapshots;
    auto pending = _provider.createTask(body);
    const ProviderReply reply = co_await std::move(pending);
    // Status and body are logged before the reply is judged, so failed replies appear in the log
    // as well.
    tasksLogLine(u"addNewTask status "_qs + QString::number(reply.statusCode) + u' ');
    tasksLogLine(u"addNewTask data "_qs + FarmLog::result(reply.result) + u' ');
    if (reply.transportError)
        tasksLogLine(u"addNewTask transportError "_qs + *reply.transportError);

    if (std::optional<TaskFailure> failed = detailedFailureFor(reply, calls().createTask))
        co_return Failure<TaskFailure>{std::move(*failed)};
    // The handler captures the reply by reference. That is sound because readGuarded returns a
    // finished result, not a task, and the reply is a local of this coroutine.
    Result<Task, TaskFailure> result = readGuarded<Task, TaskFailure>(reply, readTask, [&reply](const QString &fault) {
        tasksLogLine(u"addNewTask parse/sync error response="_qs + FarmLog::result(reply.result) + u" error="_qs + fault);
        return detailedInvalidResponse(fault, reply);
    });
    // Only a task that could be read is mirrored; a creation whose reply is unreadable returns the
    // failure and writes nothing.
    if (result.isSuccess()) {
        auto syncing = syncTaskSnapshots(writer, {result.value()}, "createTask");
        co_await std::move(syncing);
    }
    co_return result;
}

auto TasksRepository::updateTask(QString taskId, TaskCreate task, std::optional<CancelToken> cancelToken) const
    -> Outcome<TaskUpdateResult>
{
    tasksLogLine(u"updateTask repository taskId="_qs + taskId);
    // Has to precede the await, after which no member may be read.
    OfflineLocalRepositoryV2 writer = _snapshots;
    auto pending = _provider.updateTask(taskId, task.toJson(), std::move(cancelToken));
    const ProviderReply reply = co_await std::move(pending);
    tasksLogLine(u"updateTask repository status="_qs + QString::number(reply.statusCode));
    tasksLogLine(u"updateTask repository data="_qs + FarmLog::result(reply.result));
    if (reply.transportError)
        tasksLogLine(u"updateTask repository transportError="_qs + *reply.transportError);

    if (std::optional<TaskFailure> failed = detailedFailureFor(reply, calls().updateTask))
        co_return Failure<TaskFailure>{std::move(*failed)};
    // The fault text goes both to the log and into the failure's message, together with the
    // response body.
    Result<TaskUpdateResult, TaskFailure> result =
        readGuarded<TaskUpdateResult, TaskFailure>(reply, readUpdateResult, [&](const QString &fault) {
            tasksLogLine(u"updateTask parse error taskId="_qs + taskId + u" response="_qs + FarmLog::result(reply.result)
                    + u" error="_qs + fault);
            return detailedInvalidResponse(fault, reply);
        });
    if (result.isSuccess()) {
        // One update can change two tasks. The copied one is appended when the reply had it, and
        // both are then written by one call, the updated task first.
        QList<Task> changed{result.value().task};
        if (result.value().copiedTask)
            changed.append(*result.value().copiedTask);
        auto syncing = syncTaskSnapshots(writer, std::move(changed), "updateTask");
        co_await std::move(syncing);
    }
    co_return result;
}

auto TasksRepository::updateTaskImages(QString taskId, QStringList keptUrls, QList<UniversalFile> newFiles,
                                       std::optional<CancelToken> cancelToken) const -> Outcome<QList<TaskPhoto>>
{
    OfflineLocalRepositoryV2 writer = _snapshots;
    // The provider is copied as well, unlike in the other operations: the listing is awaited
    // first, so the upload starts at a point where members may no longer be read.
    TasksProvider provider = _provider;
    auto listing = logUploadListing(taskId, keptUrls, newFiles);
    // Awaited before the upload, so the listed files are in the log even if the request then
    // fails.
    co_await std::move(listing);
    auto pending = provider.updateTaskImages(taskId, keptUrls, newFiles, std::move(cancelToken));
    const ProviderReply reply = co_await std::move(pending);
    // A cancelled upload has no server answer worth logging, so its status and data lines are left
    // out; the failure is still returned below.
    if (reply.statusCode != 499) {
        tasksLogLine(u"updateTaskImages status "_qs + QString::number(reply.statusCode));
        tasksLogLine(u"updateTaskImages data "_qs + FarmLog::result(reply.result));
    }
    if (std::optional<TaskFailure> failed = failureFor(reply, calls().updateTaskImages))
        co_return Failure<TaskFailure>{std::move(*failed)};
    Result<QList<TaskPhoto>, TaskFailure> result = readPlain<QList<TaskPhoto>>(reply, taskPhotosFromImagesResponse);
    if (result.isSuccess()) {
        // Done only after a readable success, because a failed upload may be tried again with the
        // same files. It comes before the snapshot step, whose outcome has no bearing on the
        // files.
        ImagesUploadForm::removeTemporaryCopies(newFiles);
        auto syncing = replaceTaskImagesSnapshot(writer, result.value(), taskId);
        co_await std::move(syncing);
    }
    co_return result;
}

auto TasksRepository::deleteTask(QString taskId, std::optional<CancelToken> cancelToken) const -> Outcome<void>
{
    OfflineLocalRepositoryV2 writer = _snapshots;
    auto pending = _provider.deleteTask(taskId, std::move(cancelToken));
    const ProviderReply reply = co_await std::move(pending);
    if (std::optional<TaskFailure> failed = failureFor(reply, calls().deleteTask))
        co_return Failure<TaskFailure>{std::move(*failed)};
    // Reached only after a 204, so a task that the server refused to delete keeps its snapshot.
    auto removing = removeTaskSnapshot(writer, taskId);
    co_await std::move(removing);
    // Success is returned even if the snapshot could not be removed, as the deletion itself was
    // made.
    co_return Result<void, TaskFailure>::ok();
}

auto TasksRepository::closeTask(QString taskId, QString deadline, std::optional<CancelToken> cancelToken) const
    -> Outcome<Task>
{
    OfflineLocalRepositoryV2 writer = _snapshots;
    auto pending = _provider.closeTask(taskId, deadline, std::move(cancelToken));
    const ProviderReply reply = co_await std::move(pending);
    tasksLogLine(u"closeTask status "_qs + QString::number(reply.statusCode));
    tasksLogLine(u"closeTask data "_qs + FarmLog::result(reply.result));
    // From here closing, opening and moving a deadline share one path: judge the reply, read the
    // task, mirror it. The string literal names the operation in the line about an unwritten
    // snapshot.
    auto converting = taskWithSnapshot(writer, reply, calls().closeTask, "closeTask");
    co_return co_await std::move(converting);
}

auto TasksRepository::openTask(QString taskId, QString deadline, std::optional<CancelToken> cancelToken) const
    -> Outcome<Task>
{
    OfflineLocalRepositoryV2 writer = _snapshots;
    auto pending = _provider.openTask(taskId, deadline, std::move(cancelToken));
    const ProviderReply reply = co_await std::move(pending);
    // The reply and the table row are passed by value, so the helper's coroutine owns what it
    // reads during its own awaits.
    auto converting = taskWithSnapshot(writer, reply, calls().openTask, "openTask");
    co_return co_await std::move(converting);
}

auto TasksRepository::rescheduleTaskDeadline(TaskRescheduleBody body, QString deadline, QString taskId) const
    -> Outcome<Task>
{
    OfflineLocalRepositoryV2 writer = _snapshots;
    auto pending = _provider.rescheduleTaskDeadline(body.toJson(), deadline, taskId);
    const ProviderReply reply = co_await std::move(pending);
    // With this row a 404 becomes notFound, while a 499 is an ordinary server error, as the
    // operation takes no cancel token.
    auto converting = taskWithSnapshot(writer, reply, calls().rescheduleTaskDeadline, "rescheduleTaskDeadline");
    co_return co_await std::move(converting);
}

auto TasksRepository::generateTasks(QString growingAreaId) const -> Outcome<QList<Task>>
{
    auto pending = _provider.generateTasks(growingAreaId);
    const ProviderReply reply = co_await std::move(pending);
    // Only 201 is a success here, although the reply is then read as a task list in the same way
    // as the 200 of getTasks.
    if (std::optional<TaskFailure> failed = failureFor(reply, calls().generateTasks))
        co_return Failure<TaskFailure>{std::move(*failed)};
    co_return readPlain<QList<Task>>(reply, readTaskList);
}
