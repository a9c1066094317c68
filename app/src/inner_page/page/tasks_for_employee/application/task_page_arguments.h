#pragma once

#include "common/models/growing_area_model.h"
#include "common/models/section_model.h"
#include "common/models/task_model.h"

#include <QCoroTask>
#include <QPointer>
#include <QProperty>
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

// A list of sections another controller owns and keeps current (the inner page's), handed
// to a page that follows it while it is open instead of a copy taken at the opening.
struct LiveSections {
    QPointer<QObject> owner;
    const QProperty<QList<SectionModel>> *list = nullptr;

    // The owner's list while it lives, else none.
    QList<SectionModel> value() const { return owner && list ? list->value() : QList<SectionModel>(); }
};

QVariantMap forNewTask(const std::optional<GrowingAreaModel> &area, const QList<SectionModel> &sections);
// The quick note over the inner page's own section list.
QVariantMap forNewNote(const std::optional<GrowingAreaModel> &area, const LiveSections &sections);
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
// Opens the named page (the editor, the date picker) and gives the task it handed back; none
// without a navigator or when the page was left without one.
QCoro::Task<std::optional<Task>> taskFromRoute(QString route, QVariantMap arguments);
// The schedule date picker over a form: on a wide window the side sheet, which answers there,
// so nothing comes back; else the picker's page with `arguments`, and what it handed back
// (nothing without a navigator).
QCoro::Task<QVariant> pickDates(TaskCreate form, bool wide, QVariantMap arguments);

} // namespace TaskPageArguments

Q_DECLARE_METATYPE(DayTask)
Q_DECLARE_METATYPE(TaskPageArguments::LiveSections)
