#pragma once

#include <QMetaType>
#include <QString>

// Why the editor opened; fixed for its life.
enum class AddTaskSource { create, createFromTechmapPage, edit, editFromTechmapPage, copy, dayTasks };

namespace AddTaskSources {
QString name(AddTaskSource source);
// create for an unknown text.
AddTaskSource fromName(const QString &name);
} // namespace AddTaskSources

Q_DECLARE_METATYPE(AddTaskSource)
