/*
 * Converts an AddTaskSource to its text and back by walking one shared table, so the two
 * directions cannot drift apart. Both fall back to create.
 */
#include "inner_page/page/tasks_for_employee/add_task/application/add_task_source.h"

namespace AddTaskSources {

namespace {
struct SourceName {
    AddTaskSource source;
    const char *name;
};
// A value without a row here would be written as "create" and so read back as that.
constexpr SourceName sourceNames[] = {
    {AddTaskSource::create, "create"},
    {AddTaskSource::createFromTechmapPage, "createFromTechmapPage"},
    {AddTaskSource::edit, "edit"},
    {AddTaskSource::editFromTechmapPage, "editFromTechmapPage"},
    {AddTaskSource::copy, "copy"},
    {AddTaskSource::dayTasks, "dayTasks"},
};
} // namespace

QString name(AddTaskSource source)
{
    for (const SourceName &entry : sourceNames) {
        if (entry.source == source)
            return QString::fromLatin1(entry.name);
    }
    return QStringLiteral("create");
}

AddTaskSource fromName(const QString &text)
{
    for (const SourceName &entry : sourceNames) {
        if (text == QLatin1String(entry.name))
            return entry.source;
    }
    return AddTaskSource::create;
}

} // namespace AddTaskSources
