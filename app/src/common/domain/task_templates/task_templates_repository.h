#pragma once

#include "common/data/result.h"
#include "common/domain/task_templates/task_templates_provider.h"
#include "common/domain/task_templates/task_template_failure.h"
#include "common/models/task_template_model.h"

#include <QList>
#include <QString>
#include <QStringList>

// Task templates as records: each operation awaits its provider call and answers Success
// with the record or Failure with a TaskTemplateFailure (kinds without texts); it never
// throws.
class TaskTemplatesRepository {
public:
    explicit TaskTemplatesRepository(TaskTemplatesProvider provider);

    template<typename T>
    using Outcome = QCoro::Task<Result<T, TaskTemplateFailure>>;

    Outcome<TaskTemplateModel> createTemplate(TaskTemplateUpsert model) const;
    Outcome<TaskTemplateModel> updateTemplate(QString templateId, TaskTemplateUpsert model) const;
    // Keeps the images at keptUrls and adds newFiles. Recompressed copies among the files
    // are deleted once the server holds them.
    Outcome<QList<TaskTemplateImageModel>> updateTemplateImages(QString templateId, QStringList keptUrls,
                                                                QList<UniversalFile> newFiles) const;
    Outcome<void> deleteTemplate(QString templateId) const;

private:
    TaskTemplatesProvider _provider;
};
