#pragma once

#include "common/models/growing_area_model.h"
#include "common/models/section_model.h"
#include "common/models/task_model.h"

#include <QVariant>
#include <QVariantMap>

#include <optional>

// The arguments the journal opens the task pages with, and the task a page hands back.
// Models travel as values in the map ("growingArea", "sections", "task", "taskCreate");
// "source" says why the editor opens.
namespace TaskPageArguments {

inline const QString addTaskSourceCreate = QStringLiteral("create");
inline const QString addNoteSourceFastCreate = QStringLiteral("fastCreate");
inline const QString addTaskSourceDayTasks = QStringLiteral("dayTasks");

QVariantMap forNewTask(const std::optional<GrowingAreaModel> &area, const QList<SectionModel> &sections);
QVariantMap forNewNote(const std::optional<GrowingAreaModel> &area, const QList<SectionModel> &sections);
QVariantMap forTask(const Task &task);
// The editor over a task prepared for one day ("taskCreate"), from the day list.
QVariantMap forNewDayTask(const std::optional<GrowingAreaModel> &area, const QList<SectionModel> &sections,
                          const TaskCreate &task);
// The detail of one day's row ("task").
QVariantMap forDayTask(const DayTask &row);
// The schedule date picker saves on its own confirm on narrow windows.
QVariantMap forDatePicker(const TaskCreate &task);
// The task a page returned; none for anything else.
std::optional<Task> taskOf(const QVariant &result);

} // namespace TaskPageArguments

Q_DECLARE_METATYPE(DayTask)
