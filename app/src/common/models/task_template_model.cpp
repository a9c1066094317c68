/*
 * Converts task templates between the backend's JSON and their structs, and turns a template into
 * an editable task. Reading and writing a template take its images along through the image type's
 * own conversion, under the same keys in both directions. The upsert body is only written, and
 * carries neither the template's id nor its images.
 */
#include "common/models/task_template_model.h"

#include "common/models/json_read.h"

TaskTemplateImageModel TaskTemplateImageModel::fromJson(const QJsonObject &json)
{
    return {JsonRead::stringOrEmpty(json, QStringLiteral("original_url")),
            JsonRead::stringOrEmpty(json, QStringLiteral("thumbnail_url"))};
}

QJsonObject TaskTemplateImageModel::toJson() const
{
    return {{QStringLiteral("original_url"), originalUrl}, {QStringLiteral("thumbnail_url"), thumbnailUrl}};
}

TaskTemplateModel TaskTemplateModel::fromJson(const QJsonObject &json)
{
    TaskTemplateModel model;
    // Both ids go to textForm as raw JSON values, so a missing key arrives there as an undefined
    // value.
    model.id = JsonRead::textForm(json.value(QStringLiteral("id")));
    model.stageId = JsonRead::textForm(json.value(QStringLiteral("stage_id")));
    model.description = JsonRead::stringOrEmpty(json, QStringLiteral("description"));
    model.instruction = JsonRead::stringOrEmpty(json, QStringLiteral("instruction"));
    model.images = JsonRead::listOf(json, QStringLiteral("images"), &TaskTemplateImageModel::fromJson);
    return model;
}

QJsonObject TaskTemplateModel::toJson() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("stage_id"), stageId},
            {QStringLiteral("description"), description},
            {QStringLiteral("instruction"), instruction},
            {QStringLiteral("images"),
             jsonArrayOf(images, [](const TaskTemplateImageModel &image) { return image.toJson(); })}};
}

TaskCreate TaskTemplateModel::toTaskCreate(const TaskTarget &target) const
{
    TaskCreate create;
    create.id = id;
    create.description = description;
    create.instruction = instruction;
    create.priority = TaskPriority::medium;
    create.target = target;
    // No local file is set, as the template holds only addresses. An empty address still becomes a
    // present optional, so readers have to test for empty text as well as for presence.
    for (const TaskTemplateImageModel &image : images)
        create.photos.append({image.originalUrl, image.thumbnailUrl, std::nullopt});
    return create;
}

QJsonObject TaskTemplateUpsert::toJson() const
{
    return {{QStringLiteral("stage_id"), stageId},
            {QStringLiteral("description"), description},
            {QStringLiteral("instruction"), instruction}};
}
