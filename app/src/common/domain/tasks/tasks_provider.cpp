/*
 * Sends the task requests to the farm service. A table holds the fixed side of each operation
 * (method, status rule, failure conversion), and each method adds the URL, query, body and cancel
 * token before handing both to perform. Most methods return perform's task directly; getTasks,
 * createTask and updateTask are coroutines, because they still have lines to log once the reply is
 * there. They return that reply unchanged.
 */
#include "common/domain/tasks/tasks_provider.h"

#include "common/data/url.h"
#include "common/domain/farm_resources_log.h"
#include "common/domain/images_upload_form.h"
#include "platform/http/form_data.h"
#include "platform/http/http_response.h"

namespace {

const QString taskIdKey = QStringLiteral("task_id");

// The operations of this provider, as data.
struct TasksOperations {
    // The conversion has to mark a cancellation in the reply, since getTasks tests reply.cancelled
    // after its await.
    ProviderOperation getTasks{
        .name = "getTasks",
        .conversion = ReplyConversion::convertMarkCancel,
        .retryLine = "Retrying getTasks due to: ",
        .logResponse = [](const HttpResponse &r) { FarmLog::response(lcTasks, "getTasks", r); },
    };
    // The diagnostic conversion goes with logTransportFailure, which createTask and updateTask
    // call on their replies. Another conversion here could leave that line without its error text.
    ProviderOperation createTask{
        .name = "createTask",
        .method = "POST",
        .rule = StatusRule::upTo500Except401,
        .conversion = ReplyConversion::diagnostic,
    };
    ProviderOperation updateTask{
        .name = "updateTask",
        .method = "PUT",
        .conversion = ReplyConversion::diagnostic,
    };
    ProviderOperation updateTaskImages{
        .name = "updateTaskImages",
        .method = "POST",
        .conversion = ReplyConversion::retryTransport,
        // The form names every photo the task keeps: sent again, it leaves the same photos.
        .safeToRepeat = true,
        .retryLine = "Retrying updateTaskImages due to: ",
    };
    // Only the status is checked, because the repository takes 204, a status without content, as
    // the success.
    ProviderOperation deleteTask{
        .name = "deleteTask",
        .method = "DELETE",
        .body = BodyCheck::statusOnly,
        .conversion = ReplyConversion::convertPlainCancel,
    };
    // A superseded tick of a deadline must be told apart from a failure, so the
    // cancellation is reported as 499 instead of 500.
    ProviderOperation closeTask{
        .name = "closeTask",
        .method = "PATCH",
        .rule = StatusRule::upTo504Except401,
        .conversion = ReplyConversion::convertPlainCancel,
    };
    ProviderOperation openTask{
        .name = "openTask",
        .method = "PATCH",
        .conversion = ReplyConversion::convertPlainCancel,
    };
    ProviderOperation rescheduleTaskDeadline{
        .name = "rescheduleTaskDeadline",
        .method = "POST",
        .rule = StatusRule::upTo500Except401,
        .conversion = ReplyConversion::retryTransport,
        .retryLine = "Retrying rescheduleTaskDeadline due to: ",
    };
    ProviderOperation generateTasks{
        .name = "generateTasks",
        .method = "POST",
        .retryLine = "Retrying generateTasks due to: ",
    };
};

// Built at the first call and kept until the program exits, so the row handed to perform outlives
// the request that uses it.
const TasksOperations &tasksOperations()
{
    static const TasksOperations table;
    return table;
}

// The console line of a failed response that the diagnostic replies carry.
void logTransportFailure(const char *name, const ProviderReply &reply)
{
    // No transport error means there is nothing to report, so callers may pass every reply,
    // successful ones too.
    if (!reply.transportError)
        return;
    // For a status of 422 the line starts with "createTask request failed: status=422 error=",
    // followed by the error text and the body as FarmLog::result renders it.
    FarmLog::console(lcTasks, QString::fromUtf8(name) + u" request failed: status="_qs
                                  + QString::number(reply.statusCode) + u" error="_qs + *reply.transportError
                                  + u" data="_qs + FarmLog::result(reply.result));
}

// Builds the request shared by closing, opening and moving a deadline. The caller passes the same
// task id and deadline to its URL builder, so the two places must be kept equal. Without a token
// argument the request has none.
ProviderRequest deadlineRequest(QString url, const QString &taskId, const QString &deadline,
                                std::optional<CancelToken> cancelToken = {})
{
    return ProviderRequest{.url = std::move(url),
                           .query = {{taskIdKey, taskId}, {QStringLiteral("deadline"), deadline}},
                           .cancelToken = std::move(cancelToken)};
}

// The log lines call this value cancelTokenHash, but it tells only whether a token was given:
// "set" or "null".
QString tokenText(const std::optional<CancelToken> &token)
{
    return token ? QStringLiteral("set") : QStringLiteral("null");
}

} // namespace

TasksProvider::TasksProvider(HttpClient &client, RetryOptions retryOptions)
    : BackendProvider(client, std::move(retryOptions))
{
}

QCoro::Task<ProviderReply> TasksProvider::getTasks(QString growingAreaId, std::optional<QString> assigneeId,
                                                   std::optional<CancelToken> cancelToken) const
{
    // The deadline is always logged as null, as this method takes none. An absent assignee is
    // logged as null too, although the query then has no such key.
    FarmLog::console(lcTasks, u"[Tasks][HTTP] getTasks start growingAreaId="_qs + growingAreaId + u" assigneeId="_qs
                                  + assigneeId.value_or(u"null"_qs) + u" deadline=null cancelTokenHash="_qs
                                  + tokenText(cancelToken));
    // The token is copied and not moved, because the cancellation line after the await still reads
    // it and its reason.
    ProviderRequest request{.url = Url::growingAreaTasks(growingAreaId),
                            .query = {{QStringLiteral("growing_area_id"), growingAreaId}},
                            .cancelToken = cancelToken};
    // The key is added only for a given assignee; otherwise the request names the growing area
    // alone.
    if (assigneeId)
        request.query.append({QStringLiteral("assignee_id"), *assigneeId});
    auto pending = perform(tasksOperations().getTasks, std::move(request));
    // From here on the body uses only its parameters and locals, which live in the coroutine
    // frame, and no member of the provider.
    ProviderReply reply = co_await std::move(pending);
    if (reply.cancelled) {
        // The reason is empty when the reply is marked cancelled though no token was given.
        FarmLog::console(lcTasks, u"[Tasks][HTTP] getTasks cancelled growingAreaId="_qs + growingAreaId
                                      + u" cancelTokenHash="_qs + tokenText(cancelToken) + u" reason="_qs
                                      + (cancelToken ? cancelToken->reason() : QString()));
    }
    co_return reply;
}

QCoro::Task<ProviderReply> TasksProvider::createTask(QJsonObject body) const
{
    FarmLog::debug(lcTasks, u"createTask mapper "_qs + FarmLog::body(body));
    auto pending = perform(tasksOperations().createTask, ProviderRequest{.url = Url::tasks(), .body = body});
    ProviderReply reply = co_await std::move(pending);
    // Called for every reply; it writes a line only when the reply carries a transport error.
    logTransportFailure("createTask", reply);
    co_return reply;
}

QCoro::Task<ProviderReply> TasksProvider::updateTask(QString id, QJsonObject body,
                                                     std::optional<CancelToken> cancelToken) const
{
    ProviderRequest request{.url = Url::getTasksById(id),
                            .query = {{taskIdKey, id}},
                            .body = body,
                            .cancelToken = std::move(cancelToken)};
    auto pending = perform(tasksOperations().updateTask, std::move(request));
    ProviderReply reply = co_await std::move(pending);
    // The cancellation is recognised by status 499 here, not by reply.cancelled as in getTasks.
    // The repository tests the same status for this operation.
    if (reply.statusCode == 499)
        FarmLog::console(lcTasks, u"⚠️ updateTask был отменён пользователем"_qs);
    logTransportFailure("updateTask", reply);
    co_return reply;
}

QCoro::Task<ProviderReply> TasksProvider::updateTaskImages(QString id, QStringList keptUrls,
                                                           QList<UniversalFile> newFiles,
                                                           std::optional<CancelToken> cancelToken) const
{
    // The kept URLs and the new files travel in one form, so a photo the task is to keep must be
    // named in keptUrls.
    ProviderRequest request{.url = Url::tasksByIdImages(id),
                            .body = ImagesUploadForm::build(keptUrls, newFiles),
                            .cancelToken = std::move(cancelToken)};
    return perform(tasksOperations().updateTaskImages, std::move(request));
}

QCoro::Task<ProviderReply> TasksProvider::deleteTask(QString id, std::optional<CancelToken> cancelToken) const
{
    ProviderRequest request{.url = Url::getTasksById(id), .query = {{taskIdKey, id}}, .cancelToken = std::move(cancelToken)};
    return perform(tasksOperations().deleteTask, std::move(request));
}

QCoro::Task<ProviderReply> TasksProvider::closeTask(QString taskId, QString deadline,
                                                    std::optional<CancelToken> cancelToken) const
{
    // The deadline's text goes unchanged into both the URL builder and the query. Formatting it in
    // one place only would make the request name two different deadlines.
    return perform(tasksOperations().closeTask,
                   deadlineRequest(Url::closeTask(taskId, deadline), taskId, deadline, std::move(cancelToken)));
}

QCoro::Task<ProviderReply> TasksProvider::openTask(QString taskId, QString deadline,
                                                   std::optional<CancelToken> cancelToken) const
{
    return perform(tasksOperations().openTask,
                   deadlineRequest(Url::openTasks(taskId, deadline), taskId, deadline, std::move(cancelToken)));
}

QCoro::Task<ProviderReply> TasksProvider::rescheduleTaskDeadline(QJsonObject body, QString deadline,
                                                                 QString taskId) const
{
    // The deadline argument names the one to be moved. The body is set afterwards, because
    // deadlineRequest has no parameter for it, and this operation offers no cancel token.
    ProviderRequest request = deadlineRequest(Url::deadlineTask(taskId, deadline), taskId, deadline);
    request.body = body;
    return perform(tasksOperations().rescheduleTaskDeadline, std::move(request));
}

QCoro::Task<ProviderReply> TasksProvider::generateTasks(QString growingAreaId) const
{
    // Uses the same URL builder as getTasks, so the method POST is what makes this a generation.
    // The growing area is passed through the URL alone, with neither query nor body.
    return perform(tasksOperations().generateTasks, ProviderRequest{.url = Url::growingAreaTasks(growingAreaId)});
}
