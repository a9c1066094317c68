/*
 * Packs models into the argument maps that task pages are opened with, and unpacks what a page
 * returns. The map builders only create values; the coroutines at the end do the navigation,
 * passing route and arguments to the navigator and waiting for the page to close. Both go through
 * one helper, which yields an invalid QVariant when there is no navigator.
 */
#include "inner_page/page/tasks_for_employee/application/task_page_arguments.h"

#include "common/utils/routes/route_names.h"
#include "inner_page/page/tasks_for_employee/application/task_sheets.h"
#include "platform/navigation/navigator.h"

namespace TaskPageArguments {

namespace {

QVariantMap forArea(const std::optional<GrowingAreaModel> &area, const QList<SectionModel> &sections, const QString &source)
{
    QVariantMap map{{QStringLiteral("sections"), QVariant::fromValue(sections)}, {QStringLiteral("source"), source}};
    // The key is present even without an area, holding an invalid QVariant, so a reader has to
    // test the value and not just the key.
    map.insert(QStringLiteral("growingArea"), area ? QVariant::fromValue(*area) : QVariant());
    return map;
}

// What the named page handed back when it closed; nothing without a navigator.
QCoro::Task<QVariant> taskPageRouteResult(QString route, QVariantMap arguments)
{
    Navigator *navigator = Navigator::instance();
    if (!navigator)
        co_return QVariant();
    auto opening = navigator->toNamed(route, arguments);
    const QVariant result = co_await opening;
    co_return result;
}

} // namespace

QVariantMap forNewTask(const std::optional<GrowingAreaModel> &area, const QList<SectionModel> &sections)
{
    return forArea(area, sections, addTaskSourceCreate);
}

QVariantMap forNewNote(const std::optional<GrowingAreaModel> &area, const LiveSections &sections)
{
    QVariantMap map = forArea(area, {}, addNoteSourceFastCreate);
    // Replaces the empty list that forArea stored under the same key. For a note "sections"
    // therefore holds a LiveSections, not a QList<SectionModel>, and has to be read as that type.
    map.insert(QStringLiteral("sections"), QVariant::fromValue(sections));
    return map;
}

QVariantMap forTask(const Task &task)
{
    return {{QStringLiteral("task"), QVariant::fromValue(task)}};
}

QVariantMap forNewDayTask(const std::optional<GrowingAreaModel> &area, const QList<SectionModel> &sections,
                          const TaskCreate &task)
{
    QVariantMap map = forArea(area, sections, addTaskSourceDayTasks);
    map.insert(QStringLiteral("taskCreate"), QVariant::fromValue(task));
    return map;
}

QVariantMap forDayTask(const DayTask &row)
{
    return {{QStringLiteral("task"), QVariant::fromValue(row)}};
}

QVariantMap forDatePicker(const TaskCreate &task)
{
    return {{QStringLiteral("taskCreate"), QVariant::fromValue(task)}, {QStringLiteral("saveOnConfirmForMobile"), true}};
}

std::optional<Task> taskOf(const QVariant &result)
{
    // The exact type is checked first because value<Task>() on another type could yield a
    // default-constructed Task, which would look like a real answer.
    if (result.metaType() != QMetaType::fromType<Task>())
        return std::nullopt;
    return result.value<Task>();
}

QCoro::Task<std::optional<Task>> taskFromRoute(QString route, QVariantMap arguments)
{
    auto opening = taskPageRouteResult(std::move(route), std::move(arguments));
    const QVariant result = co_await std::move(opening);
    co_return taskOf(result);
}

QCoro::Task<QVariant> pickDates(TaskCreate form, bool wide, QVariantMap arguments)
{
    if (wide) {
        TaskSheets::showCalendar(form, true);
        co_return QVariant();
    }
    // Here the form itself is not used: the page learns of it through the arguments, so the caller
    // must have put it there, as forDatePicker does.
    auto opening = taskPageRouteResult(RouteName::calendarDatePickerPage, std::move(arguments));
    const QVariant result = co_await std::move(opening);
    co_return result;
}

} // namespace TaskPageArguments
