#pragma once

#include "common/models/task_model.h"

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>

struct TaskTemplateImageModel
{
    QString originalUrl;  // the empty text when the backend sends none
    QString thumbnailUrl; // likewise

    static TaskTemplateImageModel fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const TaskTemplateImageModel &) const = default;
};

// Work a grower should do during a stage of a technological map.
struct TaskTemplateModel
{
    QString id;
    QString stageId;
    QString description;
    QString instruction;
    QList<TaskTemplateImageModel> images;

    static TaskTemplateModel fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    // The template as an editable task for the given target (no deadlines, empty author).
    TaskCreate toTaskCreate(const TaskTarget &target) const;

    bool operator==(const TaskTemplateModel &) const = default;
};

// The create/update body of a template; images are uploaded by a separate call.
struct TaskTemplateUpsert
{
    QString stageId;
    QString description;
    QString instruction;

    QJsonObject toJson() const;

    bool operator==(const TaskTemplateUpsert &) const = default;
};

Q_DECLARE_METATYPE(TaskTemplateModel)
