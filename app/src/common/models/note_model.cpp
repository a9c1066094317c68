/*
 * Writes a note as a JSON object with the same seven keys for each note: a missing id, section or
 * task keeps its key, and photos convert one by one.
 */
#include "common/models/note_model.h"

#include "common/models/json_read.h"

QJsonObject NoteModel::toJson() const
{
    return {{QStringLiteral("id"), jsonOrNull(id)},
            {QStringLiteral("description"), description},
            {QStringLiteral("sectionId"), jsonOrNull(sectionId)},
            {QStringLiteral("authorId"), authorId},
            {QStringLiteral("photos"), jsonArrayOf(photos, [](const TaskPhoto &photo) { return photo.toJson(); })},
            {QStringLiteral("taskId"), jsonOrNull(taskId)},
            {QStringLiteral("updatedAt"), updatedAt.toIsoString()}};
}
