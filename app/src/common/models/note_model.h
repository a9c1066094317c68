#pragma once

#include "common/converters/date_time.h"
#include "common/models/task_model.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The quick note a grower writes in the journal; it lives only in the app's memory.
struct NoteModel
{
    std::optional<QString> id; // absent for a note built in the app
    QString description;
    std::optional<QString> sectionId;
    QString authorId;
    QList<TaskPhoto> photos;
    std::optional<QString> taskId;
    DateTime updatedAt; // the computer's own clock, as a wall-clock value

    // Camel-case keys; absent values as null.
    QJsonObject toJson() const;

    friend bool operator==(const NoteModel &, const NoteModel &) = default;
};
