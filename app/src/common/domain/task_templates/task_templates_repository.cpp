/*
 * Turns the provider's replies on task templates into models or TaskTemplateFailures. Each
 * operation has a ReplyMapping that says which statuses succeed and which failure answers the
 * others, and resultOf applies it together with a reader for the body. The image upload has one
 * step more: it removes temporary copies of the files after a success.
 */
#include "common/domain/task_templates/task_templates_repository.h"

#include "common/data/reply_mapping.h"
#include "common/domain/images_upload_form.h"
#include "common/domain/read_guard.h"
#include "common/domain/reply_readers.h"
#include "common/models/json_read.h"

#include <QJsonArray>

namespace {

// The kinds carry no text, so one ready value of each serves every reply. The table below copies
// them when it is first used.
const TaskTemplateFailure taskTemplatesCancelled(TaskTemplateFailureKind::requestCancelled);
const TaskTemplateFailure taskTemplatesInvalidResponse(TaskTemplateFailureKind::invalidResponse);
const TaskTemplateFailure taskTemplatesNotFound(TaskTemplateFailureKind::notFound);
const TaskTemplateFailure taskTemplatesServerError(TaskTemplateFailureKind::serverError);

// The repository side of each operation, as data.
struct TaskTemplatesMappings {
    // Only 201 counts as created: a 200 is not in the list and ends as the server error.
    ReplyMapping<TaskTemplateFailure> createTemplate{
        .successStatuses = {201},
        .invalidResponse = taskTemplatesInvalidResponse,
        .otherwise = taskTemplatesServerError,
    };
    // Here 404 has a failure of its own, so a caller can tell a template that is gone from a
    // server that failed.
    ReplyMapping<TaskTemplateFailure> updateTemplate{
        .cancelTest = CancelTest::status499,
        .cancelled = taskTemplatesCancelled,
        .successStatuses = {200},
        .invalidResponse = taskTemplatesInvalidResponse,
        .statusFailures = {{404, taskTemplatesNotFound}},
        .otherwise = taskTemplatesServerError,
    };
    // A 404 has no entry in this mapping and therefore ends as the server error, unlike in
    // updateTemplate and deleteTemplate.
    ReplyMapping<TaskTemplateFailure> updateTemplateImages{
        .cancelTest = CancelTest::status499,
        .cancelled = taskTemplatesCancelled,
        .successStatuses = {200, 201},
        .invalidResponse = taskTemplatesInvalidResponse,
        .otherwise = taskTemplatesServerError,
    };
    // A 204 reply has no content by the HTTP standard, so a result must not be demanded; with no
    // body to read there is no invalid response to name either.
    ReplyMapping<TaskTemplateFailure> deleteTemplate{
        .successStatuses = {204},
        .resultRequired = false,
        .statusFailures = {{404, taskTemplatesNotFound}},
        .otherwise = taskTemplatesServerError,
    };
};

const TaskTemplatesMappings &taskTemplatesMappings()
{
    static const TaskTemplatesMappings table;
    return table;
}

TaskTemplateModel readTemplate(const QJsonValue &body)
{
    return TaskTemplateModel::fromJson(ReplyReaders::objectOf(body));
}

// The list under "images"; absent or null gives none.
QList<TaskTemplateImageModel> readImages(const QJsonValue &body)
{
    const QJsonObject object = ReplyReaders::objectOf(body);
    QList<TaskTemplateImageModel> images;
    // The images keep the order of the reply. value_or returns the array by value, and the loop
    // keeps that value alive while it runs.
    for (const QJsonValue &element : JsonRead::optionalArray(object, QStringLiteral("images")).value_or(QJsonArray()))
        images.append(TaskTemplateImageModel::fromJson(JsonRead::objectElement(element, QStringLiteral("images"))));
    return images;
}

} // namespace

TaskTemplatesRepository::TaskTemplatesRepository(TaskTemplatesProvider provider)
    : _provider(std::move(provider))
{
}

auto TaskTemplatesRepository::createTemplate(TaskTemplateUpsert model) const -> Outcome<TaskTemplateModel>
{
    auto pending = _provider.createTemplate(model.toJson());
    // This step comes before the mapping, which requires a result for this operation.
    // deleteTemplate leaves it out, as its mapping requires none.
    const ProviderReply reply = withNullResultAbsent(co_await std::move(pending));
    co_return resultOf<TaskTemplateModel>(reply, taskTemplatesMappings().createTemplate, readTemplate);
}

auto TaskTemplatesRepository::updateTemplate(QString templateId, TaskTemplateUpsert model) const
    -> Outcome<TaskTemplateModel>
{
    auto pending = _provider.updateTemplate(templateId, model.toJson());
    const ProviderReply reply = withNullResultAbsent(co_await std::move(pending));
    co_return resultOf<TaskTemplateModel>(reply, taskTemplatesMappings().updateTemplate, readTemplate);
}

auto TaskTemplatesRepository::updateTemplateImages(QString templateId, QStringList keptUrls,
                                                   QList<UniversalFile> newFiles) const
    -> Outcome<QList<TaskTemplateImageModel>>
{
    auto pending = _provider.updateTemplateImages(templateId, keptUrls, newFiles);
    const ProviderReply reply = withNullResultAbsent(co_await std::move(pending));
    Result<QList<TaskTemplateImageModel>, TaskTemplateFailure> result =
        resultOf<QList<TaskTemplateImageModel>>(reply, taskTemplatesMappings().updateTemplateImages, readImages);
    // After a failure the copies stay on disk, so the same files can be sent by another call.
    if (result.isSuccess())
        ImagesUploadForm::removeTemporaryCopies(newFiles);
    co_return result;
}

auto TaskTemplatesRepository::deleteTemplate(QString templateId) const -> Outcome<void>
{
    auto pending = _provider.deleteTemplate(templateId);
    const ProviderReply reply = co_await std::move(pending);
    co_return resultOf(reply, taskTemplatesMappings().deleteTemplate);
}
