/*
 * Describes the task template requests to the farm service as a table of operations and sends them
 * through perform of the base class. Each method picks its row of the table, fills a
 * ProviderRequest with URL, query and body, and returns perform's task as it is. None of them is a
 * coroutine, so nothing here runs after the reply arrives; reading it is left to the caller.
 */
#include "common/domain/task_templates/task_templates_provider.h"

#include "common/data/url.h"
#include "common/domain/farm_resources_log.h"
#include "common/domain/images_upload_form.h"
#include "platform/http/form_data.h"

namespace {

const QString templateIdKey = QStringLiteral("task_template_id");

// The operations of this provider, as data.
struct TaskTemplatesOperations {
    // The fields are set by C++20 designated initialisers, which must follow the order in which
    // ProviderOperation declares them.
    ProviderOperation createTemplate{
        .name = "createTemplate",
        .method = "POST",
        .rule = StatusRule::upTo500Except401,
        .body = BodyCheck::unchanged,
        .retryLine = "Retrying createTemplate due to: ",
    };
    // A PUT of the same body replaces the same template, so a repeated request ends in the same
    // state; a repeated creation could add a second template.
    ProviderOperation updateTemplate{
        .name = "updateTemplate",
        .method = "PUT",
        .body = BodyCheck::unchanged,
        .conversion = ReplyConversion::retryAllButCancel,
        .retryLine = "Retrying updateTemplate due to: ",
    };
    ProviderOperation updateTemplateImages{
        .name = "updateTemplateImages",
        .method = "POST",
        .body = BodyCheck::unchanged,
        .conversion = ReplyConversion::retryTransport,
        // The form names every picture the template keeps: sent again, it leaves the same ones.
        .safeToRepeat = true,
        .retryLine = "Retrying updateTemplateImages due to: ",
        .logResponse = [](const HttpResponse &r) { FarmLog::response(lcTaskTemplates, "updateTemplateImages", r); },
    };
    ProviderOperation deleteTemplate{
        .name = "deleteTemplate",
        .method = "DELETE",
        .body = BodyCheck::statusOnly,
        .retryLine = "Retrying deleteTemplate due to: ",
    };
};

// The table is built at the first call and lives until the program exits, so a reference to one of
// its rows stays valid however long a request runs.
const TaskTemplatesOperations &taskTemplatesOperations()
{
    static const TaskTemplatesOperations table;
    return table;
}

} // namespace

TaskTemplatesProvider::TaskTemplatesProvider(HttpClient &client, RetryOptions retryOptions)
    : BackendProvider(client, std::move(retryOptions))
{
}

QCoro::Task<ProviderReply> TaskTemplatesProvider::createTemplate(QJsonObject body) const
{
    return perform(taskTemplatesOperations().createTemplate, ProviderRequest{.url = Url::taskTemplates(), .body = body});
}

QCoro::Task<ProviderReply> TaskTemplatesProvider::updateTemplate(QString id, QJsonObject body) const
{
    // The id is given twice, to the URL builder and as the query parameter task_template_id;
    // deleteTemplate does the same, while the image upload sends no query.
    return perform(taskTemplatesOperations().updateTemplate, ProviderRequest{.url = Url::getTasksTemplatesById(id),
                                                                .query = {{templateIdKey, id}},
                                                                .body = body});
}

QCoro::Task<ProviderReply> TaskTemplatesProvider::updateTemplateImages(QString id, QStringList keptUrls,
                                                                       QList<UniversalFile> newFiles) const
{
    // One form holds the whole wanted set: the kept pictures by their URLs and the new ones as
    // files.
    return perform(taskTemplatesOperations().updateTemplateImages,
                   ProviderRequest{.url = Url::tasksTemplatesByIdImages(id),
                                   .body = ImagesUploadForm::build(keptUrls, newFiles)});
}

QCoro::Task<ProviderReply> TaskTemplatesProvider::deleteTemplate(QString id) const
{
    return perform(taskTemplatesOperations().deleteTemplate,
                   ProviderRequest{.url = Url::getTasksTemplatesById(id), .query = {{templateIdKey, id}}});
}
